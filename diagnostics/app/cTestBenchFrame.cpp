#include "diagnostics/app/cTestBenchFrame.h"

#include "diagnostics/app/DiagHelpPages.h"
#include "diagnostics/app/DiagPrintf.h"
#include "platform/os/Files.h"
#include "diagnostics/engine/DiagVersion.h"

cTestBenchFrame::cTestBenchFrame(cUiLoop& loop, iOutputSink& view, std::unique_ptr<iDiagCardAccess> card,
                                 std::string startScript)
    : mLoop(loop),
      mFiles(ReadDiagSettingsFiles()),
      mStore(mFiles.iniPath),
      mCard(std::move(card)),
      mStartScript(std::move(startScript)) {
  const std::string systemDrive = mFiles.settings.systemDrive.substr(0, 2);
  OsCreateFolder(systemDrive + "\\Orvex");
  InstallDiagHelpPages(DiagsFolder(systemDrive));
  // Without WRITEABLE_DRIVE there is no settings file and no log.
  if (mFiles.iniPath.empty()) mFiles.settings.logFileEnable = 0;
  mConsole = std::make_unique<cDiagConsole>(loop, mFiles.settings, &mStore);
  mConsole->SetSink(DiagSink::View, &view);
  if (mConsole->Settings().logFileEnable != 0) mConsole->Log().Open();
  mEngine = std::make_unique<cDiagEngine>(*mConsole);
  SetDiagPrintConsole(&mEngine->LineEditor(), &loop);
  mLoop.AddTarget(DIAG_FRAME_TARGET, this);
  // After the frame's target: the remote link may announce a remote at once.
  mPorts = std::make_unique<cTestBenchPorts>(*mConsole, *mEngine);
  mLoop.SetTimer(DIAG_FRAME_TARGET, DIAG_STARTUP_TIMER, DIAG_STARTUP_PERIOD_MS);
}

cTestBenchFrame::~cTestBenchFrame() {
  mLoop.RemoveTarget(DIAG_FRAME_TARGET);
  SetDiagPrintConsole(nullptr, nullptr);
  mPorts.reset();
  mCard.reset();
}

void cTestBenchFrame::OnUiMessage(const UI_MESSAGE& message) {
  if (message.id == DIAG_REMOTE_DETECTED) mEngine->LineEditor().EchoText("Orvex Detected VexilII!\r\n>");
}

void cTestBenchFrame::OnUiTimer(u32 timerId) {
  if (timerId != DIAG_STARTUP_TIMER) return;
  mLoop.KillTimer(DIAG_FRAME_TARGET, DIAG_STARTUP_TIMER);
  ShowBanner();
}

void cTestBenchFrame::ShowBanner() {
  cLineEditor& editor = mEngine->LineEditor();
  editor.EchoChar('\r');
  editor.EchoText("Tervoxa Orvex Diagnostics\r\n");
  editor.EchoText(DiagVersionText());
  editor.EchoText("\r\n");
  mCard->Open();
  editor.EchoText("\r\n");
  mCard->DisplayIOCardInfo(0);
  editor.EchoText("\r\nPress 0 for a list of tests.\r\n");
  editor.EchoText(">");
  if (!mStartScript.empty()) editor.RunLine("script " + mStartScript);
  if (onStarted) onStarted();
}
