#pragma once
// Object type 13: a list of up to 32 rows of at most 32 characters with a cursor. Rows and
// the cursor are cached; a clear empties the row caches with the remote's rows.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

#include <array>

constexpr u32 LIST_ROWS = 32;
constexpr u32 LIST_ROW_TEXT_MAX = 32;
constexpr u16 LIST_NO_CURSOR = 255;

class cListWidget : public cObjectProxy {
 public:
  cListWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_LIST, id, owner, index) {}

  void ResetCaches() override;
  // A row outside the list: ERRVAL_OUT_OF_RANGE, nothing sent.
  ERRVAL SetRow(u32 draw, u32 row, const char* text);
  ERRVAL SetCursor(u32 draw, u16 row);
  ERRVAL Redraw();
  ERRVAL Clear(u32 draw);
  ERRVAL SetPosition(u32 draw, u16 x);
  ERRVAL SetCount(u32 draw, u16 count);

 private:
  void mClearRows();

  std::array<cTextCache<LIST_ROW_TEXT_MAX>, LIST_ROWS> mRows;
  cValueCache<u16> mCursor{LIST_NO_CURSOR};
};
