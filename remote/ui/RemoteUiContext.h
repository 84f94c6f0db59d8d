#pragma once
// What every page and mode is built with: the link sender of its bridge, the panel model,
// the shared joystick display, the host of the status line and the message box, the
// V-Page and the DSP-card count of the bridge's card configuration.
#include "platform/os/Types.h"

class cLinkSender;
class cPanelModel;
class cJoystickDisplay;
class iScreenHost;
class cVPage;

struct REMOTE_UI_CONTEXT {
  cLinkSender* sender = nullptr;
  cPanelModel* panel = nullptr;
  cJoystickDisplay* joystick = nullptr;
  iScreenHost* host = nullptr;
  cVPage* vpage = nullptr;  // the V-Page the four V-Page modes share
  // The unit count of the DSP-card configuration handed to the bridge (0 without one).
  u32 cardUnitCount = 0;
};
