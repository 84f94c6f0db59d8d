/*
 * Intrusive doubly linked list operations with a growth throttle. Every insert first passes the
 * item to ListThrottleGrow, which may refuse the item and delete it. Every removal runs through
 * ListRemove, which lowers the count, runs ListThrottleShrink and then clears the item's links.
 * The throttle level climbs 0, 100, 250, 500, 2000 as the count grows, and falls back only at
 * lower counts (1000, 400, 150, 50), so a list hovering near a limit does not log on every change.
 * cProtectedList adds a mutex that callers take around these operations.
 */
#include "foundation/CorvathList.h"

#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"

namespace {

// The level at which inserts are refused. Also the count at which the 500 level turns to refusing.
constexpr u32 kRefusingLevel = 2000;

}  // namespace

void cList::ClearLinks(cListHanger* item) {
  item->mPrevious = nullptr;
  item->mNext = nullptr;
}

// Compares the count before the insert. Level 100 is therefore reached while inserting the 101st
// item. Each insert raises the count by one, so the levels step one at a time.
bool cList::ListThrottleGrow(cListHanger* item) {
  switch (mThrottleLevel) {
    case 0:
    case 100:
    case 250: {
      // The next threshold: 0 goes to 100, 100 to 250, 250 to 500.
      const u32 next = mThrottleLevel == 0 ? 100 : mThrottleLevel == 100 ? 250 : 500;
      if (mCount >= next) {
        mThrottleLevel = next;
        ErrorMessage(ERRVAL_LIST_GROWING, "%d items", mCount);
      }
      return true;
    }
    case 500:
      // The insert that reaches 2000 is still accepted, so the list can hold 2001 items. Only the
      // next insert falls to the refusing branch.
      if (mCount >= kRefusingLevel) {
        ErrorMessage(ERRVAL_LIST_FULL, "List has %d items.  Further entries will be deleted.", mCount);
        mThrottleLevel = kRefusingLevel;
      }
      return true;
    default:  // refusing: the item is destroyed and the list stays as it is
      delete item;
      return false;
  }
}

void cList::ListThrottleShrink() {
  // Leaving the refusing level needs the count down to 1000. Removals lower the count by one, so
  // this and the step below never both fire in one call.
  if (mThrottleLevel == kRefusingLevel && mCount <= 1000) {
    mThrottleLevel = 500;
    ErrorMessage(ERRVAL_OK, "List has shrunk to %d items. Entries will be accepted", mCount);
  }
  if ((mThrottleLevel == 500 && mCount <= 400) || (mThrottleLevel == 250 && mCount <= 150) ||
      (mThrottleLevel == 100 && mCount <= 50)) {
    // Steps down one level per call: 500 to 250 at 400, 250 to 100 at 150, 100 to 0 at 50.
    mThrottleLevel = mThrottleLevel == 500 ? 250 : mThrottleLevel == 250 ? 100 : 0;
    ErrorMessage(ERRVAL_OK, "List has shrunk to %d items", mCount);
  }
}

void cList::ListInsertLast(cListHanger* item) {
  // On refusal the item has already been deleted, so the caller's pointer is dangling.
  if (!ListThrottleGrow(item)) return;
  item->mNext = nullptr;
  item->mPrevious = mLast;
  if (mLast != nullptr) mLast->mNext = item;
  else mFirst = item;
  mLast = item;
  ++mCount;
}

void cList::ListInsertFirst(cListHanger* item) {
  if (!ListThrottleGrow(item)) return;
  item->mPrevious = nullptr;
  item->mNext = mFirst;
  if (mFirst != nullptr) mFirst->mPrevious = item;
  else mLast = item;
  mFirst = item;
  ++mCount;
}

void cList::ListInsertAfter(cListHanger* item, cListHanger* member) {
  if (!ListThrottleGrow(item)) return;
  item->mPrevious = member;
  item->mNext = member->mNext;
  // When member was last, the new item becomes the list's last.
  if (member->mNext != nullptr) member->mNext->mPrevious = item;
  else mLast = item;
  member->mNext = item;
  ++mCount;
}

void cList::ListInsertBefore(cListHanger* item, cListHanger* member) {
  if (!ListThrottleGrow(item)) return;
  item->mNext = member;
  item->mPrevious = member->mPrevious;
  // When member was first, the new item becomes the list's first.
  if (member->mPrevious != nullptr) member->mPrevious->mNext = item;
  else mFirst = item;
  member->mPrevious = item;
  ++mCount;
}

void cList::ListRemove(cListHanger* item) {
  if (item->mPrevious != nullptr) item->mPrevious->mNext = item->mNext;
  else mFirst = item->mNext;
  if (item->mNext != nullptr) item->mNext->mPrevious = item->mPrevious;
  else mLast = item->mPrevious;
  // The count drops before the shrink check, so the thresholds see the new count.
  --mCount;
  ListThrottleShrink();
  // The links are cleared last, because the unlinking above still reads them.
  ClearLinks(item);
}

cListHanger* cList::ListRemoveFirst() {
  cListHanger* item = mFirst;
  // An empty list returns null without touching the count or the throttle.
  if (item == nullptr) return nullptr;
  ListRemove(item);
  return item;
}

// Each item leaves other through ListRemoveFirst and enters this list through the throttle. An
// item refused by this list's throttle is deleted, not returned to other.
void cList::MoveList(cList* other) {
  while (cListHanger* item = other->ListRemoveFirst()) ListInsertLast(item);
}

cListHanger* cList::GetNumberedItem(u32 n) const {
  if (n >= mCount) return nullptr;
  cListHanger* item = mFirst;
  while (n-- > 0 && item != nullptr) item = item->mNext;
  return item;
}

// Each removal runs the shrink check, so the level falls back as the list empties.
void cList::ListDeleteList() {
  while (cListHanger* item = ListRemoveFirst()) delete item;
}

// The mutex lives exactly as long as the list; the destructor closes it.
cProtectedList::cProtectedList() : mMutex(CreateCorvathMutex()) {}

cProtectedList::~cProtectedList() { DeleteCorvathMutex(mMutex); }

// The timeout argument is ignored and the wait has no limit. A failed wait maps to
// ERRVAL_UNDEFINED.
ERRVAL cProtectedList::ListGrab(u32) {
  return WaitForCorvathMutex(mMutex, CORVATH_INFINITE) ? ERRVAL_OK : ERRVAL_UNDEFINED;
}

void cProtectedList::ListRelease() { ReleaseCorvathMutex(mMutex); }
