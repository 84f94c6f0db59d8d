// A value set by the partition thread while the background thread's dirty passes run the
// parameter: every run reads a value and proportion that belong together, and the last
// change is the one the last run sends.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DRAV/Parameter/tests/ParameterDoubles.h"

namespace {

// Records what each run read, as a coefficient class reads its value and proportion.
class RunRecorder : public cParameter {
 public:
  std::atomic<s16> lastValue{0};
  std::atomic<double> lastComposite{0.0};

 protected:
  ERRVAL mRun() override {
    lastValue = GetValue();
    lastComposite = GetCompositeValue();
    return 0;
  }
};

cParameter* CreateRecorder() { return new RunRecorder; }

TEST(ParameterThreads, ValuesSetWhileTheBackgroundRunsReachTheLastRun) {
  Machine m({Row("Level", 0, 1000, 0, 0, PARAMETER_NO_MASTER, CreateRecorder)});
  ASSERT_EQ(0, m.Build());
  auto* parameter = static_cast<RunRecorder*>(m.At(0));
  std::atomic<bool> done{false};
  std::thread background([&] {
    bool ran = false;
    while (!done.load()) parameter->SystemRunParam(false, &ran);
  });
  for (s16 value = 1; value <= 1000; ++value) ASSERT_EQ(0, m.SetValue(0, value));
  done = true;
  background.join();
  bool ran = false;
  parameter->SystemRunParam(false, &ran);  // the pass after the last change, if it is still due
  EXPECT_EQ(1000, parameter->lastValue.load());
  EXPECT_DOUBLE_EQ(1.0, parameter->lastComposite.load());
}

}  // namespace
