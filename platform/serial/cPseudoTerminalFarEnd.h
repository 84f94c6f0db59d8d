#pragma once
// The far end of a pseudo-terminal pair made here, and whether anyone else still has it open.
//
// The maker holds the far end itself while nobody else is known to have it: the master then
// never reports a hang-up with nobody attached (a reader would have to poll it), and exclusive
// mode that an opener left on when it died can be switched off again (an unprivileged process
// cannot open a terminal in exclusive mode, not even its own pair's far end). But while the
// far end is held, the master cannot tell when the other openers have gone. So the kernel's
// open and close events on the device (inotify) say when to let go: at a close the far end is
// let go, and the master hangs up exactly when the last other opener has closed it, however
// many descriptors it held and however it ended; the far end is then held again. The events
// are never counted: the kernel merges equal events that follow each other unread, and a
// close is reported before the closer's descriptor is released, so neither how many openers
// there are nor whether one has gone can be read from them.
//
// An opener that comes while the far end is let go, right after a close, can clear the
// hang-up before it is seen; such an opener, once it has spoken, stands for the departure of
// the one before it.
//
// One thread (the port's reader) uses it after Open.
#include "platform/os/Types.h"

class cPseudoTerminalFarEnd {
public:
  cPseudoTerminalFarEnd() = default;
  ~cPseudoTerminalFarEnd() { Close(); }
  cPseudoTerminalFarEnd(const cPseudoTerminalFarEnd&) = delete;
  cPseudoTerminalFarEnd& operator=(const cPseudoTerminalFarEnd&) = delete;

  // Holds the far end of master's pair (slavePath), sets up its line and watches it; false
  // when it cannot.
  bool Open(int master, const char* slavePath);
  void Close();

  // The descriptor that turns readable when open or close events wait (-1 when closed).
  int EventDescriptor() const { return mEvents; }
  // Whether the master is worth polling: not while the far end is let go, nobody has it and
  // it cannot be held again (its hang-up would wake every poll at once).
  bool WatchesMaster() const { return !mStuck; }
  // Takes the waiting open and close events: lets go of the far end at a close.
  void TakeEvents();
  // Bytes came from the far end.
  void NoteBytes();
  // An opener that came after a close has spoken: Left tells the departure before it, once
  // every byte has been read, without waiting for the master.
  bool Replaced() const { return mHeld < 0 && mArrived && mSpoke; }
  // The departure of the far end's openers, from the master's poll events once every byte
  // they wrote has been read: true (once) when the last of them has gone. What they left
  // unread on a far end that nobody has is dropped, and the far end is held again.
  bool Left(short masterEvents);
  // Drops what was written to the far end and not read there yet (all of it while the far
  // end is held; only what is still on its way while it is let go).
  void DropUnread();

private:
  void mTake(u32 mask);
  void mLetGo();
  bool mHold();
  void mDropEvents();

  int mMaster = -1;
  int mHeld = -1;    // our own descriptor of the far end; -1 while let go
  int mEvents = -1;  // inotify: open and close events of the far end
  u32 mOwnCloses = 0;  // events of our own letting go and holding still to come
  u32 mOwnOpens = 0;
  bool mArrived = false;  // let go: an opener came since the last close
  bool mSpoke = false;    // ...and bytes came since
  bool mStuck = false;    // let go, nobody has it, and it cannot be held again
};
