#pragma once
// Object type 25: the automation event list, six rows on the screen, each an event line with
// its time in four fields and a delete cell. The cursor cell (starting with none) and the
// scroll arrows (starting at 0) are cached.
#include "remote/widgets/EventLine.h"
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

constexpr u32 EVENT_LIST_ROWS = 6;
constexpr u32 EVENT_LIST_COLUMNS = 5;  // hours, minutes, seconds, frames, delete
constexpr u16 EVENT_LIST_NO_CURSOR = 255;

enum EVENT_LIST_ARROW : u16 {
  EVENT_LIST_MORE_ABOVE = 1,
  EVENT_LIST_MORE_BELOW = 2,
};

class cEventListWidget : public cObjectProxy {
 public:
  cEventListWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_EVENT_LIST, id, owner, index) {}

  void ResetCaches() override;
  // cell: 5 x row + column.
  ERRVAL SetCursor(u32 draw, u16 cell);
  ERRVAL SetArrows(u32 draw, u16 arrows);
  // Below the last row.
  ERRVAL AppendLine(u32 draw, const EVENT_LINE& line);
  // Above the first row.
  ERRVAL InsertLine(u32 draw, const EVENT_LINE& line);
  ERRVAL Clear(u32 draw);
  ERRVAL Redraw();
  // The new time of the event shown on a screen row.
  ERRVAL SetRowTime(u32 draw, u8 row, TIMECODE_STATUS time);

 private:
  cValueCache<u16> mCursor{EVENT_LIST_NO_CURSOR};
  cValueCache<u16> mArrows{0};
};
