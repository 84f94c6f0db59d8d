// The round trip of one command to a machine (its global-mix switch): a user interface's
// SendCommand through the core's command, unit and partition threads and back, against a
// started core with three simulated cards. Reports the median and the 99th percentile of
// single round trips besides Google Benchmark's mean.
#include "DRAV/System/DRAVExports.h"
#include "DRAV/System/cDRAV.h"
#include "foundation/CorvathLog.h"
#include "foundation/Errval.h"
#include "platform/fennapi/cFennAPI.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Settings.h"
#include "uisupport/benchmarks/Percentile.h"
#include "uisupport/cDRAVuserInterface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr u32 kCards = 3;
constexpr u32 kPeriodicMs = 30;

// The start-up's fixed waits (LED sequence, speed change) are skipped; the periodic
// thread's passes still sleep.
void SkipStartupWaits(u32 ms) {
  if (ms <= kPeriodicMs) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class cQuietUserInterface final : public cDRAVuserInterface {
 public:
  explicit cQuietUserInterface(iDRAVcommandInterface* core) : cDRAVuserInterface(core) {}
  ~cQuietUserInterface() override { DisconnectFromCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return ERRVAL_OK; }
  int LocalPrintf(const char*, ...) override { return 0; }
};

// A private root, a started core with its cards partitioned and a user interface attached.
class cStartedCore {
 public:
  bool Start() {
    char pattern[] = "/tmp/orvex-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    mRoot = pattern;
    std::filesystem::create_directories(mRoot + "/C");
    std::filesystem::create_directories(mRoot + "/F");
    OsSetPlatformRoot(mRoot);
    OsSettingsSetString("HKLM\\Software\\Tervoxa\\Orvex", "WRITEABLE_DRIVE", "F:");
    OsSetSleepHook(&SkipStartupWaits);
    InitCorvathErrorLog();
    mCore = static_cast<cDRAV*>(StartupDRAV(0, nullptr));
    mCards = std::make_unique<cFennAPI>(nullptr, kCards);
    if (mCore == nullptr || mCards->Init() != ERRVAL_OK ||
        mCore->AddReverbCard(mCards.get()) != ERRVAL_OK || mCore->Startup() != ERRVAL_OK)
      return false;
    mUserInterface = std::make_unique<cQuietUserInterface>(mCore);
    if (!mUserInterface->ConnectToCommandProcessor()) return false;
    for (u32 unit = 0; unit < kCards; ++unit)
      if (mUserInterface->PartitionUnit(unit, 1) != ERRVAL_OK) return false;
    // The first card's machines exist once its partitioning has published them; a command
    // to them is answered once they are restored.
    for (int wait = 0; wait < 2000 && mUserInterface->CurrentPartitionCount(0) != 2; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return mUserInterface->SetGlobalMix(0, 0, false) == ERRVAL_OK;
  }

  ~cStartedCore() {
    mUserInterface.reset();
    if (mCore != nullptr) mCore->DeleteDRAV();
    mCards.reset();
    CloseCorvathErrorLog();
    OsSetSleepHook(nullptr);
    if (!mRoot.empty()) std::filesystem::remove_all(mRoot);
  }

  ERRVAL SetGlobalMix(bool on) { return mUserInterface->SetGlobalMix(0, 0, on); }

 private:
  std::string mRoot;
  cDRAV* mCore = nullptr;
  std::unique_ptr<cFennAPI> mCards;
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
