#pragma once
// A boot session's dialogue with its remote: the answers to the remote's system messages,
// the state machine (firmware check, install offer, prompts, confirmations, hand-over),
// the boot menu and the input line typed with the remote's buttons or a PC keyboard on it.
// It works through its services only, so it runs without a port.
#include "boot/ScanCodes.h"
#include "boot/cBootServices.h"
#include "boot/iBootServices.h"

#include <atomic>
#include <string>

namespace boot {

// What both sessions of the program share.
struct BOOT_CONSOLE_SHARED {
  std::atomic<bool> offerShown{false};  // the install offer is shown once per run
  bool development = false;             // C:\Devel.txt was there at start
};

enum BOOT_STATE : u32 {
  BOOT_STATE_MENU = 0,
  BOOT_STATE_FIRMWARE_CHECK = 1,
  BOOT_STATE_INSTALL_OFFER = 2,
  BOOT_STATE_INSTALL_PROMPT = 3,
  BOOT_STATE_UPDATE_PROMPT = 4,
  BOOT_STATE_CONFIRM_LINE = 5,
  BOOT_STATE_RUN_APP = 6,
  BOOT_STATE_SHOW_RESET = 11,
  BOOT_STATE_SHOW_ERASE = 12,
};

constexpr u32 BOOT_LINE_MAX = 64;
constexpr u32 BOOT_CONFIRM_RESET = 4;
constexpr u32 BOOT_CONFIRM_ERASE = 5;

class cBootDialog {
public:
  // decisionEvent is set for every decision but "alive".
  cBootDialog(iBootServices* services, BOOT_CONSOLE_SHARED* shared, void* decisionEvent);

  // Handles one received record (system messages only), then runs the state machine.
  void HandleRecord(const u8* record, u32 length);

  u32 State() const { return mState; }
  bool MenuMode() const { return mMenuMode; }
  const std::string& Line() const { return mLine; }

private:
  void mHandleSystemMessage(u8 id, const u8* data, u32 dataLength);
  void mRunStateMachine();
  bool mStep();
  bool mFirmwareCheck();
  bool mInstallOffer();
  bool mInstallPrompt();
  bool mUpdatePrompt();
  bool mConfirmLine();
  bool mRunApplication();
  bool mUpdateMainframeFromPrompt();
  void mUpdateMainframeFromMenu();
  void mUpdateRemoteSoftware();
  void mMenuSelection(u8 button);
  void mLineKey(u8 button, u8 scanCode);
  void mType(char c);
  void mErase();
  void mShowMenu();
  void mShowConfirmation(u32 kind);
  void mRunConfirmation();
  void mDecide(u32 decision);
  void mLog(const std::string& line) { mServices->LogLine(line); }
  void mSend(u16 id, const char* name);
  char mFirstCharacter() const { return mLine.empty() ? '\0' : mLine[0]; }

  iBootServices* mServices;
  BOOT_CONSOLE_SHARED* mShared;
  void* mDecisionEvent;
  bool mMenuMode = true;
  u32 mState = BOOT_STATE_MENU;
  std::string mLine;
  u8 mFirmware[4] = {'z', 0, 0, 0};  // major, minor, letter, build; major 'z': none reported
  REMOTE_IMAGE_HEADER mImage;
  u32 mConfirmKind = BOOT_CONFIRM_RESET;
  cScanCodeTranslator mKeyboard;
  u32 mEntered[2] = {};  // times states 1 and 6 were entered in this pass
};

}  // namespace boot
