#pragma once
// The benchmarks' started core: a private platform root with drives C and F (F the writeable
// one), the core started on one simulated card set-up with the start-up's fixed waits
// skipped, and all of it taken down again: core, then cards, then the error log.
#include "DRAV/System/DRAVExports.h"
#include "DRAV/System/cDRAV.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/fennapi/cFennAPI.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

class cBenchmarkCore {
 public:
  cBenchmarkCore() = default;
  cBenchmarkCore(const cBenchmarkCore&) = delete;
  cBenchmarkCore& operator=(const cBenchmarkCore&) = delete;

  // The private root, made the platform root, and the error log; false when the root
  // cannot be made. What the core finds at start-up goes below Root() before StartCore.
  bool MakeRoot() {
    char pattern[] = "/tmp/orvex-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    mRoot = pattern;
    std::filesystem::create_directories(mRoot + "/C");
    std::filesystem::create_directories(mRoot + "/F");
    OsSetPlatformRoot(mRoot);
    OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name, "F:");
    OsSetSleepHook(&SkipStartupWaits);
    InitCorvathErrorLog();
    return true;
  }

  // The core started on the simulated cards of setup; false when a step fails.
  bool StartCore(const FennSetup& setup) {
    mCore = static_cast<cDRAV*>(StartupDRAV(0, nullptr));
    mCard = std::make_unique<cFennAPI>(nullptr, setup);
    return mCore != nullptr && mCard->Init() == ERRVAL_OK && mCore->AddReverbCard(mCard.get()) == ERRVAL_OK &&
           mCore->Startup() == ERRVAL_OK;
  }

  ~cBenchmarkCore() {
    if (mCore != nullptr) mCore->DeleteDRAV();
    mCard.reset();
    CloseCorvathErrorLog();
    OsSetSleepHook(nullptr);
    if (!mRoot.empty()) std::filesystem::remove_all(mRoot);
  }

  const std::string& Root() const { return mRoot; }
  cDRAV* Core() const { return mCore; }
  cFennAPI& Card() const { return *mCard; }

 private:
  static constexpr u32 kPeriodicMs = 30;

  // The start-up's fixed waits (LED sequence, speed change) are skipped; the periodic
  // thread's passes still sleep.
  static void SkipStartupWaits(u32 ms) {
    if (ms <= kPeriodicMs) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  std::string mRoot;
  cDRAV* mCore = nullptr;
  std::unique_ptr<cFennAPI> mCard;
};
