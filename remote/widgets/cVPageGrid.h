#pragma once
// Object type 12: the V-Page assignment grid, twenty cells (a class cell and a parameter cell
// for each of the ten slots, five rows of four), a cursor and a help text. Cells and the help
// text are cached; the cursor too, starting with nothing sent.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

#include <array>

constexpr u32 VPAGE_GRID_CELLS = 20;
constexpr u32 VPAGE_GRID_TEXT_MAX = 32;
constexpr u16 VPAGE_GRID_NO_CURSOR = 255;

// Slot s has its class cell ((s mod 5) x 2 + s / 5) x 2 and its parameter cell the next one.
constexpr u32 ClassCellOf(u32 slot) { return ((slot % 5) * 2 + slot / 5) * 2; }
constexpr u32 SlotOfCell(u32 cell) { return ((cell % 4) / 2) * 5 + cell / 4; }
constexpr bool IsParameterCell(u32 cell) { return cell % 2 == 1; }

class cVPageGrid : public cObjectProxy {
 public:
  cVPageGrid(cLinkSender* sender, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_VPAGE_GRID, OBJECT_VPAGE_GRID, owner, index) {}

  void ResetCaches() override;
  // A cell outside the grid: ERRVAL_OUT_OF_RANGE, nothing sent.
  ERRVAL SetCell(u32 draw, u32 cell, const char* text);
  ERRVAL SetCursor(u32 draw, u16 cell);
  ERRVAL Redraw();
  ERRVAL SetHelpText(u32 draw, const char* text);

 private:
  std::array<cTextCache<VPAGE_GRID_TEXT_MAX>, VPAGE_GRID_CELLS> mCells;
  cValueCache<u16> mCursor;
  cTextCache<255> mHelp;
};
