#pragma once
// Help, "Global Settings": the modal settings form. It loads its controls from the
// settings files each time it opens; "Enable Log File", "Enable Terminal" and "Enable
// Vexil Interface" act at once (and stay done on Cancel); the log's and the terminal's
// boxes show whether they run (one that did not open stays unticked, and OK stores it
// off). OK takes every value, keeps the terminal off the remote's port, moves the remote
// link and writes TestBench.ini.
#include "diagnostics/app/DiagSettingsFile.h"
#include "diagnostics/app/iDiagLinks.h"
#include "diagnostics/engine/cDiagConsole.h"
#include "platform/ui/cFormDesk.h"

// The controls, by the dialog's ids.
constexpr u32 DIAG_SET_HELP_PATH = 1005;
constexpr u32 DIAG_SET_LOG_FILE = 1006;
constexpr u32 DIAG_SET_SHOW_KEY_DATA = 1011;
constexpr u32 DIAG_SET_LOG_ENABLE = 1012;
constexpr u32 DIAG_SET_TERMINAL_ENABLE = 1013;
constexpr u32 DIAG_SET_BOARD_REV = 1014;
constexpr u32 DIAG_SET_TERMINAL_PORT = 1044;
constexpr u32 DIAG_SET_HALT_SCRIPT = 1045;
constexpr u32 DIAG_SET_PELLORAN_ENABLE = 1046;
constexpr u32 DIAG_SET_PELLORAN_PORT = 1047;

class cGlobalSettingsForm : public iFormListener {
 public:
  // files: the frame's settings files (their iniPath is where OK writes); links may be null.
  cGlobalSettingsForm(cFormDesk& desk, cDiagConsole& console, DIAG_SETTINGS_FILES& files, iDiagLinks* links);

  // Loads the controls and runs the form; returns FORM_OK or FORM_CANCEL.
  u32 Run();
  cForm& Form() { return mForm; }
  void SetLinks(iDiagLinks* links) { mLinks = links; }

  void OnFormCommand(cForm& form, u32 id) override;

 private:
  void LoadControls();
  bool TakeValues(DIAG_SETTINGS* settings);
  // The port of a link's box; a bad port shows the range message and unclicks the box.
  bool TakeLinkPort(u32 box, u32 portField, s32 enabled, s32* port);
  void Confirm();

  cFormDesk& mDesk;
  cDiagConsole& mConsole;
  DIAG_SETTINGS_FILES& mFiles;
  iDiagLinks* mLinks;
  cForm mForm;
};
