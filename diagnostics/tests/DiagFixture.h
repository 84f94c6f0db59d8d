#pragma once
// A headless diagnostics console on a temporary drive map (drives D and F), with the
// shipped help pages in D:\Orvex\Diags. Keys go in through the loop; the view's text
// comes out of Text(). The user answers every wait for a key with a blank.
#include "diagnostics/engine/cDiagEngine.h"
#include "diagnostics/tests/DiagFakes.h"
#include "diagnostics/engine/cGlobalCommands.h"
#include "diagnostics/engine/cDiagTest.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "platform/ui/cUiHeadlessDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Records every LogFileEnable stored.
class cRecordingStore : public iDiagSettingsStore {
 public:
  bool StoreLogFileEnable(s32 value, std::string*) override {
    stored.push_back(value);
    return true;
  }
  std::vector<s32> stored;
};

class DiagFixture : public ::testing::Test {
 protected:
  DiagFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-diag-XXXXXX").string();
    mRoot = mkdtemp(pattern.data());
    OsSetPlatformRoot(mRoot);
    OsSetSystemDrive('D');
    std::filesystem::create_directories(mRoot + "/D/Orvex/Diags");
    std::filesystem::create_directories(mRoot + "/F/Orvex/Diags");
    std::filesystem::copy(DIAG_HELP_SOURCE, mRoot + "/D/Orvex/Diags", std::filesystem::copy_options::recursive);
    console = std::make_unique<cDiagConsole>(loop, DefaultDiagSettings("F:", "D:"), &store);
    engine = std::make_unique<cDiagEngine>(*console);
    console->SetSink(DiagSink::View, &view);
    driver.AnswerWaitsWith(' ');
    fake = std::make_unique<cFakeTest>(*console, engine->Root().CommandLine());
    engine->Root().ReverbCardTestsTable().AddChild(fake.get());
  }
  ~DiagFixture() override {
    engine.reset();
    console.reset();
    OsSetWallClockSource(nullptr);
    OsSetPerformanceCounterSource(nullptr);
    std::error_code error;
    std::filesystem::remove_all(mRoot, error);
  }

  // Types a line and Enter and returns what the console wrote.
  std::string Type(const std::string& keys) {
    driver.TypeAndSettle(keys);
    return driver.TakeText();
  }
  std::string Run(const std::string& line) { return Type(line + "\r"); }
  // Writes a file of the drive map ("F/Orvex/Diags/x.txt" under the root).
  void WriteFile(const std::string& relative, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(mRoot + "/" + relative).parent_path());
    std::ofstream(mRoot + "/" + relative, std::ios::binary) << content;
  }
  std::string ReadFile(const std::string& relative) {
    std::ifstream in(mRoot + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  cDiagCommand& Current() { return *engine->Root().CurrentTable(); }

  std::string mRoot;
  cUiLoop loop;
  cRecordingStore store;
  cUiHeadlessDriver driver{loop, DIAG_VIEW_TARGET, DIAG_VIEW_CHAR};
  cViewToDriver view{driver};
  std::unique_ptr<cDiagConsole> console;
  std::unique_ptr<cDiagEngine> engine;
  std::unique_ptr<cFakeTest> fake;
};
