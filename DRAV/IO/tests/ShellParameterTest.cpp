// The gain steps and the display texts of the shell parameters.
#include "DRAV/IO/cMasterGainParameter.h"
#include "DRAV/IO/cShellGainParameter.h"
#include "DRAV/IO/tests/ShellFixture.h"

namespace {

// Parameter values 0 to 50 map onto gain table indexes in shrinking steps. The first steps are
// uneven, then they run 6 apart from 103 to 151, 2 apart up to 175, and 1 apart up to 199 at value
// 50.
TEST(ShellGainParameter, ValuesStepThroughTheGainTable) {
  const s32 expected[51] = {0,   19,  31,  55,  79,  91,  103, 109, 115, 121, 127, 133, 139,
                            145, 151, 153, 155, 157, 159, 161, 163, 165, 167, 169, 171, 173,
                            175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187,
                            188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199};
  for (s16 v = 0; v <= 50; ++v) EXPECT_EQ(expected[v], cShellGainParameter::GainIndex(v)) << v;
}

class ShellDisplayTest : public ShellTest {};

// Shell type 2 with layout 2 is the five-channel input. Gain values show in dB, with 0 shown as
// OFF. X and Y show named points at 0, 25, 50, 75 and 100. Other positions show their distance
// from the centre with a side letter, so X 40 shows as L10 and Y 70 as F20.
TEST_F(ShellDisplayTest, ParametersShowTheirValuesAsTheRemoteDoes) {
  auto five = Shell(true, 2, 2);
  cIOShell* shell = five->GetShell();
  const struct {
    u32 index;  // 0 gain, 1 X, 2 Y of channel 0
    s16 value;
    const char* text;
  } cases[] = {
      {0, 50, " 0.0 dB"}, {0, 0, "OFF dB"},   {0, 1, "-90.0 dB"}, {0, 26, "-12.0 dB"},
      {1, 0, "L"},        {1, 100, "R"},      {1, 50, "Center"},  {1, 25, "MidL"},
      {1, 75, "MidR"},    {1, 40, "L10"},     {1, 60, "R10"},     {1, 1, "L49"},
      {2, 100, "Front"},  {2, 0, "Rear"},     {2, 50, "Center"},  {2, 30, "R20"},
      {2, 70, "F20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The value goes through the shell's own parameter command path, so the display reads what a
    // command left there.
    ASSERT_EQ(0, Set(five.get(), c.index, c.value));
    char text[cParameter::SHORT_DISPLAY_SIZE] = {};
    shell->FetchParameterPointer(c.index)->GetVexilDisplay(text);
    EXPECT_STREQ(c.text, text);
  }
  char text[cParameter::SHORT_DISPLAY_SIZE] = {};
  // The master gain parameter is read as created, with no value set.
  std::unique_ptr<cParameter> master(CreateMasterGainParameter());
  master->GetVexilDisplay(text);
  EXPECT_STREQ("  0%", text);
}

}  // namespace
