#pragma once
// The engine with twelve machines on a temporary root (the ring log open in it), and the
// automation commands run as the command thread runs them.
#include "DRAV/Automation/TimecodeArithmetic.h"
#include "DRAV/Automation/cAutomationEngine.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "DRAV/interface/AutomationCommands.h"
#include "foundation/tests/LogCapture.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <filesystem>

class AutomationCommandFixture : public testing::Test {
 protected:
  static constexpr u32 kTag = 23;

  // The engine started, its library loaded; with a session, every machine created and
  // opened.
  void Start(bool session) {
    mRoot = mLog.Root().Path();
    std::filesystem::create_directories(mRoot + "/F/Orvex/DriveC");
    ASSERT_EQ(0, mEngine.Start(&mCore, nullptr));
    ASSERT_EQ(0, mEngine.LoadLibrary("C", "F:"));
    if (session) {
      ASSERT_EQ(0, mEngine.GetMachineSet()->CreateAll());
      ASSERT_EQ(0, mEngine.GetMachineSet()->OpenAll());
      mEngine.SetEnabled(true, kTag);
    }
    mCore.Clear();
  }
  void TearDown() override { mEngine.Stop(); }

  // A result no real path gives: the command's result before the engine writes one.
  static constexpr ERRVAL kNotWritten = 7000;

  // Runs the command as the command thread does; its result.
  ERRVAL Run(cAutomationCommand& command) {
    command.originatorTag = kTag;
    command.result = kNotWritten;
    mEngine.ProcessCommand(&command);
    return command.result;
  }
  std::vector<u32> Types() {
    std::vector<u32> types;
    for (const CORE_NOTICE& n : mCore.Notices()) types.push_back(n.type);
    return types;
  }
  u32 Completed() {
    for (const CORE_NOTICE& n : mCore.Notices())
      if (n.type == RESPONSE_AUTOMATION_COMPLETE) return n.value;
    return 0xDEAD;
  }

  LogCapture mLog;
  std::string mRoot;
  cRecordingCore mCore;
  cAutomationEngine mEngine;
};
