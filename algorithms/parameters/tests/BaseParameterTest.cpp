// The parameter classes that drive the algorithm base: what each value sends to the
// chips and shows, the binding rules, the filters' maximum in force and the global mix.
#include <gtest/gtest.h>

#include <set>

#include "algorithms/parameters/FilterParameters.h"
#include "algorithms/parameters/GainParameters.h"
#include "algorithms/parameters/MixParameters.h"
#include "algorithms/parameters/WidthParameters.h"
#include "algorithms/parameters/cReflection.h"
#include "algorithms/parameters/tests/ParameterRig.h"
#include "platform/enums/Errval.h"

namespace {

// Every value case starts with a master parameter at 100 in row 0 and puts its own class in row 1.
// A case whose masterPercent is not 100 binds row 1 to row 0, so row 0's value scales what row 1
// sends and shows.
constexpr u32 kMasterRow = 0;
constexpr u32 kCaseRow = 1;

// One parameter class at one value. The row is built from factory, maximum, value and minimum and
// started at sampleRate. Its first pass must send exactly sent, and the row must then show
// shortText and longText.
struct VALUE_CASE {
  const char* name;
  PARAMETER_FACTORY factory;
  s16 maximum;
  s16 minimum;
  u32 sampleRate;
  s16 masterPercent;  // 100: the row has no master
  s16 value;
  // The whole first pass is compared at once, so an extra, missing or reordered command fails the
  // case. The master row adds nothing to it, as the empty list of "master 40" shows.
  std::vector<Bytes> sent;
  const char* shortText;
  const char* longText;
};

// Worked examples from the entries: 50% under a master at 50 shows 25%. A 15 ms reflection under
// the same master is 7.5 ms, and 7.5 x 44.1 = 330.75 goes out as 330. Likewise 999 ms at 44100
// gives 44055.9, sent as 44055. The same 50% mix sends two commands at 44100 and one at 96000. The
// voice filter runs 0 to 88 on its "Lo" side and 89 to 176 on its "Hi" side.
const VALUE_CASE kCases[] = {
    // The decibel law: index 199 (0 dB), 163, 161, 151, 115 and 0 (off).
    {"magnitude 47", CreateSimpleMagnitude, 47, -47, 44100, 100, 47, {{8, 60, 2, 255}}, " 0.0", " 0.0 dB"},
    {"magnitude 11", CreateSimpleMagnitude, 47, -47, 44100, 100, 11, {{8, 60, 0, 32}}, "-18.0", "-18.0 dB"},
    {"magnitude 10", CreateSimpleMagnitude, 47, -47, 44100, 100, 10, {{8, 60, 0, 29}}, "-19.0", "-19.0 dB"},
    {"magnitude 5", CreateSimpleMagnitude, 47, -47, 44100, 100, 5, {{8, 60, 0, 16}}, "-24.0", "-24.0 dB"},
    {"magnitude 1", CreateSimpleMagnitude, 47, -47, 44100, 100, 1, {{8, 60, 0, 2}}, "-42.0", "-42.0 dB"},
    {"magnitude 0", CreateSimpleMagnitude, 47, -47, 44100, 100, 0, {{8, 60, 0, 0}}, "OFF", "OFF"},
    {"reflection level 47", CreateReflectionLevel, 47, -47, 44100, 100, 47, {{7, 0, 40, 2, 255}}, " 0.0", " 0.0 dB"},
    {"reflection level 1", CreateReflectionLevel, 47, -47, 44100, 100, 1, {{7, 0, 40, 0, 2}}, "-42.0", "-42.0 dB"},
    {"reflection level -1", CreateReflectionLevel, 47, -47, 44100, 100, -1, {{7, 0, 40, 4, 2}}, "-42.0(I)", "-42.0 dB (Inv)"},
    {"reflection level -47", CreateReflectionLevel, 47, -47, 44100, 100, -47, {{7, 0, 40, 6, 255}}, " 0.0(I)", " 0.0 dB (Inv)"},
    {"percent -100", CreatePercentGain, 100, -100, 44100, 100, -100, {{8, 60, 6, 255}}, "-100%", "-100%"},
    {"percent 50", CreatePercentGain, 100, -100, 44100, 100, 50, {{8, 60, 0, 127}}, " 50%", " 50%"},
    {"percent 50 under a master at 50", CreatePercentGain, 100, -100, 44100, 50, 50, {{8, 60, 0, 63}}, " 25%", " 25%"},
    // Filters: the last entry below the maximum in force, and Pass from it up.
    {"filter 87 at 44.1", CreateSimpleFilter, 98, 0, 44100, 100, 87, {{9, 0, 60, 11}}, "22.00KHz", "22.00 KiloHz"},
    {"filter 88 at 44.1", CreateSimpleFilter, 98, 0, 44100, 100, 88, {{9, 0, 60, 0}}, "Pass", "PassThru"},
    {"filter 98 at 44.1", CreateSimpleFilter, 98, 0, 44100, 100, 98, {{9, 0, 60, 0}}, "Pass", "PassThru"},
    {"filter 87 at 48", CreateSimpleFilter, 98, 0, 48000, 100, 87, {{9, 0, 60, 14}}, "22.00KHz", "22.00 KiloHz"},
    {"filter 97 at 96", CreateSimpleFilter, 98, 0, 96000, 100, 97, {{9, 0, 60, 16}}, "42.00KHz", "42.00 KiloHz"},
    {"filter 98 at 96", CreateSimpleFilter, 98, 0, 96000, 100, 98, {{9, 0, 60, 0}}, "Pass", "PassThru"},
    {"filter 5 (180 Hz)", CreateSimpleFilter, 98, 0, 44100, 100, 5, {{9, 0, 60, 250}}, " 180Hz", "  180Hz"},
    {"high-pass 0", CreateSimpleHipassFilter, 98, 0, 44100, 100, 0, {{10, 0, 60, 0, 0}}, "Pass", "PassThru"},
    {"high-pass 1", CreateSimpleHipassFilter, 98, 0, 44100, 100, 1, {{10, 0, 60, 255, 1}}, "  30Hz", "   30Hz"},
    {"voice filter 0", CreateVoiceFilter, 176, 0, 44100, 100, 0, {{33, 0, 60, 0, 255}}, "   30", "Lo    30"},
    {"voice filter 88", CreateVoiceFilter, 176, 0, 44100, 100, 88, {{33, 0, 60, 0, 0}}, "Pass", "PassThru"},
    {"voice filter 89", CreateVoiceFilter, 176, 0, 44100, 100, 89, {{33, 0, 60, 1, 255}}, "-  30", "Hi    30"},
    {"voice filter 176", CreateVoiceFilter, 176, 0, 44100, 100, 176, {{33, 0, 60, 1, 11}}, "-22.00K", "Hi 22.00K"},
    // Reflections: both text families, and a slave's product kept as a double.
    {"reflection 999", CreateReflection, 1000, 0, 44100, 100, 999, {DelayBytes(44055)}, "999.00ms", "999.00 Milliseconds"},
    {"reflection 1000", CreateReflection, 1000, 0, 44100, 100, 1000, {DelayBytes(44100)}, "1.000S", "1.000 Seconds"},
    {"reflection 15 under a master at 50", CreateReflection, 1000, 0, 44100, 50, 15, {DelayBytes(330)}, "7.50ms", "7.50 Milliseconds"},
    {"reflection 20 at 48", CreateReflection, 1000, 0, 48000, 100, 20, {DelayBytes(960)}, "20.00ms", "20.00 Milliseconds"},
    // The mix goes to every chip of the set.
    {"mix 0", CreateSimpleMix, 100, 0, 44100, 100, 0, {{23, 0, 0}, {23, 0, 0}}, "Dry", "Dry"},
    {"mix 100", CreateSimpleMix, 100, 0, 44100, 100, 100, {{23, 0, 100}, {23, 0, 100}}, "Wet", "Wet"},
    {"mix 50", CreateSimpleMix, 100, 0, 44100, 100, 50, {{23, 0, 50}, {23, 0, 50}}, " 50%", " 50%"},
    {"mix 50 at 96", CreateSimpleMix, 100, 0, 96000, 100, 50, {{23, 0, 50}}, " 50%", " 50%"},
    // Diffusion: the test chip's gain-following diffusor takes gain x 50 + 1.
    {"diffusion 50", CreateDiffus, 100, 0, 44100, 100, 50, {{25, 0, 2, 26}}, " 50", " 50"},
    // Width 0 drives coefficients 2 and 3 (after the two plain ones).
    {"width 0", CreateWidth, 5, 0, 44100, 100, 0, {{8, 62, 0, 181}, {8, 63, 0, 181}, {8, 73, 0, 181}}, "Mono", "Monaural"},
    {"width 5", CreateWidth, 5, 0, 44100, 100, 5, {{8, 62, 0, 181}, {8, 63, 4, 181}, {8, 73, 4, 181}}, "Matr", "4:2:4 Matrix"},
    {"attack 0", CreateAttack, 100, 0, 44100, 100, 0, {{8, 62, 0, 0}, {8, 63, 2, 255}, {8, 73, 2, 255}}, " 0", " 0"},
    {"attack 100", CreateAttack, 100, 0, 44100, 100, 100, {{8, 62, 2, 255}, {8, 63, 0, 0}, {8, 73, 0, 0}}, "100", "100"},
    {"attack 50", CreateAttack, 100, 0, 44100, 100, 50, {{8, 62, 0, 128}, {8, 63, 0, 127}, {8, 73, 0, 127}}, "50", "50"},
    {"gain switch on", CreateGainSwitch, 1, 0, 44100, 100, 1, {{8, 60, 2, 255}}, "On", "On"},
    {"gain switch off", CreateGainSwitch, 1, 0, 44100, 100, 0, {{8, 60, 0, 0}}, "Off", "Off"},
    {"master 40", CreateMasterParameter, 100, 0, 44100, 100, 40, {}, " 40%", " 40%"},
};

// Lets gtest print a failing case by its name instead of by the struct's raw bytes.
void PrintTo(const VALUE_CASE& c, std::ostream* out) { *out << c.name; }

class ValueTest : public testing::TestWithParam<VALUE_CASE> {};

// The master is set after Start and before the first Pass, so the row's first commands already
// carry the master's scale.
TEST_P(ValueTest, SendsAndShows) {
  const VALUE_CASE& c = GetParam();
  PARAMETER_INIT_STRUCT row = Row(c.factory, c.maximum, c.value, c.minimum);
  if (c.masterPercent != 100) row.masterIndex = kMasterRow;
  // Row 0 is always the master, so kCaseRow stays 1 whether or not the case binds to it.
  ParameterRig rig({Row(CreateMasterParameter, 100, 100), row}, c.sampleRate);
  ASSERT_EQ(0, rig.Start());
  if (c.masterPercent != 100) {
    ASSERT_EQ(0, rig.Set(kMasterRow, c.masterPercent));
  }

  EXPECT_EQ(c.sent, rig.Pass());
  EXPECT_EQ(c.shortText, rig.ShortText(kCaseRow));
  EXPECT_EQ(c.longText, rig.LongText(kCaseRow));
}

INSTANTIATE_TEST_SUITE_P(Classes, ValueTest, testing::ValuesIn(kCases), CaseName<VALUE_CASE>);

// A move after the start sends only the moved parameter's command.
TEST(BaseParameters, MoveSendsItsCommandOnly) {
  // The magnitude starts at 0 and moves to 47, so the expected command is the one of the
  // "magnitude 47" case.
  ParameterRig rig({Row(CreateSimpleMagnitude, 47, 0, -47), Row(CreateSimpleFilter, 98, 87)});
  ASSERT_EQ(0, rig.Start());
  // Flushes both rows' start commands, so the next pass holds only what the move causes.
  rig.Pass();
  ASSERT_EQ(0, rig.Set(0, 47));
  EXPECT_EQ(std::vector<Bytes>({{8, 60, 2, 255}}), rig.Pass());
  // Nothing moved since the last pass, so nothing is sent again: a command goes out once per move,
  // not on every pass.
  EXPECT_TRUE(rig.Pass().empty());
}

// Command 213 formats any value up to the maximum in force, also one below the minimum:
// the tables' look-ups show "???" outside, and nothing reads past a table.
TEST(BaseParameters, ValueBelowEveryTableShowsUnknown) {
  ParameterRig rig({Row(CreateSimpleFilter, 98, 10), Row(CreateSimpleHipassFilter, 98, 10),
                    Row(CreateVoiceFilter, 176, 10), Row(CreateWidth, 5, 2)});
  ASSERT_EQ(0, rig.Start());
  for (u32 index = 0; index < 4; ++index) {
    // err starts at -1, so the check below proves that Display wrote 0 into it.
    ERRVAL err = -1;
    EXPECT_EQ("???", rig.Display(index, -1, &err)) << index;
    EXPECT_EQ(0, err);
  }
  EXPECT_EQ("???", rig.Display(2, -90));
}

TEST(BaseParameters, FilterMaximumInForceFollowsTheSampleRate) {
  struct RATE_CASE {
    u32 sampleRate;
    s16 rowMaximum;
    s16 inForce;
  };
  // At 44100 and 48000 a row maximum of 98 is cut to 88. At 96000 and 88200 the row's own maximum
  // stays, and a lower one such as 90 is never raised.
  for (const RATE_CASE& c : {RATE_CASE{44100, 98, 88}, RATE_CASE{48000, 98, 88},
                             RATE_CASE{96000, 98, 98}, RATE_CASE{96000, 90, 90},
                             RATE_CASE{88200, 99, 99}}) {
    ParameterRig rig({Row(CreateSimpleFilter, c.rowMaximum, 0), Row(CreateSimpleHipassFilter, c.rowMaximum, 0)},
                     c.sampleRate);
    ASSERT_EQ(0, rig.Start());
    EXPECT_EQ(c.inForce, rig.Parameter(0)->GetMaximum()) << c.sampleRate;
    EXPECT_EQ(c.inForce, rig.Parameter(1)->GetMaximum()) << c.sampleRate;
    ERRVAL err = 0;
    // One above the maximum in force is refused even when the row maximum allows it, for example
    // 89 at 44100 with a row maximum of 98.
    rig.Display(0, c.inForce + 1, &err);
    EXPECT_EQ(ERRVAL_OUT_OF_RANGE, err);
  }
}

// Exposes the global-mix answer to the test.
class MixProbe : public cSimpleMix {
public:
  // Gives the test the answer of mResetGlobal directly, without going through the algorithm.
  bool ResetGlobalAnswer() { return mResetGlobal(); }
};

TEST(BaseParameters, MixFollowsThePartitionsGlobalMixFlag) {
  ParameterRig rig({Row([]() -> cParameter* { return new MixProbe; }, 100, 30)});
  // The flag is set before Start, so the mix comes up already following the global value.
  rig.partition.globalMix = true;
  ASSERT_EQ(0, rig.Start());
  auto* mix = static_cast<MixProbe*>(rig.Parameter(0));
  EXPECT_TRUE(mix->IsGlobalCapable());
  EXPECT_TRUE(mix->IsGlobalNow());

  // While the flag is unchanged the answer is false. It turns true only on the first call after
  // the flag goes off, then false again.
  EXPECT_FALSE(mix->ResetGlobalAnswer());
  rig.partition.globalMix = false;
  EXPECT_TRUE(mix->ResetGlobalAnswer());
  EXPECT_FALSE(mix->IsGlobalNow());
  EXPECT_FALSE(mix->ResetGlobalAnswer());
}

// While the machine's global mix is on, the mix writes and follows global value 0.
TEST(BaseParameters, GlobalMixSharesGlobalValueZero) {
  ParameterRig rig({Row(CreateSimpleMix, 100, 30)});
  ASSERT_EQ(0, rig.Start());
  rig.Pass();
  // The flag goes on after the start and first pass, so the mix has to be switched over by
  // ResetGlobalParams.
  rig.partition.globalMix = true;
  // With false, the mix's own value 30 is written into global value 0.
  rig.algorithm->ResetGlobalParams(false);
  EXPECT_EQ(30, rig.partition.globals[0]);
  rig.partition.globals[0] = 80;
  // With true, the mix takes global value 0 back as its value, and the next pass sends 80 to both
  // chips.
  rig.algorithm->ResetGlobalParams(true);
  EXPECT_EQ(80, rig.Parameter(0)->GetValue());
  EXPECT_EQ(std::vector<Bytes>({{23, 0, 80}, {23, 0, 80}}), rig.Pass());
}

// Every binding class refuses an algorithm that hands out no local data: the start fails
// with 7 instead of a later call through a null algorithm.
TEST(BaseParameters, BindingWithoutAnAlgorithmFailsTheStart) {
  for (PARAMETER_FACTORY factory :
       {CreateSimpleMagnitude, CreatePercentGain, CreateReflectionLevel, CreateReflection,
        CreateSimpleFilter, CreateSimpleHipassFilter, CreateVoiceFilter, CreateSimpleMix,
        CreateDiffus, CreateGainSwitch, CreateWidth, CreateAttack}) {
    ParameterRig rig({Row(factory, 10, 0)});
    // The algorithm is swapped after the rig is built but before Start, so each class meets the
    // logging algorithm while binding.
    rig.algorithm = std::make_unique<LoggingAlgorithm>(&rig.partition.log);
    EXPECT_EQ(ERRVAL_HOOK_FAILED, rig.Start());
  }
  // The master parameter binds to nothing, so the same algorithm still lets it start.
  ParameterRig master({Row(CreateMasterParameter, 10, 0)});
  master.algorithm = std::make_unique<LoggingAlgorithm>(&master.partition.log);
  EXPECT_EQ(0, master.Start());
}

// A table naming every class starts at each sample rate, and the first pass sends
// something for every class that drives the chips.
TEST(BaseParameters, EveryClassStartsAtEachRate) {
  for (u32 rate : {44100u, 48000u, 96000u}) {
    std::vector<PARAMETER_INIT_STRUCT> rows = {
        Row(CreateMasterParameter, 100, 100), Row(CreateSimpleMagnitude, 47, 40, -47),
        Row(CreatePercentGain, 100, 50, -100, 1), Row(CreateReflectionLevel, 47, 40, -47),
        Row(CreateReflection, 1000, 10, 0, 1), Row(CreateSimpleFilter, 98, 40),
        Row(CreateSimpleHipassFilter, 98, 4), Row(CreateVoiceFilter, 176, 100),
        Row(CreateSimpleMix, 100, 50), Row(CreateDiffus, 100, 30),
        Row(CreateWidth, 5, 3), Row(CreateAttack, 100, 20), Row(CreateGainSwitch, 1, 1, 0, 1)};
    // Row 4, the reflection, is bound to the master in row 0, so the master path is also started
    // at each rate.
    rows[4].masterIndex = 0;
    ParameterRig rig(rows, rate);
    ASSERT_EQ(0, rig.Start()) << rate;
    std::set<u8> opcodes;
    // Only the first byte of each command is kept. Counts and order do not matter; only a class
    // that sends nothing, or an unexpected first byte, changes the set.
    for (const Bytes& command : rig.Pass()) opcodes.insert(command[0]);
    EXPECT_EQ(std::set<u8>({6, 7, 8, 9, 10, 23, 25, 33}), opcodes) << rate;
  }
}

}  // namespace
