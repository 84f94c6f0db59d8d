#pragma once
// What the console's tests and fuzz targets share without the test framework: the view
// written into a headless driver, a sink that keeps all text written to it, a test that
// passes or fails as its line says, and a settings store that keeps nothing.
#include "diagnostics/engine/DiagSettings.h"
#include "diagnostics/engine/cDiagTest.h"
#include "diagnostics/engine/iOutputSink.h"
#include "platform/ui/cUiHeadlessDriver.h"

#include <cstdlib>
#include <string>

class cViewToDriver : public iOutputSink {
 public:
  explicit cViewToDriver(cUiHeadlessDriver& driver) : mDriver(driver) {}
  void Write(const std::string& text) override { mDriver.Write(text); }

 private:
  cUiHeadlessDriver& mDriver;
};

class cTextSink : public iOutputSink {
 public:
  void Write(const std::string& text) override { written += text; }
  std::string written;
};

// A test that records failure id <id> and passes or fails: "FAKE <id> PASS|FAIL".
class cFakeTest : public cDiagTest {
 public:
  cFakeTest(cDiagConsole& console, cCommandLine* line)
      : cDiagTest(console, line, "FAKE", "Fake id result", "Fake.htm", DIAG_FUNCTION, 2) {}
  s32 m_LocalCommandHandler() override {
    const u32 id = static_cast<u32>(std::atoi(Token(1)));
    RecordTestEvent(DIAG_TEST_EVENT_STARTED, id);
    if (std::string(Token(2)) == "PASS") {
      m_Output("Passed\r");
      RecordTestEvent(DIAG_TEST_EVENT_PASSED, 0);
    } else {
      m_QuietOutput("Fake failed\r");
    }
    return 0;
  }
};

class cNoSettingsStore : public iDiagSettingsStore {
 public:
  bool StoreLogFileEnable(s32, std::string*) override { return true; }
};
