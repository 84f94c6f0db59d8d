#pragma once
// Object type 20: the joystick display of the screen frame, with the captions and values of
// the two axes, the parameters' positions, the stick's position and the lock mark. Every
// command but the redraw is cached. The axis state starts as "no parameter assigned" (3);
// the positions and the lock mark start with nothing sent.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

enum JOYSTICK_AXIS_STATE : u16 {
  JOYSTICK_BOTH_AXES = 0,
  JOYSTICK_X_AXIS_ONLY = 1,
  JOYSTICK_CANNOT_FOLLOW = 2,
  JOYSTICK_NOT_ASSIGNED = 3,
};

constexpr u32 JOYSTICK_TEXT_MAX = 32;

class cJoystickWidget : public cObjectProxy {
 public:
  cJoystickWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_JOYSTICK, id, owner, index) {}

  void ResetCaches() override;
  ERRVAL SetTitle(u32 draw, const char* text);
  ERRVAL SetXName(u32 draw, const char* text);
  ERRVAL SetYName(u32 draw, const char* text);
  ERRVAL SetAxisState(u32 draw, u16 state);
  ERRVAL SetXValueText(u32 draw, const char* text);
  ERRVAL SetYValueText(u32 draw, const char* text);
  ERRVAL Redraw();
  // x and y on the 0 to 74 scale of the parameters' ranges.
  ERRVAL SetValues(u32 draw, u8 x, u8 y);
  ERRVAL SetStick(u32 draw, u8 x, u8 y);
  ERRVAL SetLocked(u32 draw, bool locked);

 private:
  cTextCache<JOYSTICK_TEXT_MAX> mTitle, mXName, mYName, mXValue, mYValue;
  cValueCache<u16> mAxisState{JOYSTICK_NOT_ASSIGNED};
  cValueCache<u16> mValues, mStick, mLocked;
};
