#include "platform/serial/cPseudoTerminalFarEnd.h"

#include "platform/serial/SerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Our own hold is read-only, so that its close (IN_CLOSE_NOWRITE) is never merged with the
// close of an opener that can write, as every remote's can.
constexpr int kHoldFlags = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

}  // namespace

bool cPseudoTerminalFarEnd::Open(int master, const char* slavePath) {
  mMaster = master;
  mHeld = open(slavePath, kHoldFlags);
  mEvents = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Watched once our own hold is open, so that only other openers are seen.
  if (mHeld < 0 || !ConfigureSerialLine(mHeld, true, 0) || mEvents < 0 ||
      inotify_add_watch(mEvents, slavePath, IN_OPEN | IN_CLOSE) < 0) {
    Close();
    return false;
  }
  return true;
}

void cPseudoTerminalFarEnd::Close() {
  if (mHeld >= 0) close(mHeld);
  if (mEvents >= 0) close(mEvents);
  mMaster = mHeld = mEvents = -1;
  mOwnCloses = mOwnOpens = 0;
  mArrived = mSpoke = mStuck = false;
}

void cPseudoTerminalFarEnd::TakeEvents() {
  alignas(inotify_event) char events[4096];
  ssize_t length;
  while ((length = read(mEvents, events, sizeof events)) > 0) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      mTake(event->mask);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// Lost events (an overflowing queue) count as a close: the far end is let go, and the master
// then tells whether anyone is left.
void cPseudoTerminalFarEnd::mTake(u32 mask) {
  const bool opened = (mask & IN_OPEN) != 0;
  if (opened && mOwnOpens > 0) {
    --mOwnOpens;
    return;
  }
  if ((mask & IN_CLOSE_NOWRITE) != 0 && mOwnCloses > 0) {
    --mOwnCloses;
    return;
  }
  if ((mask & IN_Q_OVERFLOW) != 0) mOwnOpens = mOwnCloses = 0;
  if (mStuck) {
    // Someone came: the master tells about them again, and the far end is held again where
    // its exclusive mode allows.
    mStuck = false;
    mHold();
  }
  if (opened) {
    if (mHeld < 0) {
      mArrived = true;
      mSpoke = false;
    }
    return;
  }
  if (mHeld >= 0) {
    mLetGo();
  } else {
    mArrived = false;
  }
}

void cPseudoTerminalFarEnd::NoteBytes() {
  if (mHeld < 0 && mArrived) mSpoke = true;
}

bool cPseudoTerminalFarEnd::Left(short masterEvents) {
  if (mHeld >= 0) return false;
  if ((masterEvents & POLLHUP) != 0) {
    // Nobody has the far end open. Their input has all been read (bytes come first); what was
    // written to them and not read is dropped, so that the next opener starts clean. The
    // events still waiting are those of openers that have gone, and our own.
    mDropEvents();
    mArrived = mSpoke = false;
    mStuck = !mHold();
    DropUnread();
    return true;
  }
  if (!Replaced()) return false;
  // An opener that came after a close has spoken: the one before it has gone. Held again
  // unless the new opener keeps the far end exclusive; its hang-up then tells its departure.
  mArrived = mSpoke = false;
  mHold();
  return true;
}

// Bytes on their way sit in the master's output; bytes that arrived, in the far end's input.
void cPseudoTerminalFarEnd::DropUnread() {
  tcflush(mMaster, TCOFLUSH);
  if (mHeld >= 0) tcflush(mHeld, TCIFLUSH);
}

// Exclusive mode is switched off first: while it is on, no unprivileged process can open the
// far end, so it could not be held again once the last opener has gone.
void cPseudoTerminalFarEnd::mLetGo() {
  ioctl(mHeld, TIOCNXCL);
  close(mHeld);
  mHeld = -1;
  ++mOwnCloses;
  mArrived = mSpoke = false;
}

bool cPseudoTerminalFarEnd::mHold() {
  if (mHeld >= 0) return true;
  mHeld = ioctl(mMaster, TIOCGPTPEER, kHoldFlags);
  if (mHeld < 0) return false;
  ++mOwnOpens;
  return true;
}

void cPseudoTerminalFarEnd::mDropEvents() {
  alignas(inotify_event) char events[4096];
  while (read(mEvents, events, sizeof events) > 0) {
  }
  mOwnCloses = mOwnOpens = 0;
}
