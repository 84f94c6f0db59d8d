#pragma once
// The bridge's queue of notifications, oldest first. Any thread appends; only the display
// thread looks at the oldest message and removes it. The lock is held only for those list
// operations, never while a message is handled.
#include "foundation/CorvathList.h"
#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"

#include <atomic>

class cSignalList {
 public:
  cSignalList() = default;
  // Deletes every message still queued.
  ~cSignalList();
  cSignalList(const cSignalList&) = delete;
  cSignalList& operator=(const cSignalList&) = delete;

  // Appends the message; prepare(message) runs first under the same lock. ERRVAL_OK when
  // queued. When the list refuses it because it has grown too long, the message is
  // deleted, the refusal logged and ERRVAL_LIST_FULL answered (ERRVAL_SYNC_OBJECT when the
  // lock failed); the caller must then not touch the message again.
  template <class F>
  ERRVAL Append(cAsyncMsg* message, F&& prepare);
  ERRVAL Append(cAsyncMsg* message) {
    return Append(message, [](cAsyncMsg*) {});
  }

  // The oldest message, or null; it stays queued. An empty list is seen without the lock
  // (the display thread asks every tick).
  cAsyncMsg* Oldest();
  // Unlinks a queued message and takes its completion event off it; the caller then owns
  // the message and sets the event (when not null) once it is done with it.
  void* Take(cAsyncMsg* message);
  // Releases every poster that still waits: each completion event is taken off its
  // message and set. The messages stay queued.
  void ReleaseWaiters();
  u32 Count();

  // Runs fn() under the list's lock.
  template <class F>
  void Locked(F&& fn);

 private:
  cProtectedList mList;
  std::atomic<u32> mQueued{0};  // the list's count, written under the lock
};

template <class F>
void cSignalList::Locked(F&& fn) {
  if (mList.ListGrab(CORVATH_INFINITE) != 0) return;
  fn();
  mList.ListRelease();
}

template <class F>
ERRVAL cSignalList::Append(cAsyncMsg* message, F&& prepare) {
  ERRVAL result = ERRVAL_SYNC_OBJECT;  // stays so when the lock cannot be taken
  const ASYNC_MSG_TYPE type = message->Type();
  Locked([&] {
    prepare(message);
    const u32 before = mList.GetCount();
    mList.ListInsertLast(message);  // past its limit the list deletes the message
    result = mList.GetCount() == before ? ERRVAL_LIST_FULL : ERRVAL_OK;
    mQueued.store(mList.GetCount());
  });
  if (result == ERRVAL_SYNC_OBJECT) delete message;
  if (result != ERRVAL_OK)
    ErrorMessage(result, "Remote notification %u not queued", static_cast<u32>(type));
  return result;
}
