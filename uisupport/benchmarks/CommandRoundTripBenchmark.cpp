// The round trip of one command to a machine (its global-mix switch): a user interface's
// SendCommand through the core's command, unit and partition threads and back, against a
// started core with three simulated cards. Reports the median and the 99th percentile of
// single round trips besides Google Benchmark's mean.
#include "platform/enums/Errval.h"
#include "platform/fennapi/cFennAPI.h"
#include "tests/benchmark_core/BenchmarkCore.h"
#include "tests/benchmark_core/Percentile.h"
#include "uisupport/cDRAVuserInterface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr u32 kCards = 3;

class cQuietUserInterface final : public cDRAVuserInterface {
 public:
  explicit cQuietUserInterface(iDRAVcommandInterface* core) : cDRAVuserInterface(core) {}
  ~cQuietUserInterface() override { DisconnectFromCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return ERRVAL_OK; }
  int LocalPrintf(const char*, ...) override { return 0; }
};

// A started core with its cards partitioned and a user interface attached.
class cStartedCore {
 public:
  bool Start() {
    FennSetup setup;
    setup.cardCount = kCards;
    if (!mBase.MakeRoot() || !mBase.StartCore(setup)) return false;
    mUserInterface = std::make_unique<cQuietUserInterface>(mBase.Core());
    if (!mUserInterface->ConnectToCommandProcessor()) return false;
    for (u32 unit = 0; unit < kCards; ++unit)
      if (mUserInterface->PartitionUnit(unit, 1) != ERRVAL_OK) return false;
    // The first card's machines exist once its partitioning has published them; a command
    // to them is answered once they are restored.
    for (int wait = 0; wait < 2000 && mUserInterface->CurrentPartitionCount(0) != 2; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return mUserInterface->SetGlobalMix(0, 0, false) == ERRVAL_OK;
  }

  ERRVAL SetGlobalMix(bool on) { return mUserInterface->SetGlobalMix(0, 0, on); }

 private:
  cBenchmarkCore mBase;  // declared first: taken down after the user interface
  std::unique_ptr<cQuietUserInterface> mUserInterface;
};

void MachineCommandRoundTrip(benchmark::State& state) {
  cStartedCore core;
  if (!core.Start()) {
    state.SkipWithError("the core with simulated cards did not start");
    return;
  }
  std::vector<double> samples;
  bool on = false;
  for (auto _ : state) {
    on = !on;
    const auto begin = std::chrono::steady_clock::now();
    const ERRVAL result = core.SetGlobalMix(on);
    const auto end = std::chrono::steady_clock::now();
    if (result != ERRVAL_OK) {
      state.SkipWithError("the machine refused the command");
      break;
    }
    samples.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
  }
  state.counters["median_us"] = Percentile(samples, 0.50);
  state.counters["p99_us"] = Percentile(samples, 0.99);
}

}  // namespace

BENCHMARK(MachineCommandRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(5.0);

BENCHMARK_MAIN();
