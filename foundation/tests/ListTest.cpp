/*
 * Exercises cList, an intrusive list whose elements derive from cListHanger, and its
 * reference-hanger and protected variants. Item counts its own destructions through an optional
 * counter, so a test can see which items the list deleted itself. Values walks ListFirst and
 * ListNext to compare order. Each test opens its own LogCapture, so the throttle messages the list
 * logs can be checked exactly.
 */
#include "foundation/CorvathList.h"

#include "foundation/tests/LogCapture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// An Item is told apart by value; when deletedCount is given, the destructor bumps it, which is
// how a refused insert's deletion shows up.
struct Item : cListHanger {
  explicit Item(int v, int* deleted = nullptr) : value(v), deletedCount(deleted) {}
  ~Item() override {
    if (deletedCount != nullptr) ++*deletedCount;
  }
  int value;
  int* deletedCount;
};

std::vector<int> Values(const cList& list) {
  std::vector<int> values;
  // The walk relies on ListNext returning null after the last item.
  for (cListHanger* item = list.ListFirst(); item != nullptr; item = item->ListNext()) {
    values.push_back(static_cast<Item*>(item)->value);
  }
  return values;
}

TEST(List, InsertsRemovesAndMovesInOrder) {
  LogCapture log;
  cList list;
  Item a(1), b(2), c(3), d(4);
  // An empty list answers null both to an index lookup and to a removal.
  EXPECT_EQ(list.GetNumberedItem(0), nullptr);
  EXPECT_EQ(list.ListRemoveFirst(), nullptr);
  list.ListInsertLast(&b);
  list.ListInsertFirst(&a);
  list.ListInsertAfter(&d, &b);  // after the last: the new last
  list.ListInsertBefore(&c, &d);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(list.ListLast(), &d);
  EXPECT_EQ(list.GetNumberedItem(2), &c);
  // Index 4 is one past the fourth and last item, so the lookup gives null.
  EXPECT_EQ(list.GetNumberedItem(4), nullptr);
  list.ListRemove(&b);
  // A removed hanger has its links cleared and its neighbours joined, so c now follows a.
  EXPECT_EQ(b.ListNext(), nullptr);
  EXPECT_EQ(b.ListPrevious(), nullptr);
  EXPECT_EQ(c.ListPrevious(), &a);

  cList other;
  // MoveList hands every item over in order and leaves the source empty with a count of 0.
  other.MoveList(&list);
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.ListFirst(), nullptr);
  EXPECT_EQ(Values(other), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(other.ListRemoveFirst(), &a);
  EXPECT_EQ(other.GetCount(), 2u);
  // The items live on the stack, so the list is emptied by unlinking them, not by deleting them.
  while (other.ListRemoveFirst() != nullptr) {
  }
  // Four items stay far below the first growth notice at 100, so nothing is logged.
  EXPECT_EQ(log.Logged(), "");
}

TEST(List, ReferenceHangersPointAtWhatOthersOwn) {
  cList list;
  int owned = 7;
  // ListDeleteList deletes the hangers but not what they point at, so owned keeps 7.
  list.ListInsertLast(new cListReferenceHanger(&owned));
  list.ListInsertLast(new cListReferenceHanger());
  auto* first = static_cast<cListReferenceHanger*>(list.ListFirst());
  EXPECT_EQ(first->GetReference(), &owned);
  EXPECT_EQ(first->NextReferenceHanger()->GetReference(), nullptr);
  list.ListDeleteList();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(owned, 7);
}

TEST(List, ThrottleLogsGrowthRefusesPast2000AndRecoversAt1000) {
  LogCapture log;
  LogCapture::SetTick(1000);
  cList list;
  int deleted = 0;
  // The full notice is logged at 2000 items. The list still ends with 2001, and only the 2002nd
  // insert is deleted.
  for (int i = 0; i < 2002; ++i) list.ListInsertLast(new Item(i, &deleted));
  EXPECT_EQ(list.GetCount(), 2001u);
  EXPECT_EQ(deleted, 1);  // the 2002nd item
  EXPECT_EQ(log.Logged(),
            "100 items: ERRVAL_LIST_GROWING::Uptime 0:00:00\n"
            "250 items: ERRVAL_LIST_GROWING::Uptime 0:00:00\n"
            "500 items: ERRVAL_LIST_GROWING::Uptime 0:00:00\n"
            "List has 2000 items.  Further entries will be deleted.: ERRVAL_LIST_FULL::Uptime 0:00:00\n");

  // While full, inserting at the front is refused as well, and it logs nothing.
  const u32 before = log.Position();
  list.ListInsertFirst(new Item(-1, &deleted));
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(log.Position(), before);  // refusals are silent

  const size_t mark = log.Logged().size();
  while (list.GetCount() > 1000) delete list.ListRemoveFirst();
  EXPECT_EQ(log.Logged().substr(mark), "List has shrunk to 1000 items. Entries will be accepted::Uptime 0:00:00\n");
  Item* accepted = new Item(5000, &deleted);
  list.ListInsertLast(accepted);
  EXPECT_EQ(list.ListLast(), accepted);
  EXPECT_EQ(list.GetCount(), 1001u);

  while (list.GetCount() > 0) delete list.ListRemoveFirst();
  // Draining to zero logs the notices for 400, 150 and 50, in that order.
  EXPECT_NE(log.Logged().find("List has shrunk to 400 items::Uptime 0:00:00\n"
                              "List has shrunk to 150 items::Uptime 0:00:00\n"
                              "List has shrunk to 50 items::Uptime 0:00:00\n"),
            std::string::npos);
}

TEST(List, ProtectedListGrabsAndReleases) {
  cProtectedList list;
  // A grab returns 0 on success. A second grab by the same thread also succeeds, so each grab
  // needs its own release.
  ASSERT_EQ(list.ListGrab(0), 0);
  ASSERT_EQ(list.ListGrab(0), 0);  // recursive for its owner
  Item item(1);
  list.ListInsertLast(&item);
  list.ListRemove(&item);
  list.ListRelease();
  list.ListRelease();
}

}  // namespace
