/*
 * The console's main frame builds the settings, console, engine, card commands, menu, forms and
 * ports in dependency order, and registers itself as a UI-loop target. The banner waits for a
 * start-up timer tick and is shown once. Status texts and settings problems may come from any
 * thread. They are queued under mStatusLock and posted to the loop, which shows them on the UI
 * thread. The destructor unhooks the frame from the loop and the print console before tearing the
 * parts down.
 */
#include "diagnostics/app/cTestBenchFrame.h"

#include "diagnostics/app/DiagAboutBox.h"
#include "diagnostics/app/DiagHelpPages.h"
#include "diagnostics/app/DiagMenu.h"
#include "diagnostics/app/DiagPrintf.h"
#include "platform/fennapi/FennFirmwareFiles.h"
#include "platform/os/Files.h"
#include "diagnostics/engine/DiagVersion.h"

cTestBenchFrame::cTestBenchFrame(cUiLoop& loop, iOutputSink& view, std::unique_ptr<iDiagCardAccess> card,
                                 std::string startScript)
    : mLoop(loop),
      mFiles(ReadDiagSettingsFiles()),
      mStore(mFiles.iniPath),
      mCard(std::move(card)),
      mStartScript(std::move(startScript)),
      mDesk(loop) {
  // Only the first two characters are kept: a systemDrive of "C:\\x" gives "C:", and the folder
  // becomes "C:\\Orvex".
  const std::string systemDrive = mFiles.settings.systemDrive.substr(0, 2);
  OsCreateFolder(systemDrive + "\\Orvex");
  InstallDiagHelpPages(DiagsFolder(systemDrive));
  WriteFennDramTestProgram(systemDrive);
  // Without WRITEABLE_DRIVE there is no settings file and no log.
  if (mFiles.iniPath.empty()) mFiles.settings.logFileEnable = 0;
  // The console gets the settings after the log flag is forced off, so it never opens a log
  // without a settings file.
  mConsole = std::make_unique<cDiagConsole>(loop, mFiles.settings, &mStore);
  mConsole->SetSink(DiagSink::View, &view);
  if (mConsole->Settings().logFileEnable != 0) mConsole->Log().Open();
  mEngine = std::make_unique<cDiagEngine>(*mConsole);
  mCardCommands = std::make_unique<cReverbCardCommands>(*mConsole, mEngine->Root(), mCard->ReverbCard());
  SetDiagPrintConsole(&mEngine->LineEditor(), &loop);
  BuildDiagMenuBar(mMenu);
  mMenu.onCommand = [this](u32 command) { OnMenuCommand(command); };
  mDesk.onInputLine = [this](const std::string& line) { return OnInputLine(line); };
  // The form starts with no links and only stores flags; it is linked to mPorts once the ports
  // exist, a few lines below.
  mSettingsForm = std::make_unique<cGlobalSettingsForm>(mDesk, *mConsole, mFiles, nullptr);
  mDialogTools = std::make_unique<cDialogCardTools>(*mConsole, mCard->ReverbCard());
  mToolDialogs = std::make_unique<cToolDialogs>(mDesk, loop, DIAG_FRAME_TARGET, mDialogTools.get());
  mToolDialogs->AddMenuItems(mMenu);
  mLoop.AddTarget(DIAG_FRAME_TARGET, this);
  // After the frame's target: the remote link may announce a remote at once.
  mPorts = std::make_unique<cTestBenchPorts>(*mConsole, *mEngine, [this](const std::string& text) { ShowStatus(text); });
  mSettingsForm->SetLinks(mPorts.get());
  // A failed timer means the banner, the card open and the start script never run; the user is
  // only told in a message box.
  if (!mLoop.SetTimer(DIAG_FRAME_TARGET, DIAG_STARTUP_TIMER, DIAG_STARTUP_PERIOD_MS)) {
    mDesk.MessageBox("Couldn't get TIMER for prog description", "Error");
  }
}

// The target is removed first, so no posted status or setting message reaches a half-destroyed
// frame. The form is unlinked before mPorts goes. The explicit resets run before the remaining
// members are destroyed in reverse declaration order, so the console and engine outlive everything
// that uses them.
cTestBenchFrame::~cTestBenchFrame() {
  mLoop.RemoveTarget(DIAG_FRAME_TARGET);
  SetDiagPrintConsole(nullptr, nullptr);
  mSettingsForm->SetLinks(nullptr);
  mPorts.reset();
  mToolDialogs.reset();
  mDialogTools.reset();
  mCardCommands.reset();
  mCard.reset();
}

// One post per text: each DIAG_FRAME_STATUS message pops exactly one queued text in OnUiMessage.
void cTestBenchFrame::ShowStatus(const std::string& text) {
  {
    std::lock_guard<std::mutex> hold(mStatusLock);
    mStatus.push_back(text);
  }
  mLoop.Post(DIAG_FRAME_TARGET, DIAG_FRAME_STATUS);
}

void cTestBenchFrame::TellSetting(const std::string& text) {
  {
    std::lock_guard<std::mutex> hold(mStatusLock);
    // Trailing newlines are replaced by a single "\r\n": "bad port\n\n" becomes "bad port\r\n". A
    // text made only of newlines gives npos + 1 == 0, so it adds just "\r\n".
    mSettingsTold += text.substr(0, text.find_last_not_of('\n') + 1) + "\r\n";
  }
  mLoop.Post(DIAG_FRAME_TARGET, DIAG_FRAME_SETTING_TOLD);
}

// The buffer is taken and emptied in one locked step, so each told line is echoed only once.
std::string cTestBenchFrame::SettingsTold() {
  std::lock_guard<std::mutex> hold(mStatusLock);
  std::string told;
  told.swap(mSettingsTold);
  return told;
}

void cTestBenchFrame::OnUiMessage(const UI_MESSAGE& message) {
  if (message.id == DIAG_REMOTE_DETECTED) {
    mEngine->LineEditor().EchoText("Orvex Detected VexilII!\r\n>");
    return;
  }
  if (message.id == DIAG_FRAME_SETTING_TOLD) {
    // Before the banner they wait for it.
    if (!mBannerShown) return;
    if (const std::string told = SettingsTold(); !told.empty()) {
      mEngine->LineEditor().EchoText("\r\n" + told);
      mEngine->LineEditor().EchoPrompt();
    }
    return;
  }
  if (message.id == DIAG_FRAME_STATUS) {
    std::string text;
    {
      std::lock_guard<std::mutex> hold(mStatusLock);
      if (mStatus.empty()) return;
      text = std::move(mStatus.front());
      mStatus.pop_front();
    }
    // With no sink set, the text is dropped.
    if (mStatusSink) mStatusSink(text);
    return;
  }
  // Any other id is handed to the tool dialogs as a close message.
  mToolDialogs->OnCloseMessage(message.id, message.wParam);
}

void cTestBenchFrame::OnMenuCommand(u32 command) {
  if (mToolDialogs->OnMenuCommand(command)) return;
  switch (command) {
    case DIAG_MENU_EXIT: mLoop.Quit(); break;
    case DIAG_MENU_STATUS_BAR: mMenu.SetChecked(command, !mMenu.Checked(command)); break;
    case DIAG_MENU_ABOUT: RunDiagAboutBox(mDesk); break;
    case DIAG_MENU_GLOBAL_SETTINGS:
      mSettingsForm->Run();
      break;
    default: break;
  }
}

// "menu File/Exit" chooses "File/Exit". Any line with the verb is consumed, even when no item
// matches; other lines return false.
bool cTestBenchFrame::OnInputLine(const std::string& line) {
  const std::string verb = "menu ";
  if (line.compare(0, verb.size(), verb) != 0) return false;
  if (!mMenu.Choose(line.substr(verb.size()))) mDesk.MessageBox("no menu item " + line.substr(verb.size()));
  return true;
}

void cTestBenchFrame::OnUiTimer(u32 timerId) {
  if (timerId != DIAG_STARTUP_TIMER) return;
  // The timer is killed before the banner, so the banner is shown only on the first tick.
  mLoop.KillTimer(DIAG_FRAME_TARGET, DIAG_STARTUP_TIMER);
  ShowBanner();
}

void cTestBenchFrame::ShowBanner() {
  cLineEditor& editor = mEngine->LineEditor();
  editor.EchoChar('\r');
  editor.EchoText("Tervoxa Orvex Diagnostics\r\n");
  editor.EchoText(DiagVersionText());
  editor.EchoText("\r\n");
  if (!mFiles.iniProblem.empty()) {
    editor.EchoText("The registry's defaults are used: " + mFiles.iniProblem + "\r\n");
  }
  // Settings problems told before the banner appear here. mBannerShown is set right after, so
  // later ones are echoed as they arrive.
  if (const std::string told = SettingsTold(); !told.empty()) editor.EchoText(told);
  mBannerShown = true;
  if (!mPorts->StartProblems().empty()) editor.EchoText(mPorts->StartProblems());
  mCard->Open();
  editor.EchoText("\r\n");
  mCard->DisplayIOCardInfo(0);
  editor.EchoText("\r\nPress 0 for a list of tests.\r\n");
  editor.EchoText(">");
  // The start script runs only after the prompt is shown, and onStarted only after the script line
  // has been run.
  if (!mStartScript.empty()) editor.RunLine("script " + mStartScript);
  if (onStarted) onStarted();
}
