#pragma once
// The joystick display's element: it shows the X and Y parameters of the page that attached
// them (names, value texts, positions on a 0 to 74 scale), follows the stick, and while the
// user has locked it (key 178) sets both parameters from the stick. The records are the
// page's attachment records, read only through the record helpers.
//
// While a message box is shown the display is frozen: it sends nothing and keeps its lock
// state, LED 3 and parameters; the initialisation at the box's close (1036) lifts the freeze
// and redraws what the box covered.
#include "DRAV/interface/ParameterAttachmentStructure.h"
#include "remote/widgets/cJoystickWidget.h"
#include "remote/widgets/cLedControl.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/iFramePart.h"

enum JOYSTICK_LOCK_STATE : u32 {
  JOYSTICK_LOCK_RESET = 0,
  JOYSTICK_UNLOCKED = 1,
  JOYSTICK_LOCKED = 2,
  JOYSTICK_LOCK_NONE = 3,
};

constexpr u32 JOYSTICK_TRAVEL = 230;  // stick positions 0 to 230
constexpr u32 JOYSTICK_SCALE = 74;    // display positions 0 to 74
constexpr u8 JOYSTICK_CENTRE = 37;

class cJoystickElement : public cJoystickWidget,
                         public iFramePart,
                         public iJoystickDisplayControl {
 public:
  cJoystickElement(cLinkSender* sender, cPanelModel& panel, u8 id = OBJECT_JOYSTICK_DISPLAY);

  // Resets the caches and the element's state and creates the object.
  void Create() override;
  void CreatePart() override { Create(); }
  void OnFrameSignal(const cAsyncMsg&) override {}

  // Either record may be null.
  void Attach(const char* title, ParameterAttachmentStructure* x, ParameterAttachmentStructure* y);
  void Refresh();
  // No parameter for the stick: unlocked, axis state 3 and the lock mark off (draw 0 keeps
  // them for the next redraw).
  void ClearLockState(u32 draw);
  // The joystick-lock key: locks or unlocks unless no parameter can follow the stick.
  void ToggleLock();
  u32 OnJoystick(const LINK_RECEIVED_RECORD& record) override;
  // Display thread: redraws what the core changed; a change not made through the records
  // unlocks.
  void Poll();

  // The message box's freeze, and the initialisation (1036) that lifts it and redraws.
  void LockJoystickDisplay() override { mFrozen = true; }
  void InitJoystickDisplay() override;

  bool IsLocked() const { return mLocked; }
  u32 LockState() const { return mLockState; }
  u16 AxisState() const { return mAxisState; }

 private:
  void mSetAxisState(u32 draw);
  void mSetLockState(u32 draw, u32 requested);
  void mApplyStick(u8 x, u8 y);
  bool mHasAlgorithm();

  cPanelModel& mPanel;
  cLedControl mLeds;
  bool mFrozen = false;
  bool mLocked = false;
  u32 mLockState = JOYSTICK_LOCK_RESET;
  u16 mAxisState = JOYSTICK_NOT_ASSIGNED;
  u8 mStickX = JOYSTICK_TRAVEL / 2;
  u8 mStickY = JOYSTICK_TRAVEL / 2;
  ParameterAttachmentStructure* mX = nullptr;
  ParameterAttachmentStructure* mY = nullptr;
  char mTitle[JOYSTICK_TEXT_MAX + 1] = {};
};

// The joystick display of the screen frame (object 13), which the screen root owns and hands
// to every mode and page.
class cJoystickDisplay : public cJoystickElement {
 public:
  cJoystickDisplay(cLinkSender* sender, cPanelModel& panel)
      : cJoystickElement(sender, panel, OBJECT_JOYSTICK_DISPLAY) {}
};
