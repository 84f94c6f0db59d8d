/*
 * Runs the modal global-settings form over the console's live settings and the settings files. Run
 * reloads the controls from the files each time the form opens. OnFormCommand switches the log,
 * the serial terminal and the remote link at once, through mLinks when it is set. Confirm copies
 * every field into mFiles, saves it, and makes the saved values the console's settings. mFiles and
 * the console's settings are shared with the frame, so the form keeps both in step.
 */
#include "diagnostics/app/cGlobalSettingsForm.h"

#include <limits>

namespace {

// Maximum length of the two path text fields; LoadControls truncates stored paths to it, so the
// controls never hold more than they accept.
constexpr u32 kPathLength = 255;

}  // namespace

// The controls are added once, here; every open only refills them through LoadControls. Board Rev
// takes the whole s32 range; both port fields are bounded to 1..2.
cGlobalSettingsForm::cGlobalSettingsForm(cFormDesk& desk, cDiagConsole& console, DIAG_SETTINGS_FILES& files,
                                         iDiagLinks* links)
    : mDesk(desk), mConsole(console), mFiles(files), mLinks(links), mForm("Global Settings (saved in the Registry)", this) {
  mForm.AddText(DIAG_SET_HELP_PATH, "Help File Path", "", kPathLength);
  mForm.AddText(DIAG_SET_LOG_FILE, "Log File", "", kPathLength);
  mForm.AddCheck(DIAG_SET_SHOW_KEY_DATA, "Show Key Data");
  mForm.AddCheck(DIAG_SET_LOG_ENABLE, "Enable Log File");
  mForm.AddCheck(DIAG_SET_TERMINAL_ENABLE, "Enable Terminal");
  mForm.AddDecimal(DIAG_SET_TERMINAL_PORT, "Terminal Port", 2, 1, 2);
  mForm.AddDecimal(DIAG_SET_BOARD_REV, "Board Rev", 1, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max());
  mForm.AddCheck(DIAG_SET_HALT_SCRIPT, "Halt Script");
  mForm.AddCheck(DIAG_SET_PELLORAN_ENABLE, "Enable Vexil Interface");
  mForm.AddDecimal(DIAG_SET_PELLORAN_PORT, "Vexil Port", 1, 1, 2);
  mForm.AddButton(FORM_OK, "OK");
  mForm.AddButton(FORM_CANCEL, "Cancel");
}

// The controls are loaded before the form runs, so a Cancel followed by a reopen shows the files'
// values again, not the edits that were cancelled.
u32 cGlobalSettingsForm::Run() {
  LoadControls();
  mForm.SetFocusIndex(0);
  return mDesk.RunModal(mForm);
}

void cGlobalSettingsForm::LoadControls() {
  // The values are read again from the files; the log's and the terminal's flags are
  // whether they run.
  const s32 logOpen = mConsole.Settings().logFileEnable;
  // The live flags are captured before the console's settings are overwritten by the file read on
  // the next lines.
  const s32 terminalOpen = mConsole.Settings().terminalEnable;
  const DIAG_SETTINGS_FILES read = ReadDiagSettingsFiles();
  mFiles.defaults = read.defaults;
  DIAG_SETTINGS& settings = mConsole.Settings();
  settings = read.settings;
  settings.logFileEnable = logOpen;
  settings.terminalEnable = terminalOpen;
  // mFiles.settings is set to match the console, so a later Confirm starts from the same values
  // the controls show.
  mFiles.settings = settings;
  mForm.SetText(DIAG_SET_HELP_PATH, settings.helpFilePath.substr(0, kPathLength));
  mForm.SetText(DIAG_SET_LOG_FILE, settings.logFile.substr(0, kPathLength));
  mForm.SetChecked(DIAG_SET_SHOW_KEY_DATA, settings.showKeyData != 0);
  mForm.SetChecked(DIAG_SET_LOG_ENABLE, settings.logFileEnable != 0);
  mForm.SetChecked(DIAG_SET_TERMINAL_ENABLE, settings.terminalEnable != 0);
  mForm.SetText(DIAG_SET_TERMINAL_PORT, std::to_string(settings.terminalPort));
  mForm.SetText(DIAG_SET_BOARD_REV, std::to_string(settings.boardRev));
  mForm.SetChecked(DIAG_SET_HALT_SCRIPT, settings.haltScript != 0);
  mForm.SetChecked(DIAG_SET_PELLORAN_ENABLE, settings.pelloranEnable != 0);
  mForm.SetText(DIAG_SET_PELLORAN_PORT, std::to_string(settings.pelloranPort));
}

// All three decimals are parsed before any field is written, so a bad number leaves *settings
// untouched and the caller keeps the form open. logFileEnable is not read from the form: it keeps
// the value in *settings, which is the live state that OnFormCommand maintains.
bool cGlobalSettingsForm::TakeValues(DIAG_SETTINGS* settings) {
  s32 boardRev = 0, terminalPort = 0, pelloranPort = 0;
  if (!mForm.ReadDecimal(DIAG_SET_TERMINAL_PORT, &terminalPort) || !mForm.ReadDecimal(DIAG_SET_BOARD_REV, &boardRev) ||
      !mForm.ReadDecimal(DIAG_SET_PELLORAN_PORT, &pelloranPort)) {
    return false;
  }
  settings->helpFilePath = mForm.Text(DIAG_SET_HELP_PATH);
  settings->logFile = mForm.Text(DIAG_SET_LOG_FILE);
  settings->showKeyData = mForm.Checked(DIAG_SET_SHOW_KEY_DATA) ? 1 : 0;
  settings->terminalEnable = mForm.Checked(DIAG_SET_TERMINAL_ENABLE) ? 1 : 0;
  settings->boardRev = boardRev;
  settings->haltScript = mForm.Checked(DIAG_SET_HALT_SCRIPT) ? 1 : 0;
  settings->pelloranEnable = mForm.Checked(DIAG_SET_PELLORAN_ENABLE) ? 1 : 0;
  settings->pelloranPort = pelloranPort;
  settings->terminalPort = terminalPort;
  return true;
}

void cGlobalSettingsForm::OnFormCommand(cForm& form, u32 id) {
  DIAG_SETTINGS& settings = mConsole.Settings();
  switch (id) {
    case DIAG_SET_LOG_ENABLE:
      if (form.Checked(id)) {
        mConsole.Log().Open();
      } else {
        mConsole.Log().Close();
      }
      // The box is set from the flag, not from the click: the tick reflects whatever state the
      // Open or Close left in the settings.
      form.SetChecked(id, settings.logFileEnable != 0);  // an open that failed leaves it off
      break;
    case DIAG_SET_TERMINAL_ENABLE: {
      s32 port = 0;
      // With a bad port, TakeLinkPort restores the box to the current flag and nothing else
      // changes.
      if (!TakeLinkPort(id, DIAG_SET_TERMINAL_PORT, settings.terminalEnable, &port)) break;
      settings.terminalPort = port;
      const bool on = form.Checked(id);
      // With no links, the flag simply follows the box. With links, the flag is what
      // EnableTerminal reports, so a failed open stores 0.
      settings.terminalEnable = (mLinks != nullptr ? mLinks->EnableTerminal(on, port) : on) ? 1 : 0;
      form.SetChecked(id, settings.terminalEnable != 0);  // a terminal that did not open leaves it off
      break;
    }
    case DIAG_SET_PELLORAN_ENABLE: {
      s32 port = 0;
      if (!TakeLinkPort(id, DIAG_SET_PELLORAN_PORT, settings.pelloranEnable, &port)) break;
      settings.pelloranEnable = form.Checked(id) ? 1 : 0;
      settings.pelloranPort = port;
      // The form's port runs 1..2 while the link takes a 0-based index: port 2 becomes link 1.
      if (mLinks != nullptr) mLinks->EnableRemoteLink(settings.pelloranEnable != 0, port - 1);
      break;
    }
    case FORM_OK: Confirm(); break;
    case FORM_CANCEL: mDesk.EndModal(form, FORM_CANCEL); break;
    default: break;
  }
}

// Returns true with *port parsed. Otherwise the box reverts to `enabled`, so the click has no
// effect.
bool cGlobalSettingsForm::TakeLinkPort(u32 box, u32 portField, s32 enabled, s32* port) {
  if (mForm.ReadDecimal(portField, port)) return true;
  mForm.SetChecked(box, enabled != 0);  // the click is undone
  return false;
}

// Works on a copy, so a field that does not parse leaves the console's settings unchanged and the
// form open (EndModal is never reached).
void cGlobalSettingsForm::Confirm() {
  DIAG_SETTINGS settings = mConsole.Settings();
  if (!TakeValues(&settings)) return;
  mFiles.settings = settings;
  std::string problem;
  // The values hold for this run either way; the user learns that the next start will not
  // have them.
  if (!ConfirmDiagSettings(mFiles, &problem)) {
    mConsole.Write("\r\nThe Global Settings are not saved: " + problem + "\r\n");
  }
  // The console takes mFiles.settings after ConfirmDiagSettings has run, so whatever that call
  // leaves in it is what this run uses.
  mConsole.Settings() = mFiles.settings;
  // The 1-based form port becomes the link index again. MoveRemoteLink acts only when the index
  // differs from the link's current port.
  if (mLinks != nullptr) mLinks->MoveRemoteLink(mFiles.settings.pelloranPort - 1);
  mDesk.EndModal(mForm, FORM_OK);
}
