#pragma once
// The state every diagnostics command shares: the consoles its text goes to (view, log,
// serial terminal, remote, in that order), the wait flag of endless runs and key pages,
// the progress counter, the failure stack, the settings and the user-interface loop that
// commands pump while they run.
#include "diagnostics/engine/DiagSettings.h"
#include "diagnostics/engine/cDiagLogFile.h"
#include "diagnostics/engine/cFailureStack.h"
#include "diagnostics/engine/iOutputSink.h"
#include "platform/ui/cUiLoop.h"

#include <mutex>
#include <string>

// The loop target of the console view: typed characters (DIAG_VIEW_CHAR, the character in
// wParam) and the progress timer.
inline constexpr const char* DIAG_VIEW_TARGET = "DiagView";
constexpr u32 DIAG_VIEW_CHAR = 0x0102;
constexpr u32 DIAG_PROGRESS_TIMER = 1;
constexpr u32 DIAG_PROGRESS_PERIOD_MS = 1000;

enum class DiagSink { View, Terminal, Remote };

class cDiagConsole {
 public:
  cDiagConsole(cUiLoop& loop, const DIAG_SETTINGS& settings, iDiagSettingsStore* store = nullptr);

  DIAG_SETTINGS& Settings() { return mSettings; }
  cDiagLogFile& Log() { return mLog; }
  cFailureStack& Failures() { return mFailures; }
  cUiLoop& Loop() { return mLoop; }

  void SetSink(DiagSink which, iOutputSink* sink);
  // To the view, the log, the terminal when TerminalEnable is on and the remote when
  // PelloranEnable is on.
  void Write(const std::string& text);
  // Stores LogFileEnable in the settings file; false when it is not kept there, with
  // *problem saying why.
  bool StoreLogFileEnable(std::string* problem);

  void SetWaiting();
  bool IsWaiting() const;
  // True when the flag was set.
  bool ClearWaiting();
  s32 progress = 0;

  // Dispatches pending messages without waiting.
  void PumpMessages() { mLoop.PumpMessages(); }
  // Waits for one message and dispatches it; false when the program is ending.
  bool WaitForMessage();
  void StartProgressTimer();
  void StopProgressTimer();

  // A command line runs: keys that arrive meanwhile wait until it returns.
  void EnterCommand() { ++mCommandDepth; }
  void LeaveCommand() { --mCommandDepth; }
  bool CommandRunning() const { return mCommandDepth > 0; }
  u32 scriptDepth = 0;

 private:
  cUiLoop& mLoop;
  DIAG_SETTINGS mSettings;
  iDiagSettingsStore* mStore;
  cDiagLogFile mLog;
  cFailureStack mFailures;
  iOutputSink* mView = nullptr;
  iOutputSink* mTerminal = nullptr;
  iOutputSink* mRemote = nullptr;
  mutable std::mutex mWaitLock;
  s32 mWaiting = 0;
  u32 mCommandDepth = 0;
};
