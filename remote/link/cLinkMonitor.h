#pragma once
// Decides whether the remote is there: a 3-second watchdog sets the link up after a period
// in which the remote was heard and down after a whole period of silence, after the remote
// announced a restart while its link was up, or at once when the line hung up. It also keeps
// the keep-alive flag, sends the keep-alive and switches the backlight off after an hour
// without use.
#include "foundation/CorvathThread.h"
#include "remote/link/PelloranId.h"
#include "remote/link/cBacklightSender.h"
#include "remote/link/cSystemSender.h"

#include <atomic>

class iLinkHost;

constexpr u32 LINK_WATCHDOG_PERIOD_MS = 3000;
// One hour of watchdog periods without user activity.
constexpr u32 LINK_BACKLIGHT_IDLE_PERIODS = 1200;

class cLinkMonitor {
public:
  // periodMs: the watchdog period (tests shorten it).
  cLinkMonitor(PELLORANID link, cLinkSender* sender, iLinkHost* host,
               u32 periodMs = LINK_WATCHDOG_PERIOD_MS);
  ~cLinkMonitor();
  cLinkMonitor(const cLinkMonitor&) = delete;
  cLinkMonitor& operator=(const cLinkMonitor&) = delete;

  // Starts the watchdog thread; -1 when it cannot be started.
  int Start();
  // Ends the watchdog and waits for it; 0.
  int Stop();

  // A record arrived: heard, but only once the panel is ready.
  void NoteRecord();
  // The remote said its application runs while the keep-alive flag is set: heard.
  void NoteHeard() { mHeard = 1; }
  // The remote said it restarted (its boot firmware or its application): whatever the link
  // showed on it is gone. A link that still counts as up is taken down at the next period,
  // so that the remote links up anew as at first contact.
  void NoteRestart() { mRestarted = 1; }
  // The line hung up (the remote left it): wakes the watchdog, which runs LineDropped at once.
  // Any thread; never waits.
  void NoteLineDropped();
  // A key, fader, joystick or keyboard record: restarts the idle count. True when the
  // backlight was off and has been switched on; the caller then drops the record.
  bool NoteUserActivity();
  // Sends the keep-alive while the keep-alive flag is set (the display thread calls it
  // every 240 ms).
  void SendKeepAlive();
  void SetBacklight(bool on);

  void SetKeepAliveFlag(bool set) { mKeepAlive = set ? 1 : 0; }
  bool IsKeepAliveSet() const { return mKeepAlive.load() != 0; }
  bool IsLinkUp() const { return mLinkUp.load() != 0; }
  bool IsBacklightOn() const { return mBacklightOn.load() != 0; }

  // One watchdog period's decision; the watchdog thread runs it every 3 s.
  void WatchdogPeriod();
  // The watchdog's decision on a hung-up line: a link that is up goes down as after a silent
  // period; on one that is not, the handshake so far (keep-alive flag, heard) is forgotten.
  void LineDropped();

  cSystemSender& SystemSender() { return mSystemSender; }
  PELLORANID LinkNumber() const { return mLink; }

private:
  static void mWatchdogThread(void* monitor);
  void mSetLinkUp();
  void mSetLinkDown();

  PELLORANID mLink;
  u32 mPeriodMs;
  std::atomic<u32> mHeard{0};
  cCorvathThreadBlock mWatchdog;
  void* mWakeEvent;  // Stop and a hung-up line end the watchdog's wait
  std::atomic<u32> mRunning{0};
  std::atomic<u32> mLinkUp{0};
  iLinkHost* mHost;
  cSystemSender mSystemSender;
  cBacklightSender mBacklightSender;
  std::atomic<u32> mIdleCount{0};
  std::atomic<u32> mBacklightOn{1};
  std::atomic<u32> mKeepAlive{0};
  std::atomic<u32> mRestarted{0};  // a restart was announced since the last period
  std::atomic<u32> mDropped{0};    // the line hung up since the watchdog last looked
};
