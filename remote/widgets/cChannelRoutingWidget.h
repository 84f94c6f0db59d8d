#pragma once
// The routing of the eight channels of one DSP card (object types 16 and 17): per channel a
// cell naming its card (cells 0 to 7) and a cell with its channel number (cells 8 to 15), a
// cursor cell and a caption. Cells are cached apart, at most 8 characters each; the cursor
// starts with none. A cell outside the sixteen is refused unsent.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

#include <array>

constexpr u32 ROUTING_CELLS = 16;
constexpr u32 ROUTING_CELL_TEXT_MAX = 8;
constexpr u16 ROUTING_NO_CURSOR = 255;

class cChannelRoutingWidget : public cObjectProxy {
 public:
  void ResetCaches() override;
  // Sends the focus mark (draw = visible); never refuses.
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;
  // A cell above 15: ERRVAL_OUT_OF_RANGE, nothing sent or kept.
  ERRVAL SetCell(u32 draw, u32 cell, const char* text);
  ERRVAL SetCursor(u32 draw, u16 cell);
  ERRVAL SetCaption(u32 draw, const char* text);

 protected:
  cChannelRoutingWidget(cLinkSender* sender, u8 type, u8 id, cRemotePage* owner, u32 index)
      : cObjectProxy(sender, type, id, owner, index) {}

 private:
  std::array<cTextCache<ROUTING_CELL_TEXT_MAX>, ROUTING_CELLS> mCells;
  cValueCache<u16> mCursor{ROUTING_NO_CURSOR};
};
