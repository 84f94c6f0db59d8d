#pragma once
// The console's main frame: owns the settings, the engine and the card access, writes the
// banner on the first tick of its start-up timer and then runs the start script.
#include "diagnostics/app/DiagSettingsFile.h"
#include "diagnostics/app/cConsoleDocument.h"
#include "diagnostics/app/cTestBenchPorts.h"
#include "diagnostics/app/iDiagCardAccess.h"
#include "diagnostics/engine/cDiagEngine.h"

#include <functional>
#include <memory>
#include <string>

inline constexpr const char* DIAG_FRAME_TARGET = "MainFrame";
constexpr u32 DIAG_STARTUP_TIMER = 10;
constexpr u32 DIAG_STARTUP_PERIOD_MS = 100;

class cTestBenchFrame : public iUiTarget {
 public:
  // view receives the console text (the document, or standard output when headless).
  cTestBenchFrame(cUiLoop& loop, iOutputSink& view, std::unique_ptr<iDiagCardAccess> card,
                  std::string startScript);
  ~cTestBenchFrame() override;

  void OnUiMessage(const UI_MESSAGE& message) override;
  void OnUiTimer(u32 timerId) override;

  cDiagConsole& Console() { return *mConsole; }
  cDiagEngine& Engine() { return *mEngine; }
  cTestBenchPorts& Ports() { return *mPorts; }
  DIAG_SETTINGS_FILES& SettingsFiles() { return mFiles; }
  // Called once the banner (and the start script) are through: input may start.
  std::function<void()> onStarted;

 private:
  void ShowBanner();

  cUiLoop& mLoop;
  DIAG_SETTINGS_FILES mFiles;
  cDiagIniStore mStore;
  std::unique_ptr<cDiagConsole> mConsole;
  std::unique_ptr<cDiagEngine> mEngine;
  std::unique_ptr<cTestBenchPorts> mPorts;
  std::unique_ptr<iDiagCardAccess> mCard;
  std::string mStartScript;
};
