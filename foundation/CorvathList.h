#pragma once
// Intrusive doubly linked lists. Items derive from cListHanger and carry their own links;
// a list holds first, last and a count, and throttles its own growth (logs at 100, 250,
// 500 and 2000 items; past 2000 it deletes further items until it has shrunk to 1000).
#include "platform/os/Types.h"

class cList;

// Base of every list item. An item is in at most one list; its links are null when it
// is in none.
class cListHanger {
 public:
  virtual ~cListHanger() {}

 protected:
  cListHanger() = default;
  cListHanger(const cListHanger&) = delete;
  cListHanger& operator=(const cListHanger&) = delete;

 public:
  // The neighbours (null at either end or when not in a list).
  cListHanger* ListNext() const { return mNext; }
  cListHanger* ListPrevious() const { return mPrevious; }

 private:
  friend class cList;
  cListHanger* mPrevious = nullptr;
  cListHanger* mNext = nullptr;
};

// An item that only points at an object owned elsewhere; deleting it deletes nothing else.
class cListReferenceHanger : public cListHanger {
 public:
  cListReferenceHanger() = default;
  explicit cListReferenceHanger(void* reference) : mReference(reference) {}
  ~cListReferenceHanger() override {}

  void* GetReference() const { return mReference; }
  cListReferenceHanger* NextReferenceHanger() const {
    return static_cast<cListReferenceHanger*>(ListNext());
  }

 private:
  void* mReference = nullptr;
};

// Not thread-safe; a shared list is a cProtectedList or is guarded by its owner's lock.
// The list does not own its items, except that ListDeleteList deletes them and an insert
// refused by the throttle deletes the refused item.
class cList {
 public:
  cList() = default;
  cList(const cList&) = delete;
  cList& operator=(const cList&) = delete;

  void ListInsertLast(cListHanger* item);
  void ListInsertFirst(cListHanger* item);
  // member must be in this list.
  void ListInsertAfter(cListHanger* item, cListHanger* member);
  void ListInsertBefore(cListHanger* item, cListHanger* member);
  // item must be in this list (not checked).
  void ListRemove(cListHanger* item);
  // The first item, unlinked; null when the list is empty.
  cListHanger* ListRemoveFirst();
  // Moves every item of other to the end of this list, in order.
  void MoveList(cList* other);
  // The item n steps from the first; null when n >= count.
  cListHanger* GetNumberedItem(u32 n) const;
  // Removes and deletes every item.
  void ListDeleteList();

  u32 GetCount() const { return mCount; }
  cListHanger* ListFirst() const { return mFirst; }
  cListHanger* ListLast() const { return mLast; }

 protected:
  // Throttle checks: before an insert (false: the item was refused and deleted) and
  // after a removal.
  bool ListThrottleGrow(cListHanger* item);
  void ListThrottleShrink();

 private:
  static void ClearLinks(cListHanger* item);

  u32 mThrottleLevel = 0;
  u32 mCount = 0;
  cListHanger* mFirst = nullptr;
  cListHanger* mLast = nullptr;
};

// A cList with a mutex. The list operations do not lock: callers bracket them with
// ListGrab and ListRelease.
class cProtectedList : public cList {
 public:
  cProtectedList();
  // Closes the mutex only; the items are not deleted.
  ~cProtectedList();

  // Waits for the mutex without time limit whatever the argument; 0 when acquired,
  // -1 when the wait failed (the caller must then not touch the list).
  ERRVAL ListGrab(u32 timeout);
  void ListRelease();

 private:
  void* mMutex = nullptr;
};
