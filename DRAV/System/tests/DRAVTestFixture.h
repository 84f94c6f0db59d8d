#pragma once
// A fresh root with the settings the core needs, logging into that root, and the LED
// sequence's fixed delays skipped (the periodic thread's 30 ms still sleep).
#include "DRAV/System/DRAVExports.h"
#include "DRAV/System/cDRAV.h"
#include "foundation/CorvathLog.h"
#include "platform/fennapi/cFennAPI.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

// A result no real path gives: a command's before the core completes it.
inline constexpr ERRVAL kNeverCompleted = 7000;

inline std::atomic<u32> gSkippedDelayMs{0};

inline void ShortenFixedDelays(u32 ms) {
  constexpr u32 kPeriodicMs = 30;
  if (ms <= kPeriodicMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  } else {
    gSkippedDelayMs += ms;
  }
}

// Threads of this process, from the kernel's list.
inline u32 CountThreads() {
  u32 count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// The thread count before a test makes threads. Starting one thread first lets a
// sanitizer start its own helper thread now rather than in the middle of the test.
inline u32 BaselineThreads() {
  std::thread([] {}).join();
  return CountThreads();
}

// Waits until the kernel's thread list is back to count: a thread that has been waited
// for may still be leaving the kernel for a moment. False when it stays higher.
inline bool ThreadsSettleAt(u32 count) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (CountThreads() > count) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return CountThreads() == count;
}

class DRAVTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvex-drav-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
    std::filesystem::create_directories(mRoot + "/C");
    std::filesystem::create_directories(mRoot + "/F");
    OsSetPlatformRoot(mRoot);
    OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name, "F:");
    OsSetSleepHook(&ShortenFixedDelays);
    gSkippedDelayMs = 0;
    InitCorvathErrorLog();
  }

  void TearDown() override {
    if (cDRAV* drav = cDRAV::GetInstance()) drav->DeleteDRAV();
    mCard.reset();
    CloseCorvathErrorLog();
    OsSetSleepHook(nullptr);
    std::filesystem::remove_all(mRoot);
  }

  // The core with cards added (not started); keepCalls: the cards keep their call log from
  // the start, for a test that reads it.
  cDRAV* MakeCore(u32 cards, bool keepCalls = false) {
    auto* drav = static_cast<cDRAV*>(StartupDRAV(0, nullptr));
    EXPECT_NE(drav, nullptr);
    mCard = std::make_unique<cFennAPI>(nullptr, cards);
    if (keepCalls) mCard->KeepCalls();
    EXPECT_EQ(mCard->Init(), 0);
    mAddResult = drav->AddReverbCard(mCard.get());
    return drav;
  }

  std::string ReadLog() const {
    std::string text;
    FILE* file = std::fopen((mRoot + "/C/Corvath.log").c_str(), "rb");
    if (file == nullptr) return text;
    int ch;
    while ((ch = std::fgetc(file)) != EOF)
      if (ch != 0) text.push_back(static_cast<char>(ch));
    std::fclose(file);
    return text;
  }

  std::string mRoot;
  std::unique_ptr<cFennAPI> mCard;
  ERRVAL mAddResult = -1;
};
