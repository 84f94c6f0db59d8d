#pragma once
// What every page and mode is built with: the link sender of its bridge, the panel model,
// the shared joystick display, the host of the status line and the message box, and the
// V-Page.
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
};
