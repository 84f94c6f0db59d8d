// What the shells write into the card mixer, and the order of a bus assignment.
#include <cmath>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/IO/tests/ShellFixture.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

namespace {

// One expected card coefficient: the row and column of the shell's half, and its gain.
struct CELL {
  u32 row;
  u32 column;
  double gain;
};

TEST_F(ShellTest, ShellsWriteTheirChannelsOntoTheCard) {
  // minus12 is the linear gain of -12 dB, about 0.251, which is the gain value 26. half is
  // sqrt(0.5), the share of each side when a channel is centred.
  const double minus12 = std::pow(10.0, -12.0 / 20.0);
  const double half = std::sqrt(0.5);
  // Channels 0 and 1 both go to bus 3; the other entries keep their own bus numbers.
  const u32 shared[8] = {3, 3, 2, 3, 4, 5, 6, 7};
  const struct {
    const char* name;
    bool input;
    u32 type, layout, firstColumn;
    const u32* busses;
    // As the cases use them, each channel has three parameters: gain, X and Y. So 4 is the X of
    // channel 1, 7 and 8 are the X and Y of channel 2, and 9 and 10 are the gain and X of channel
    // 3.
    std::vector<std::pair<u32, s16>> values;  // parameter index, value
    // For the shared case, row 3 column 0 combines the -12 dB left channel and the centred right
    // channel by power: sqrt(0.063 + 0.5) is about 0.750.
    std::vector<CELL> cells;
  } cases[] = {
      {"stereo input", true, 0, 1, 0, nullptr, {},
       {{0, 0, 1.0}, {0, 1, 0.0}, {1, 0, 0.0}, {1, 1, 1.0}}},
      {"stereo input panned", true, 0, 1, 2, nullptr, {{0, 26}, {1, 50}},
       {{0, 2, minus12 * half}, {0, 3, minus12 * half}, {1, 3, 1.0}}},
      {"stereo input on one bus", true, 0, 1, 0, shared, {{0, 26}, {4, 50}},
       {{3, 0, std::sqrt(minus12 * minus12 + 0.5)}, {3, 1, half}}},
      {"five-channel input", true, 2, 2, 0, nullptr, {},
       {{0, 0, 1.0}, {1, 1, 1.0}, {2, 2, 1.0}, {2, 0, 0.0}, {3, 3, 1.0}, {4, 4, 1.0}}},
      // The front buses run left, centre, right over buses 0, 2, 1.
      {"centre panned right", true, 2, 2, 0, nullptr, {{7, 100}}, {{2, 1, 1.0}, {2, 2, 0.0}}},
      {"centre moved to the rear", true, 2, 2, 0, nullptr, {{8, 0}},
       {{2, 2, 0.0}, {2, 3, half}, {2, 4, half}}},
      {"four-channel input", true, 4, 4, 0, nullptr, {},
       {{0, 0, 1.0}, {1, 1, 1.0}, {2, 2, 1.0}, {3, 3, 1.0}}},
      {"mono input", true, 8, 0, 0, nullptr, {}, {{0, 0, 1.0}}},
      {"stereo output", false, 1, 1, 4, nullptr, {{3, 0}},
       {{0, 4, 1.0}, {1, 5, 0.0}, {0, 5, 0.0}}},
      {"eight-channel output", false, 7, 6, 0, nullptr, {},
       {{1, 1, 1.0}, {3, 3, 1.0}, {6, 6, 1.0}, {7, 7, 1.0}, {0, 7, 0.0}}},
      // Lt/Rt: a front channel by its X fraction (1/101 of the position), a rear
      // channel by the third it stands in.
      {"five-channel output Lt/Rt", false, 3, 3, 0, nullptr, {},
       {{6, 0, 1.0}, {7, 0, 0.0}, {6, 1, 1.0 - 100 * 0.0099009901}, {7, 1, 100 * 0.0099009901},
        {6, 2, 1.0 - 50 * 0.0099009901}, {7, 2, 50 * 0.0099009901},
        {6, 3, 0.923879532}, {7, 3, -0.382683432}, {3, 3, 1.0},
        {6, 4, -0.382683432}, {7, 4, 0.923879532}}},
      {"rear middle third at -12 dB", false, 3, 3, 0, nullptr, {{9, 26}, {10, 50}},
       {{6, 3, 0.707106781 * minus12}, {7, 3, -0.707106781 * minus12}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto mixer = Shell(c.input, c.type, c.layout, c.firstColumn);
    if (c.busses != nullptr) {
      // AssignBusses waits between its steps; the empty hook makes that wait return at once. The
      // hook is removed again afterwards so that later tests really sleep.
      OsSetSleepHook([](u32) {});
      ASSERT_EQ(0, mixer->AssignBusses(c.busses, 0x03));
      OsSetSleepHook(nullptr);
    }
    for (const auto& [index, value] : c.values) ASSERT_EQ(0, Set(mixer.get(), index, value));
    RunAndPass(mixer.get());
    // A tolerance of 1e-9 absorbs the rounding in the dB and pan arithmetic.
    for (const CELL& cell : c.cells) {
      EXPECT_NEAR(cell.gain, Card(mixer.get(), cell.row, cell.column), 1e-9)
          << "row " << cell.row << " column " << cell.column;
    }
  }
}

// The input shell at column 14 has two columns, so it ends at 15 and is accepted. Indexes 2 in
// either direction fall outside its 2 by 2 block. Starting at 15 would reach past that limit, and
// both type 0 and type 1 refuse it.
TEST_F(ShellTest, CoefficientsOutsideTheBlockAreRefused) {
  auto input = Shell(true, 0, 1, 14);
  EXPECT_EQ(2u, input->GetRowCount());
  EXPECT_EQ(2u, input->GetColumnCount());
  EXPECT_EQ(0, input->SetCoefficient(1, 1, 0.5));
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, input->SetCoefficient(2, 0, 0.5));
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, input->SetCoefficient(0, 2, 0.5));
  auto tooFar = std::make_unique<cShellMixer>(mixers[0].get());
  ASSERT_EQ(0, tooFar->Startup(&system, 0, &machine, true));
  const u32 description[9] = {1, 15};
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, tooFar->BuildShell(0, description, nullptr, nullptr));
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, tooFar->BuildShell(1, description, nullptr, nullptr));
}

// The sleep hook lambda captures nothing, so it reaches the fixture and the record of steps
// through these globals.
ShellTest* gShellTest = nullptr;
std::vector<std::string>* gDuringWait = nullptr;

// The mute, zero, unmute and coefficient writes of card half 0 in a call log.
std::vector<std::string> Steps(const std::vector<FennCall>& calls) {
  // Only half 0 is recorded. Mute and unmute keep their mask argument. A coefficient write keeps
  // only its row and whether its gain was zero, so each row shows once per column written.
  std::vector<std::string> steps;
  for (const FennCall& call : calls) {
    if (call.op == FennOp::ApplyMuteMask) steps.push_back("mute " + std::to_string(call.args[1]));
    if (call.op == FennOp::ApplyUnmuteMask) steps.push_back("unmute " + std::to_string(call.args[1]));
    if (call.op == FennOp::WriteMixerCoefficient && call.args[0] == 0) {
      steps.push_back("row " + std::to_string(call.args[1]) + " " + (call.gain == 0.0 ? "0" : "1"));
    }
  }
  return steps;
}

// The assignment mutes the moved channels, zeroes their old rows, and waits 100 ms while a
// periodic pass runs. Only after that are the new rows written and the mask unmuted.
TEST_F(ShellTest, ABusAssignmentMutesZeroesWaitsThenUnmutes) {
  auto mixer = Shell(true, 0, 1);
  RunAndPass(mixer.get());
  ASSERT_EQ(1.0, Card(mixer.get(), 0, 0));

  std::vector<std::string> duringWait;
  gShellTest = this;
  gDuringWait = &duringWait;
  // The pass pushes the writes made so far to the card, and the record is taken then. Clearing the
  // calls leaves the later log holding only what follows the wait.
  OsSetSleepHook([](u32 ms) {
    // The periodic pass that runs while the assignment waits.
    gShellTest->PeriodicPass();
    *gDuringWait = Steps(gShellTest->CardCalls());
    gDuringWait->push_back("wait " + std::to_string(ms));
    gShellTest->ClearCardCalls();
  });
  fennoc->ClearCalls();
  // Channels 0 and 1 move from buses 0 and 1 to buses 5 and 6.
  const u32 busses[8] = {5, 6, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(0, mixer->AssignBusses(busses, 0x03));
  OsSetSleepHook(nullptr);
  // Every coefficient is marked dirty, so the next run writes the new rows in full.
  mixer->GetShell()->MarkAllDirty();
  RunAndPass(mixer.get());

  EXPECT_EQ(duringWait, (std::vector<std::string>{"mute 1", "row 0 0", "row 0 0", "row 1 0",
                                                  "row 1 0", "wait 100"}));
  // Unmute comes only after both new rows hold their coefficients.
  EXPECT_EQ(Steps(fennoc->Calls()), (std::vector<std::string>{"row 5 1", "row 5 0", "row 6 0",
                                                              "row 6 1", "unmute 1"}));
  EXPECT_EQ(0.0, Card(mixer.get(), 0, 0));
  EXPECT_EQ(1.0, Card(mixer.get(), 5, 0));
  EXPECT_EQ(1.0, Card(mixer.get(), 6, 1));
}

// Type 3 with layout 3 is the five-channel Lt/Rt output, and index 3 is the gain of channel 1.
TEST_F(ShellTest, ShellParametersAreSavedAndRestoredAsAShellList) {
  auto saved = Shell(false, 3, 3);
  ASSERT_EQ(0, Set(saved.get(), 3, 20));
  auto file = std::make_unique<cCorvathFileStruct>();
  ASSERT_EQ(0, saved->SaveParameters(file.get()));
  auto restored = Shell(false, 3, 3);
  // The file must be rewound so that the restore reads from the start of what was saved.
  ASSERT_EQ(0, file->SetPosition(0));
  ASSERT_EQ(0, restored->RestoreParameters(file.get()));
  EXPECT_EQ(20, restored->GetShell()->FetchParameterPointer(3)->GetValue());
  EXPECT_EQ(5u, static_cast<u32>(restored->GetShell()->GetOwnerTargetType()));
  u32 map[24];
  // The map holds three entries per channel: 15 for five channels here and 12 for the four-channel
  // shell below.
  EXPECT_EQ(15u, restored->GetParameterMap(map, 24));
  auto four = Shell(false, 5, 4);
  EXPECT_EQ(12u, four->GetParameterMap(map, 24));
  EXPECT_EQ(9u, map[6]);
}

TEST_F(ShellTest, DestroyingAShellMixerZeroesItsBlock) {
  {
    auto mixer = Shell(false, 1, 1, 2);
    RunAndPass(mixer.get());
    ASSERT_EQ(1.0, Card(mixer.get(), 0, 2));
  }
  // The mixer has left its scope, so this pass shows what its destructor queued: zeroes over rows
  // 0 to 1 and columns 2 to 3 of the output half.
  Pass();
  EXPECT_EQ(0.0, fennoc->MixerCoefficient(0, 1, 0, 2));
  EXPECT_EQ(0.0, fennoc->MixerCoefficient(0, 1, 1, 3));
}

}  // namespace
