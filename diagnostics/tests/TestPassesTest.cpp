// The repeat pattern every test with a repeat argument follows.
#include "diagnostics/engine/DiagTestPasses.h"
#include "diagnostics/tests/DiagFixture.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

class TestPasses : public DiagFixture {
 protected:
  // Puts back the default counter source, so the stepping counter one test installs is not left in
  // place for later tests.
  ~TestPasses() override { OsSetPerformanceCounterSource(nullptr); }
  cDiagCommand& Command() { return *fake; }
};

u64 gTicks = 0;
// Each read of the counter moves the shared tick on by 1000, so a wait that polls the counter sees
// time pass without sleeping; gTicks is global so the pass callback can record it.
u64 SteppingCounter() { return gTicks += 1000; }

TEST_F(TestPasses, ACountRunsThatManyPassesAndANegativeOneNone) {
  std::vector<u32> left;
  // A count of 3 gives the callback 3, 2 and 1 as passes left; -1 runs no pass at all.
  RunDiagTestPasses(Command(), 3, [&](u32 passesLeft) { left.push_back(passesLeft); });
  EXPECT_EQ(left, (std::vector<u32>{3, 2, 1}));
  left.clear();
  RunDiagTestPasses(Command(), -1, [&](u32 passesLeft) { left.push_back(passesLeft); });
  EXPECT_TRUE(left.empty());
}

TEST_F(TestPasses, AnEndlessRunWaitsBetweenPassesUntilTheWaitFlagClears) {
  gTicks = 0;
  OsSetPerformanceCounterSource(SteppingCounter);
  std::vector<u64> starts;
  std::vector<u32> left;
  // A count of 0 runs without end and passes 0 as passes left each time. The callback clears the
  // wait flag on the third pass, and that is what ends the run.
  RunDiagTestPasses(Command(), 0, [&](u32 passesLeft) {
    starts.push_back(gTicks);
    left.push_back(passesLeft);
    if (starts.size() == 3) Command().m_ClearWaiting();
  });
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(left, (std::vector<u32>{0, 0, 0}));
  // m_Delay counts 20 counter ticks a unit.
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 20u * DIAG_ENDLESS_PASS_DELAY);
  EXPECT_THAT(driver.TakeText(), ::testing::HasSubstr("Infinite loop. Press any key to stop test."));
}

}  // namespace
