/*
 * Sends text to the attached sinks and the log, stores the log switch, and keeps the wait flag and
 * the progress timer, both driven through the shared UI loop.
 */
#include "diagnostics/engine/cDiagConsole.h"

#include "platform/os/Handles.h"

cDiagConsole::cDiagConsole(cUiLoop& loop, const DIAG_SETTINGS& settings, iDiagSettingsStore* store)
    : mLoop(loop), mSettings(settings), mStore(store), mLog(mSettings) {}

void cDiagConsole::SetSink(DiagSink which, iOutputSink* sink) {
  switch (which) {
    case DiagSink::View: mView = sink; break;
    case DiagSink::Terminal: mTerminal = sink; break;
    case DiagSink::Remote: mRemote = sink; break;
  }
}

void cDiagConsole::Write(const std::string& text) {
  if (mView != nullptr) mView->Write(text);
  mLog.Write(text);
  // The log gets every text; the terminal and the remote get it only while their setting is
  // non-zero, which is checked on each write.
  if (mTerminal != nullptr && mSettings.terminalEnable != 0) mTerminal->Write(text);
  if (mRemote != nullptr && mSettings.pelloranEnable != 0) mRemote->Write(text);
}

bool cDiagConsole::StoreLogFileEnable(std::string* problem) {
  // Without a store, the switch counts as kept.
  return mStore == nullptr || mStore->StoreLogFileEnable(mSettings.logFileEnable, problem);
}

void cDiagConsole::SetWaiting() {
  // Every access to the flag takes the lock, so a set, a test and a clear cannot interleave.
  std::lock_guard<std::mutex> guard(mWaitLock);
  mWaiting = 1;
}

bool cDiagConsole::IsWaiting() const {
  std::lock_guard<std::mutex> guard(mWaitLock);
  return mWaiting != 0;
}

bool cDiagConsole::ClearWaiting() {
  std::lock_guard<std::mutex> guard(mWaitLock);
  const bool was = mWaiting != 0;
  mWaiting = 0;
  return was;
}

bool cDiagConsole::WaitForMessage() { return mLoop.WaitMessage(OS_INFINITE); }

void cDiagConsole::StartProgressTimer() { mLoop.SetTimer(DIAG_VIEW_TARGET, DIAG_PROGRESS_TIMER, DIAG_PROGRESS_PERIOD_MS); }

void cDiagConsole::StopProgressTimer() { mLoop.KillTimer(DIAG_VIEW_TARGET, DIAG_PROGRESS_TIMER); }
