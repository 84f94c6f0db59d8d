/*
 * Drives one remote's boot dialogue, entirely through iBootServices. HandleRecord passes each
 * system message to mHandleSystemMessage, which answers the remote, records its firmware version
 * and may set mState or feed a key to the menu or the input line. mRunStateMachine then steps
 * through states until one waits for input. Decisions go to the services, and every decision
 * except alive also sets the decision event. The install offer flag and the development flag come
 * from BOOT_CONSOLE_SHARED, so the two sessions see the same values.
 */
#include "boot/cBootDialog.h"

#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/MachineFacts.h"
#include "platform/os/Settings.h"
#include "remote/link/SystemMessages.h"

#include <cstdio>

namespace boot {

namespace {

// The pause after a confirmation's result, before the menu is drawn over it.
constexpr u32 kConfirmationPauseMs = 4000;
// The BIOS date and the disc label are cut to these lengths before display.
constexpr size_t kBiosDateMax = 64;
constexpr size_t kLabelMax = 20;
constexpr const char* kBar = "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\n";

struct MenuItem {
  u8 button;
  const char* text;
};

// The button number and text of each item, in display order. mMenuSelection ignores any button not
// listed here.
constexpr MenuItem kMenu[] = {
    {8, "    1)  Run Orvex\n"},
    {9, "    2)  Update Orvex Software\n"},
    {10, "    3)  Update Vexil2 Boot ROM\n"},
    {16, "    4)  Update Vexil2 Software\n"},
    {17, "    5)  Orvex Diagnostics\n"},
    {18, "    6)  Restore Factory Default Settings\n"},
    {24, "    7)  Erase User Registers, Sessions & Restore Factory Default Settings\n"},
    {25, "    8)  Copy internal log to Floppy\n"},
};

// The characters the remote's own buttons type in line mode; 0 for none.
char ButtonCharacter(u8 button) {
  // Button 36 types '\r', which ends a confirmation line the way Enter does.
  switch (button) {
    case 8: return '1';
    case 9: return '2';
    case 10: return '3';
    case 16: return '4';
    case 17: return '5';
    case 18: return '6';
    case 24: return '7';
    case 25: return '8';
    case 26: return '9';
    case 33: return '0';
    case 36: return '\r';
    case 37: return '-';
    default: return 0;
  }
}

// In line mode, button 80 carries a PC keyboard scan code in the second data byte.
constexpr u8 kEraseButton = 21;
constexpr u8 kKeyboardButton = 80;

// Always takes three values; callers pass 0 for the ones the format does not use. Output longer
// than 159 characters is cut by snprintf.
std::string Format(const char* format, unsigned a, unsigned b, unsigned c) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

cBootDialog::cBootDialog(iBootServices* services, BOOT_CONSOLE_SHARED* shared, void* decisionEvent)
    : mServices(services), mShared(shared), mDecisionEvent(decisionEvent) {}

// Every decision is recorded. Alive, sent on each firmware version report, and none do not set the
// event, so whoever waits on it wakes only for a final decision.
void cBootDialog::mDecide(u32 decision) {
  mServices->SetDecision(decision);
  if (decision != BOOT_DECISION_ALIVE && decision != BOOT_DECISION_NONE) OsSetEvent(mDecisionEvent);
}

void cBootDialog::mSend(u16 id, const char* name) {
  mServices->SendSystemMessage(id, 0, nullptr);
  mLog(std::string("Sent ") + name + " message");
}

// A record needs its type byte and the message id. mEntered is reset so each record gives the loop
// one fresh entry into each of the firmware-check and run-application states.
void cBootDialog::HandleRecord(const u8* record, u32 length) {
  if (length < 2 || record[0] != LINK_SYSTEM_MESSAGE) return;
  mHandleSystemMessage(record[1], record + 2, length - 2);
  mEntered[0] = mEntered[1] = 0;
  mRunStateMachine();
}

void cBootDialog::mHandleSystemMessage(u8 id, const u8* data, u32 dataLength) {
  switch (id) {
    case PSYS_I_AM_HERE:
      mLog("Got PSYS_I_AM_HERE message");
      mSend(CSYS_VREBOOT, "CSYS_VREBOOT");
      break;
    case PSYS_FIRMWARE_VERSION:
      mLog("Got PSYS_FIRMWARE_VERSION message");
      // Missing version bytes read as 0. For example, the data {3, 5} gives {3, 5, 0, 0}, and the
      // check compares 3.05.
      for (u32 i = 0; i < 4; ++i) mFirmware[i] = i < dataLength ? data[i] : 0;
      {
        char line[80];
        std::snprintf(line, sizeof line, "%u Got Pelloran version: %i.%02i%c %i\n", mServices->LinkNumber() + 1,
                      mFirmware[0], mFirmware[1], mFirmware[2], mFirmware[3]);
        mLog(line);
      }
      mDecide(BOOT_DECISION_ALIVE);
      mSend(CSYS_REQUEST_BOOT_PREFERENCE, "CSYS_REQUEST_BOOT_PREFERENCE");
      break;
    case PSYS_PREFER_CBOOT_APP:
      mLog("Got PSYS_PREFER_CBOOT_APP message\n");
      // A return value of 2 from FindInstallDisc is the one case that shows the disc here and in
      // the menu.
      if (mServices->FindInstallDisc() == 2) {
        mServices->Display("\f\n\n\n");
        mState = BOOT_STATE_INSTALL_OFFER;
      } else if (mServices->FileExists(mServices->Path(BOOT_PATH_APPLICATION), false)) {
        mState = BOOT_STATE_FIRMWARE_CHECK;
      } else {
        mShowMenu();
        mServices->FileExists(mServices->Path(BOOT_PATH_APPLICATION), true);
      }
      break;
    case PSYS_PREFER_CBOOT_MENU:
      mLog("Got PSYS_PREFER_CBOOT_MENU message");
      mShowMenu();
      mServices->FileExists(mServices->Path(BOOT_PATH_APPLICATION), true);
      break;
    case PSYS_MENU_SELECTION_DATA:
      mLog("Got PSYS_MENU_SELECTION_DATA message");
      if (dataLength < 1) break;
      // In menu mode the first byte chooses an item. Otherwise it is a line key, with the scan
      // code taken as 0 when no second byte came.
      if (mMenuMode) {
        mMenuSelection(data[0]);
      } else {
        mLineKey(data[0], dataLength > 1 ? data[1] : 0);
      }
      break;
    case PSYS_REBOOTED:
      mLog("Got PSYS_REBOOTED message");
      mSend(CSYS_ARE_YOU_THERE, "CSYS_ARE_YOU_THERE");
      // 'z' marks the version as unknown, so a firmware check waits until a new
      // PSYS_FIRMWARE_VERSION arrives.
      mFirmware[0] = 'z';
      break;
    case PSYS_APP_RUNNING:
      mLog("Got PSYS_APP_RUNNING message");
      mSend(CSYS_VREBOOT, "CSYS_VREBOOT");
      break;
    case PSYS_REQUEST_BOOT_INSTRUCTION:
      mLog("Got PSYS_REQUEST_BOOT_INSTRUCTION message");
      mSend(CSYS_REQUEST_FIRMWARE_VERSION, "CSYS_REQUEST_FIRMWARE_VERSION");
      mFirmware[0] = 'z';
      break;
    case PSYS_REQUEST_SHUTDOWN:
      mLog("Got PSYS_REQUEST_SHUTDOWN message");
      mDecide(BOOT_DECISION_SHUTDOWN);
      mLog("quitting...");
      break;
    case PSYS_APP_REBOOTED:
      mLog("Got PSYS_APP_REBOOTED message");
      break;
    default:
      mLog("Got PSYS_INVALID_COMMAND message");
      break;
  }
}

// Runs steps while they say "go on". A pass that would enter the firmware check or the
// application start a second time shows the menu and stops instead: with the offer shown
// and a file missing, those states would otherwise follow one another for ever.
void cBootDialog::mRunStateMachine() {
  for (;;) {
    if (mState == BOOT_STATE_FIRMWARE_CHECK || mState == BOOT_STATE_RUN_APP) {
      // Index 1 counts run-application entries and index 0 counts firmware-check entries. The
      // first entry in a pass moves the count from 0 to 1 and goes on; a second entry finds 1 and
      // goes to the menu.
      u32& entered = mEntered[mState == BOOT_STATE_RUN_APP ? 1 : 0];
      if (entered++ > 0) {
        mState = BOOT_STATE_MENU;
        mShowMenu();
        return;
      }
    }
    if (!mStep()) return;
  }
}

// Returns true only when the state was changed and the next state should run at once. The two show
// states draw their screen and wait for input. Any other state, in practice the menu, just returns
// to menu mode.
bool cBootDialog::mStep() {
  switch (mState) {
    case BOOT_STATE_FIRMWARE_CHECK: return mFirmwareCheck();
    case BOOT_STATE_INSTALL_OFFER: return mInstallOffer();
    case BOOT_STATE_INSTALL_PROMPT: return mInstallPrompt();
    case BOOT_STATE_UPDATE_PROMPT: return mUpdatePrompt();
    case BOOT_STATE_CONFIRM_LINE: return mConfirmLine();
    case BOOT_STATE_RUN_APP: return mRunApplication();
    case BOOT_STATE_SHOW_RESET: mShowConfirmation(BOOT_CONFIRM_RESET); return false;
    case BOOT_STATE_SHOW_ERASE: mShowConfirmation(BOOT_CONFIRM_ERASE); return false;
    default: mMenuMode = true; return false;
  }
}

bool cBootDialog::mFirmwareCheck() {
  mMenuMode = true;
  if (mFirmware[0] == 'z') return false;
  if (mServices->ReadImageHeader(&mImage) != 0) {
    mServices->Display("File is needed to check version information\n\n");
    mState = BOOT_STATE_INSTALL_OFFER;
    return true;
  }
  if (mFirmware[0] * 100 + mFirmware[1] == mImage.major * 100 + mImage.minor) {
    mState = BOOT_STATE_RUN_APP;
    return true;
  }
  mServices->Display("\f\n\n\n");
  mServices->Display(Format("Vexil2 Firmware Version to be Installed: %u.%02u%c\n", mImage.major, mImage.minor,
                            mImage.letter));
  mServices->Display(Format("        Current Vexil2 Firmware Version: %u.%02u%c\n", mFirmware[0], mFirmware[1],
                            mFirmware[2]));
  mServices->Display("\n");
  mServices->Display("Update needed on Vexil2; press '1' to update\n");
  mServices->Display("                        press '0' to ignore\n");
  mServices->Display("\n");
  mLine.clear();
  mState = BOOT_STATE_UPDATE_PROMPT;
  mMenuMode = false;
  return false;
}

bool cBootDialog::mInstallOffer() {
  // exchange returns the old value, so only the first session of the run to get here shows the
  // offer; any later one goes straight to the firmware check.
  if (mShared->offerShown.exchange(true)) {
    mState = BOOT_STATE_FIRMWARE_CHECK;
    return true;
  }
  if (mServices->FindInstallDisc() == 2) {
    mServices->Display("Install disc found in drive  -  [ " + mServices->DiscLabel().substr(0, kLabelMax) +
                       " ]\n\n");
  }
  mServices->Display("Update / Install Orvex : press '1' to install\n");
  mServices->Display("                        press '0' to continue with no install\n\n");
  mLine.clear();
  mMenuMode = false;
  mState = BOOT_STATE_INSTALL_PROMPT;
  return false;
}

// Because HandleRecord runs the machine after every key, a single typed character decides. '1'
// installs. Any other character is thrown away and waits for the next key, except '0', which
// continues without installing.
bool cBootDialog::mInstallPrompt() {
  const char c = mFirstCharacter();
  if (c == '1') {
    const bool goOn = mUpdateMainframeFromPrompt();
    mLine.clear();
    return goOn;
  }
  mLine.clear();
  if (c != '0') return false;
  mServices->Display("Continue without install...\n\n");
  mState = BOOT_STATE_FIRMWARE_CHECK;
  return true;
}

// Always stops the loop. After '1', mUpdateRemoteSoftware sets the next state, and the check waits
// for the remote's new version report. Other characters are dropped.
bool cBootDialog::mUpdatePrompt() {
  const char c = mFirstCharacter();
  if (c == '1') {
    mUpdateRemoteSoftware();
  } else if (c == '0') {
    mServices->Display("Not updating Vexil2 Software\n");
    mMenuMode = true;
    mState = BOOT_STATE_RUN_APP;
  }
  mLine.clear();
  return false;
}

bool cBootDialog::mConfirmLine() {
  // Waits for the '\r' that ends the line. It is removed before the line is logged and compared.
  if (mLine.empty() || mLine.back() != '\r') return false;
  mServices->Display("\n\n");
  mLine.pop_back();
  mLog("\n complete: " + mLine + "\n");
  mRunConfirmation();
  return false;
}

bool cBootDialog::mRunApplication() {
  mMenuMode = true;
  // When the application is missing, the offer follows. If the offer was already shown, the
  // firmware check follows, and the entry count then stops at the menu.
  if (!mServices->FileExists(mServices->Path(BOOT_PATH_APPLICATION), true)) {
    mState = BOOT_STATE_INSTALL_OFFER;
    return true;
  }
  mServices->Display("\f\n\n");
  mDecide(BOOT_DECISION_RUN_APP);
  mState = BOOT_STATE_MENU;
  return false;
}

// Returns true to go on after a failed disc check, which leads to the offer, or after a failed
// install, where the menu state returns to menu mode. On a development system the install is
// skipped and a reboot is decided at once.
bool cBootDialog::mUpdateMainframeFromPrompt() {
  mServices->Display("Updating Orvex Software\n");
  if (!mServices->CheckInstallDisc()) {
    mState = BOOT_STATE_INSTALL_OFFER;
    return true;
  }
  mServices->Display("A restart of the Orvex will be needed when Done...\n\n");
  mState = BOOT_STATE_MENU;
  if (mShared->development || mServices->InstallFromDisc() == 0) {
    mDecide(BOOT_DECISION_REBOOT);
    return false;
  }
  return true;
}

// Leaves the state alone. A failed disc check returns without printing anything here.
void cBootDialog::mUpdateMainframeFromMenu() {
  if (!mServices->CheckInstallDisc()) return;
  mServices->Display("Updating Orvex Software\n");
  mServices->Display("A restart of the Orvex will be needed when Done...\n\n");
  if (mShared->development || mServices->InstallFromDisc() == 0) mDecide(BOOT_DECISION_REBOOT);
}

void cBootDialog::mUpdateRemoteSoftware() {
  mServices->Display("Updating Vexil2 Software\n");
  // A nonzero result returns to the menu. On success the version is requested again and marked
  // unknown, so the firmware check waits for the reply.
  if (mServices->UpdateRemote(CSYS_DOWNLOAD_SOFTWARE, BOOT_PATH_REMOTE_SOFTWARE) != 0) {
    mMenuMode = true;
    mState = BOOT_STATE_MENU;
    return;
  }
  mServices->SendSystemMessage(CSYS_REQUEST_FIRMWARE_VERSION, 0, nullptr);
  mFirmware[0] = 'z';
  mServices->Display("\f");
  mState = BOOT_STATE_FIRMWARE_CHECK;
}

void cBootDialog::mMenuSelection(u8 button) {
  bool known = false;
  // Unlisted buttons return before the menu is redrawn. A listed one redraws it first, so its
  // messages appear under the menu.
  for (const MenuItem& item : kMenu) known = known || item.button == button;
  if (!known) return;
  mShowMenu();
  switch (button) {
    // Only sets the state; mRunStateMachine picks it up after HandleRecord returns.
    case 8: mState = BOOT_STATE_FIRMWARE_CHECK; break;
    case 9: mUpdateMainframeFromMenu(); break;
    case 10:
      mServices->Display("Updating Vexil2 Boot ROM\n");
      mServices->Display("Vexil2 will restart when Done...\n\n");
      mServices->UpdateRemote(CSYS_DOWNLOAD_BOOT_ROM, BOOT_PATH_BOOT_ROM);
      break;
    case 16:
      mServices->Display("Updating Vexil2 Software\n");
      mServices->UpdateRemote(CSYS_DOWNLOAD_SOFTWARE, BOOT_PATH_REMOTE_SOFTWARE);
      break;
    case 17:
      mServices->Display("Running Orvex diagnostics...\n\n");
      mDecide(BOOT_DECISION_RUN_DIAGNOSTICS);
      break;
    case 18: mState = BOOT_STATE_SHOW_RESET; break;
    case 24: mState = BOOT_STATE_SHOW_ERASE; break;
    case 25: mServices->CopyLogToFloppy(); break;
  }
}

void cBootDialog::mLineKey(u8 button, u8 scanCode) {
  if (button == kEraseButton) {
    mErase();
    return;
  }
  if (button == kKeyboardButton) {
    const int key = LineKeyFromScanCode(scanCode, mKeyboard.Translate(scanCode));
    if (key == LINE_KEY_ERASE) {
      mErase();
    } else if (key != LINE_KEY_NONE) {
      mType(static_cast<char>(key));
    }
    return;
  }
  if (const char c = ButtonCharacter(button)) mType(c);
}

void cBootDialog::mType(char c) {
  // Allows up to BOOT_LINE_MAX characters, then only '\r'. At 64 characters a '1' is dropped but
  // '\r' is kept, so a line holds at most 65 bytes.
  if (mLine.size() > BOOT_LINE_MAX || (mLine.size() == BOOT_LINE_MAX && c != '\r')) return;
  mLine += c;
  // Echo happens only on a confirmation line: "\b" overwrites the '_' cursor with the character,
  // then a new '_' is drawn.
  if (mState == BOOT_STATE_CONFIRM_LINE && c != '\r') mServices->Display(std::string("\b") + c + "_");
}

void cBootDialog::mErase() {
  if (mLine.empty()) return;
  mLine.pop_back();
  // Steps back over the cursor, blanks it, steps back over the last character and draws the cursor
  // there.
  if (mState == BOOT_STATE_CONFIRM_LINE) mServices->Display("\b \b\b_");
}

void cBootDialog::mShowMenu() {
  mMenuMode = true;
  mServices->Display("\f\n");
  std::string header = "  Orvex Boot Menu   -   Version: ";
  REMOTE_IMAGE_HEADER image;
  // A nonzero result from ReadImageHeader shows "(invalid)" instead of a version.
  header += mServices->ReadImageHeader(&image) == 0
                ? Format("%u.%02u%c", image.major, image.minor, image.letter)
                : std::string("(invalid)");
  u32 megahertz = 0;
  if (OsSettingsGetNumber(MACHINE_PROCESSOR_KEY, "~MHz", &megahertz)) header += Format("  Speed: %d MHz", megahertz, 0, 0);
  if (OsSettingsKeyExists(MACHINE_SYSTEM_KEY)) {
    std::string bios;
    header += OsSettingsGetString(MACHINE_SYSTEM_KEY, "SystemBiosDate", &bios) ? "  BIOS: " + bios.substr(0, kBiosDateMax) + "\n"
                                                                       : std::string("NO BIOS VERSION\n");
  }
  mServices->Display(header);
  mServices->Display("\n");
  mServices->Display("\n");
  for (const MenuItem& item : kMenu) mServices->Display(item.text);
  mServices->Display("\n");
  if (mServices->FindInstallDisc() == 2) {
    mServices->Display("Install disc found in drive  -  [ " + mServices->DiscLabel().substr(0, kLabelMax) + " ]\n");
    mServices->Display("\n");
  }
}

void cBootDialog::mShowConfirmation(u32 kind) {
  mServices->Display(std::string("\f\r") + kBar);
  mServices->Display(kBar);
  mServices->Display(kind == BOOT_CONFIRM_RESET
                         ? "<<<<                Restore Factory Default Settings               >>>>\n"
                         : "<<<<    Restore Factory Default Settings and Delete User Items     >>>>\n");
  mServices->Display(kBar);
  mServices->Display(kBar);
  mServices->Display("Press 1 <ENTER> to execute.\n");
  mServices->Display("Press 0 <ENTER> to return to main menu without changes.\n");
  mServices->Display(">");
  mLine.clear();
  // Leaves menu mode so the following buttons and keys go to the input line.
  mMenuMode = false;
  mConfirmKind = kind;
  mState = BOOT_STATE_CONFIRM_LINE;
}

void cBootDialog::mRunConfirmation() {
  const bool reset = mConfirmKind == BOOT_CONFIRM_RESET;
  // Only the exact line "1" acts. "0", "11" or an empty line all count as no change.
  if (mLine == "1") {
    mServices->Display(reset ? "\nRestoring Factory Default Settings...\n" : "\nRestoring User Objects...\n");
    if (reset) {
      mServices->RestoreFactoryDefaults();
    } else {
      mServices->EraseUserItems();
    }
  } else {
    mServices->Display(reset ? "\nNo change to Factory Default Settings...\n" : "\nNo change to User Objects...\n");
  }
  // Holds the result on screen for kConfirmationPauseMs before the menu's form feed clears it.
  OsSleep(kConfirmationPauseMs);
  mMenuMode = true;
  mState = BOOT_STATE_MENU;
  mShowMenu();
}

}  // namespace boot
