#pragma once
// What the bridge drives of the remote's user interface: the panel model and the screen
// root, seen as one object. The bridge runs the link-up and link-down sequences itself and
// calls these steps in order; everything else reaches the screens through the dispatch,
// tick and poll calls of its threads.
#include "platform/os/Types.h"
#include "remote/link/LinkRecords.h"

#include <functional>
#include <memory>

class cAsyncMsg;
class cLinkMonitor;
class cLinkSender;
class cRemoteBridge;
struct _fennconfig_;

class iRemoteScreens {
 public:
  virtual ~iRemoteScreens() = default;

  // The panel model's ready flag: set once a link-up has completed, cleared at link-down.
  // While it is clear, records other than system messages are dropped and the meter and
  // timecode polls do nothing.
  virtual bool IsReady() const = 0;
  virtual void SetReady(bool ready) = 0;
  // The remote's firmware version as it last reported it.
  virtual void StoreFirmwareVersion(u8 major, u8 minor, u8 letter) = 0;

  // ---- link-up, in this order (display thread) ----
  // Clears the panel state of the previous link.
  virtual void ResetState() = 0;
  // Shows a start-up failure or the firmware notice in the notice box; it stays on the
  // remote's screen until the link goes down.
  virtual void ShowNotice(const char* text) = 0;
  // The panel model's own objects on the remote; 0, or -1 when one cannot be made.
  virtual int CreatePanelObjects() = 0;
  // The screen root's objects and the five modes, entering Program mode; 0 or -1.
  virtual int CreateScreens() = 0;
  // Selects machine 0 without waiting.
  virtual void SelectFirstMachine() = 0;
  // ---- link-down (display thread): leaves the current mode ----
  virtual void LeaveScreens() = 0;

  // A record from the remote other than a system message (command thread).
  virtual void DispatchRecord(const LINK_RECEIVED_RECORD& record) = 0;
  // Every queued notification, after the bridge's own handling (display thread).
  virtual void DispatchSignal(const cAsyncMsg& message) = 0;
  // The current mode's refresh (display thread), every display tick while the screen is
  // busy (see cRemoteBridge::mDisplayLoop).
  virtual void Tick() = 0;
  // Meters every 80 ms and the running timecode every 160 ms (meter thread); -1 while not
  // ready.
  virtual int PollMeters() = 0;
  virtual int ShowTimecode() = 0;
};

// What the screens are built from; they live as long as the bridge.
struct REMOTE_SCREENS_CONTEXT {
  cRemoteBridge* bridge;
  cLinkSender* sender;
  cLinkMonitor* monitor;
  const _fennconfig_* cardConfiguration;
  ERRVAL startupError;
  int hardwareOk;
};

using REMOTE_SCREENS_FACTORY =
    std::function<std::unique_ptr<iRemoteScreens>(const REMOTE_SCREENS_CONTEXT& context)>;

// The screens a bridge gets unless it is given a factory.
std::unique_ptr<iRemoteScreens> MakeRemoteScreens(const REMOTE_SCREENS_CONTEXT& context);
