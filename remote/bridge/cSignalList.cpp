/*
 * Each list operation runs under the list's lock, and after every change the list's count is
 * copied into mQueued so that Oldest and Count can read it without locking.
 */
#include "remote/bridge/cSignalList.h"

cSignalList::~cSignalList() {
  Locked([this] { mList.ListDeleteList(); });
}

cAsyncMsg* cSignalList::Oldest() {
  // A message appended at this moment may not be counted yet; it is found on a later tick.
  if (mQueued.load() == 0) return nullptr;
  cAsyncMsg* oldest = nullptr;
  Locked([&] { oldest = static_cast<cAsyncMsg*>(mList.ListFirst()); });
  return oldest;
}

void* cSignalList::Take(cAsyncMsg* message) {
  void* completion = nullptr;
  Locked([&] {
    mList.ListRemove(message);
    mQueued.store(mList.GetCount());
    // Clearing the event under the lock stops ReleaseWaiters from also setting it for a message
    // that is already taken.
    completion = message->CompletionEvent();
    message->SetCompletionEvent(nullptr);
  });
  return completion;
}

void cSignalList::ReleaseWaiters() {
  Locked([this] {
    for (cListHanger* item = mList.ListFirst(); item != nullptr; item = item->ListNext()) {
      auto* message = static_cast<cAsyncMsg*>(item);
      void* event = message->CompletionEvent();
      message->SetCompletionEvent(nullptr);
      if (event != nullptr) SetCorvathEvent(event);
    }
  });
}

u32 cSignalList::Count() { return mQueued.load(); }
