#pragma once
// What every page and mode is built with: the link sender of its bridge, the panel model,
// the shared joystick display and the host of the status line and the message box.
class cLinkSender;
class cPanelModel;
class cJoystickDisplay;
class iScreenHost;

struct REMOTE_UI_CONTEXT {
  cLinkSender* sender = nullptr;
  cPanelModel* panel = nullptr;
  cJoystickDisplay* joystick = nullptr;
  iScreenHost* host = nullptr;
};
