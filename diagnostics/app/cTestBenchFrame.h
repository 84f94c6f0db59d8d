#pragma once
// The console's main frame: owns the settings, the engine, the card access, the forms'
// desk with the menu bar and the settings form; writes the banner on the first tick of its
// start-up timer and then runs the start script.
#include "diagnostics/app/DiagSettingsFile.h"
#include "diagnostics/app/cConsoleDocument.h"
#include "diagnostics/app/cGlobalSettingsForm.h"
#include "diagnostics/app/cTestBenchPorts.h"
#include "diagnostics/app/iDiagCardAccess.h"
#include "diagnostics/app/iDiagLinks.h"
#include "diagnostics/card/cReverbCardCommands.h"
#include "diagnostics/dialogs/cDialogCardTools.h"
#include "diagnostics/dialogs/cToolDialogs.h"
#include "diagnostics/engine/cDiagEngine.h"
#include "platform/ui/cFormDesk.h"
#include "platform/ui/cMenuBar.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

inline constexpr const char* DIAG_FRAME_TARGET = "MainFrame";
constexpr u32 DIAG_STARTUP_TIMER = 10;
constexpr u32 DIAG_STARTUP_PERIOD_MS = 100;
// Posted to the frame when the status bar has a new text.
constexpr u32 DIAG_FRAME_STATUS = 1040;
// Posted to the frame when a setting it cannot use is to be told in the console.
constexpr u32 DIAG_FRAME_SETTING_TOLD = 1041;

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
  cReverbCardCommands& CardCommands() { return *mCardCommands; }
  iDiagCardAccess& CardAccess() { return *mCard; }
  cFormDesk& Desk() { return mDesk; }
  cMenuBar& Menu() { return mMenu; }
  cGlobalSettingsForm& SettingsForm() { return *mSettingsForm; }
  // The serial terminal and remote link the settings form switches (null: flags only).
  void SetLinks(iDiagLinks* links) { mSettingsForm->SetLinks(links); }
  cToolDialogs& ToolDialogs() { return *mToolDialogs; }
  // The card tools the Tools dialogs drive (by default the card commands' tools; null: the
  // dialogs say they are not there).
  void SetDialogTools(iDiagDialogTools* tools) { mToolDialogs->SetTools(tools); }
  // A menu item's command (also what the menu bar hands over).
  void OnMenuCommand(u32 command);
  DIAG_SETTINGS_FILES& SettingsFiles() { return mFiles; }
  // Called once the banner (and the start script) are through: input may start.
  std::function<void()> onStarted;
  // The status bar. Any thread may give it a text (the remote link's key data comes from
  // its dispatch thread); the loop hands each text in turn to the sink that draws it.
  void ShowStatus(const std::string& text);
  void SetStatusSink(std::function<void(const std::string&)> sink) { mStatusSink = std::move(sink); }
  // A problem of the settings, told in the console where it stays readable on the screen:
  // those told before the banner after its version line, later ones as a line of their own
  // before a new prompt. Any thread may tell one (the settings' teller, OsSetSettingsTeller).
  void TellSetting(const std::string& text);

 private:
  void ShowBanner();
  // The settings' problems told so far, each a line of the console.
  std::string SettingsTold();
  // The desk's own verb: "menu MENU/ITEM" chooses a menu item.
  bool OnInputLine(const std::string& line);

  cUiLoop& mLoop;
  DIAG_SETTINGS_FILES mFiles;
  cDiagIniStore mStore;
  std::unique_ptr<cDiagConsole> mConsole;
  std::unique_ptr<cDiagEngine> mEngine;
  std::unique_ptr<cTestBenchPorts> mPorts;
  std::unique_ptr<iDiagCardAccess> mCard;
  std::unique_ptr<cReverbCardCommands> mCardCommands;
  std::string mStartScript;
  cFormDesk mDesk;
  cMenuBar mMenu;
  std::unique_ptr<cGlobalSettingsForm> mSettingsForm;
  std::unique_ptr<cDialogCardTools> mDialogTools;
  std::unique_ptr<cToolDialogs> mToolDialogs;
  std::function<void(const std::string&)> mStatusSink;
  std::mutex mStatusLock;
  std::deque<std::string> mStatus;  // texts not yet shown, under mStatusLock
  std::string mSettingsTold;        // not yet shown, under mStatusLock
  bool mBannerShown = false;
};
