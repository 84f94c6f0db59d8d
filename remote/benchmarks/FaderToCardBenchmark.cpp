// The fader-to-card latency, the system's one real-time path: the remote test peer linked
// to a bridge on a started core with one simulated card whose first machine runs a loaded
// plug-in program, fader 1 of the V-Page on one of its rows. A hand moves the fader: one
// fader record every 20 ms, sweeping up and down. Each record is timed from its write on the
// line (the pseudo-terminal hands it to the bridge's reader at once) to the first Z80
// command to one of the machine's chips that the simulated card logs after it: the
// coefficient write the record caused. The next record follows 20 ms after the one before,
// or at once when its write came later than that. Reports the median, the 99th percentile
// and the largest time besides Google Benchmark's mean, and how many records reached no
// write within a second: those are lost, left out of every figure (the mean too), and the
// hand moves on until a record reaches a write for the iteration.
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/Partition/MachineDescriptorWords.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/fennapi/cFennAPI.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/bridge/cRemoteBridge.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/link/FixedScreenCommands.h"
#include "tests/benchmark_core/BenchmarkCore.h"
#include "tests/benchmark_core/Percentile.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr u32 kWaitMs = 20000;
constexpr PARTITION_GROUP kGroup = 1;  // two machines on the card
constexpr u32 kMachine = 0;
constexpr u32 kPentaSheet = 0x104;
constexpr u32 kMidRtRow = 4;  // MidRT, 0 to 100
constexpr u8 kFader = 0;
constexpr u8 kFaderStrip = 1;  // high byte of a strip's label word
constexpr auto kHandStep = std::chrono::milliseconds(20);
constexpr u32 kPositionStep = 5;  // every record moves MidRT by about two steps
constexpr u32 kWarmUpRecords = 10;
constexpr u32 kLostInARowLimit = 5;  // so many lost records in a row end the run

// The next position of a hand sweeping the fader from bottom to top and back.
class cHand {
 public:
  u8 Next() {
    if (mPosition + mDirection * static_cast<int>(kPositionStep) > 255 ||
        mPosition + mDirection * static_cast<int>(kPositionStep) < 0)
      mDirection = -mDirection;
    mPosition += mDirection * static_cast<int>(kPositionStep);
    return static_cast<u8>(mPosition);
  }

 private:
  int mPosition = 0;
  int mDirection = 1;
};

// A private root with the plug-in and the remote's firmware image, a started core on one
// simulated card, the machine running the plug-in's program, and the peer linked to a
// bridge on COM1 with the V-Page drawn.
class cFaderRig {
 public:
  bool Start() {
    if (!mBase.MakeRoot() || !mInstall()) return false;
    FennSetup setup;
    setup.callLogCapacity = 1024;
    if (!mBase.StartCore(setup) || mBase.Core()->RestorePowerupState() != ERRVAL_OK) return false;
    mCore = mBase.Core();
    mCard = &mBase.Card();
    mDatabase = mCore->GetSystemDatabase();
    return mLoadProgram() && mLinkRemote();
  }

  // The link first; the core and its card go after it, with mBase.
  ~cFaderRig() {
    mBridge.reset();
    mPeer.reset();
    SetSerialPortDevice("COM1:", "");
  }

  // Sends the fader record; the time it went on the line. The card's log is emptied first,
  // so that looking for the record's write copies only what came after it.
  bool SendFader(u8 position, Clock::time_point* sent) {
    mCard->ClearCalls();
    *sent = Clock::now();
    return mPeer->SendFader(kFader, position);
  }

  // The time of the first Z80 command to one of the machine's chips logged at or after
  // since; false when none comes within a second.
  bool WaitForCoefficientWrite(Clock::time_point since, Clock::time_point* written) {
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(1);
    for (;;) {
      for (const FennCall& call : mCard->Calls()) {
        if (call.at >= since && mIsMachineCommand(call)) {
          *written = call.at;
          return true;
        }
      }
      if (Clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  bool mInstall() {
    const std::string folder = mBase.Root() + "/D/Orvex/App/Algorithms";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string plugin = folder + "/PentaSheet.so";
    if (!error) std::filesystem::copy_file(std::string(PLUGIN_MODULE_DIR) + "/PentaSheet.so", plugin, error);
    if (error) return false;
    chmod(plugin.c_str(), 0700);
    // The image of the firmware version the peer reports, 2.0A.
    WriteFirmwareImage(mBase.Root(), 2, 0, 'A');
    return true;
  }

  ERRVAL mSend(cCommand& command) {
    void* done = CreateCorvathEvent();
    const bool answered = mCore->QueueCommand(&command, done, 2) && WaitForCorvathEvent(done, kWaitMs);
    DeleteCorvathEvent(done);
    return answered ? command.result : ERRVAL_TIMED_OUT;
  }

  bool mWaitFor(const std::function<bool()>& condition) {
    const Clock::time_point limit = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!condition()) {
      if (Clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  bool mLoadProgram() {
    if (mDatabase->CurrentPartitionGroup(0) != kGroup) {
      cPartitionUnitCommand partition(0, kGroup);
      if (mSend(partition) != ERRVAL_OK ||
          !mWaitFor([&] { return mDatabase->CurrentPartitionGroup(0) == kGroup; }))
        return false;
    }
    const PARTITION_GROUP_ROW* row = FindPartitionGroup(kGroup, false);
    if (row == nullptr) return false;
    mDescriptor = row->machines[kMachine];
    cLoadRawAlgorithmCommand load(0, mDatabase->CurrentPartitionTag(0, kMachine), kPentaSheet);
    if (mSend(load) != ERRVAL_OK) return false;
    cSetSoftRowSlotCommand assign(0, mDatabase->CurrentPartitionTag(0, kMachine), kFader,
                                  SOFT_ROW_SLOT{TARGET_ALGORITHM, 0, kMidRtRow});
    return mSend(assign) == ERRVAL_OK;
  }

  bool mLinkRemote() {
    REMOTE_PEER_OPTIONS options;
    options.heartbeatMs = 250;
    mPeer = std::make_unique<cRemotePeer>(options);
    SetSerialPortDevice("COM1:", mPeer->DevicePath().c_str());
    if (!mPeer->Start()) return false;
    ERRVAL built = ERRVAL_UNDEFINED;
    mBridge = std::make_unique<cRemoteBridge>(PELLORAN_COM1, mCore, nullptr, 0, &built, 1);
    if (built != ERRVAL_OK || mBridge->Start() != ERRVAL_OK) return false;
    if (!mPeer->WaitUntil([&] { return mBridge->IsPanelReady(); }, kWaitMs)) return false;
    // The V-Page is drawn once the strip of fader 1 carries its row's name.
    const std::vector<u8> name = {'M', 'i', 'd', 'R', 'T', 0};
    return mPeer->WaitUntil(
        [&] {
          bool drawn = false;
          mPeer->InspectScreen([&](const cRemoteScreenModel& screen) {
            drawn = screen.LastCommandFor(0, FIXED_SCREEN_FADER_UPPER_LABEL, {0, kFaderStrip}) == name;
          });
          return drawn;
        },
        kWaitMs);
  }

  bool mIsMachineCommand(const FennCall& call) const {
    if (call.op != FennOp::SendZ80Command || call.card != 0 || call.result != ERRVAL_OK ||
        call.args.size() < 2)
      return false;
    for (u32 chip = 0; chip < mDescriptor[MD_CHIP_COUNT]; ++chip) {
      if (call.args[0] == mDescriptor[MD_CHIPS + 2 * chip] &&
          call.args[1] == mDescriptor[MD_CHIPS + 2 * chip + 1])
        return true;
    }
    return false;
  }

  cBenchmarkCore mBase;  // declared first: taken down after the link
  cDRAV* mCore = nullptr;
  cFennAPI* mCard = nullptr;
  cDRAVinternalSystemDatabase* mDatabase = nullptr;
  MACHINE_DESCRIPTOR mDescriptor{};
  std::unique_ptr<cRemotePeer> mPeer;
  std::unique_ptr<cRemoteBridge> mBridge;
};

void FaderRecordToCoefficientWrite(benchmark::State& state) {
  cFaderRig rig;
  if (!rig.Start()) {
    state.SkipWithError("the core, the plug-in program or the remote link did not come up");
    return;
  }
  cHand hand;
  Clock::time_point next = Clock::now();
  // One record: sent on the hand's beat, then its write waited for.
  auto move = [&](double* milliseconds) {
    std::this_thread::sleep_until(next);
    Clock::time_point sent;
    Clock::time_point written;
    const bool sentOk = rig.SendFader(hand.Next(), &sent);
    next = sent + kHandStep;
    if (!sentOk || !rig.WaitForCoefficientWrite(sent, &written)) return false;
    *milliseconds = std::chrono::duration<double, std::milli>(written - sent).count();
    return true;
  };
  // The V-Page may still be redrawn for the first machine's selection when its label shows:
  // the hand moves until records reach the card, then the timed records begin.
  double ignored = 0;
  u32 warmed = 0;
  for (u32 tries = 0; warmed < kWarmUpRecords && tries < 5 * kWarmUpRecords; ++tries) {
    if (move(&ignored)) ++warmed;
  }
  if (warmed < kWarmUpRecords) {
    state.SkipWithError("fader records reached no coefficient write");
    return;
  }
  std::vector<double> samples;
  u32 lost = 0;  // records that moved nothing on the card within a second
  for (auto _ : state) {
    // An iteration is the first record that reaches a write; the lost ones before it are
    // counted and timed nowhere.
    double milliseconds = 0;
    u32 lostInARow = 0;
    while (!move(&milliseconds)) {
      ++lost;
      if (++lostInARow == kLostInARowLimit) break;
    }
    if (lostInARow == kLostInARowLimit) {
      state.SkipWithError("fader records stopped reaching coefficient writes");
      break;
    }
    state.SetIterationTime(milliseconds / 1000.0);
    samples.push_back(milliseconds);
  }
  state.counters["lost"] = lost;
  state.counters["median_ms"] = Percentile(samples, 0.50);
  state.counters["p99_ms"] = Percentile(samples, 0.99);
  state.counters["max_ms"] = Percentile(samples, 1.0);
}

}  // namespace

BENCHMARK(FaderRecordToCoefficientWrite)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(500);

BENCHMARK_MAIN();
