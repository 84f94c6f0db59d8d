#include "remote/link/cLinkMonitor.h"

#include "foundation/CorvathLog.h"
#include "remote/link/iLinkHost.h"

cLinkMonitor::cLinkMonitor(PELLORANID link, cLinkSender* sender, iLinkHost* host, u32 periodMs)
    : mLink(link),
      mPeriodMs(periodMs),
      mWakeEvent(CreateCorvathEvent()),
      mHost(host),
      mSystemSender(sender),
      mBacklightSender(sender) {}

cLinkMonitor::~cLinkMonitor() {
  Stop();
  DeleteCorvathEvent(mWakeEvent);
}

int cLinkMonitor::Start() {
  if (mRunning.load() != 0) return -1;
  mRunning = 1;
  mDropped = 0;
  ResetCorvathEvent(mWakeEvent);
  void* started = CreateCorvathEvent();
  const bool launched = mWatchdog.LaunchCorvathThread(mWatchdogThread, this, CORVATH_PRIORITY_NORMAL,
                                                      started, "Link Watchdog Thread");
  if (launched) WaitForCorvathEvent(started, 10000);
  DeleteCorvathEvent(started);
  if (!launched) {
    mRunning = 0;
    return -1;
  }
  return 0;
}

// The watchdog may be inside the link-up sequence, which the bridge's display thread runs
// while the watchdog waits; the wait ends once that sequence is done.
int cLinkMonitor::Stop() {
  mRunning = 0;
  SetCorvathEvent(mWakeEvent);
  WaitForCorvathThreadEnd(&mWatchdog, CORVATH_INFINITE);
  return 0;
}

void cLinkMonitor::mWatchdogThread(void* argument) {
  auto* self = static_cast<cLinkMonitor*>(argument);
  while (self->mRunning.load() != 0) {
    const bool woken = WaitForCorvathEvent(self->mWakeEvent, self->mPeriodMs);
    if (self->mRunning.load() == 0) break;
    if (self->mDropped.exchange(0) != 0) {
      self->LineDropped();
    } else if (!woken) {
      self->WatchdogPeriod();
    }
  }
}

void cLinkMonitor::NoteLineDropped() {
  mDropped = 1;
  SetCorvathEvent(mWakeEvent);
}

void cLinkMonitor::LineDropped() {
  if (mLinkUp.load() != 0) {
    mSetLinkDown();
    return;
  }
  mKeepAlive = 0;
  mHeard = 0;
}

// A remote that restarted while its link was up (switched off and on, or back on the line
// within a period) keeps being heard, so silence never takes the old link down: its
// announcement does, and the handshake then runs as at first contact.
void cLinkMonitor::WatchdogPeriod() {
  if (mRestarted.exchange(0) != 0 && mLinkUp.load() != 0) {
    mSetLinkDown();
    return;
  }
  if (mHeard.exchange(0) != 0) {
    if (mLinkUp.load() == 0) mSetLinkUp();
    if (mIdleCount.load() == LINK_BACKLIGHT_IDLE_PERIODS) SetBacklight(false);
    ++mIdleCount;
  } else if (mLinkUp.load() != 0) {
    mSetLinkDown();
  }
}

void cLinkMonitor::mSetLinkUp() {
  mHost->SetLinkState(1);
  mLinkUp = 1;
  SetBacklight(true);
}

// The remote dims itself when it loses the link, so the backlight counts as off and the
// next link-up sends "on" again. What was heard while the link-down sequence ran belongs
// to the old link: the sequence has cleared the keep-alive flag, and only what comes after
// it counts towards the next link-up.
void cLinkMonitor::mSetLinkDown() {
  mHost->SetLinkState(0);
  mLinkUp = 0;
  mBacklightOn = 0;
  mHeard = 0;
}

void cLinkMonitor::NoteRecord() {
  if (mHost->IsPanelReady()) mHeard = 1;
}

bool cLinkMonitor::NoteUserActivity() {
  mIdleCount = 0;
  if (mBacklightOn.load() != 0) return false;
  SetBacklight(true);
  return true;
}

void cLinkMonitor::SendKeepAlive() {
  if (IsKeepAliveSet()) mSystemSender.KeepAlive();
}

void cLinkMonitor::SetBacklight(bool on) {
  if ((mBacklightOn.load() != 0) == on) return;
  mBacklightOn = on ? 1 : 0;
  u32 hours, minutes, seconds;
  GetCorvathUptime(&hours, &minutes, &seconds);
  DebugLogText("Setting Vexil backlight to %s at uptime %d:%02d:%02d\n", on ? "On" : "Off",
               static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds));
  if (on) mIdleCount = 0;
  mBacklightSender.Send(on);
}
