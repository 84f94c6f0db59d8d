#pragma once
// Object type 11: the current algorithm's parameters in rows of eight, four rows visible, as
// 160 cells. Parameter p has its name in cell 16 x (p / 8) + p mod 8 and its value text eight
// cells further, so the widget holds ten rows, 80 parameters. Cells, cell marks, the
// highlights, the top row, the arrows and the three header texts are cached.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

constexpr u32 PARAMETER_LIST_CELLS = 160;
constexpr u32 PARAMETER_LIST_PARAMETERS = 80;
constexpr u32 PARAMETER_LIST_CELL_TEXT_MAX = 32;
constexpr u32 PARAMETER_LIST_NAME_MAX = 63;
constexpr u32 PARAMETER_LIST_NUMBER_MAX = 10;
constexpr u16 PARAMETER_LIST_NONE = 255;

constexpr u32 ParameterNameCell(u32 parameter) { return 16 * (parameter / 8) + parameter % 8; }
constexpr u32 ParameterValueCell(u32 parameter) { return ParameterNameCell(parameter) + 8; }

class cParameterListWidget : public cObjectProxy {
 public:
  cParameterListWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_PARAMETER_LIST, id, owner, index) {}

  void ResetCaches() override;

  ERRVAL SetCaption(u32 draw, const char* text);
  // A cell above 159: ERRVAL_OUT_OF_RANGE, nothing sent or kept.
  ERRVAL SetCell(u32 draw, u32 cell, const char* text);
  ERRVAL SetParameterName(u32 draw, u32 parameter, const char* text);
  ERRVAL SetParameterValue(u32 draw, u32 parameter, const char* text);
  ERRVAL SetHighlightedRow(u32 draw, u16 row);
  ERRVAL SetSelectedParameter(u32 draw, u16 parameter);
  ERRVAL Redraw();
  ERRVAL SetTopRow(u32 draw, u16 row);
  ERRVAL SetAlgorithmName(u32 draw, const char* text);
  ERRVAL SetAlgorithmVersion(u32 draw, const char* text);
  ERRVAL SetRowCount(u32 draw, const char* text);
  // A cell above 159: ERRVAL_OUT_OF_RANGE, nothing sent or kept.
  ERRVAL SetCellMark(u32 draw, u32 cell, u16 mark);
  // The mark on the parameter's name cell and its value cell.
  ERRVAL SetParameterMark(u32 draw, u32 parameter, u16 mark);
  ERRVAL SetArrows(u32 draw, u16 arrows);

 private:
  cTextCaches<PARAMETER_LIST_CELL_TEXT_MAX, PARAMETER_LIST_CELLS> mCells;
  cValueCaches<u16, PARAMETER_LIST_CELLS> mMarks{u16{0}};
  cValueCache<u16> mRow{PARAMETER_LIST_NONE};
  cValueCache<u16> mParameter{PARAMETER_LIST_NONE};
  cValueCache<u16> mTopRow{u16{0}};
  cValueCache<u16> mArrows;
  cTextCache<PARAMETER_LIST_NAME_MAX> mName;
  cTextCache<PARAMETER_LIST_NUMBER_MAX> mVersion;
  cTextCache<PARAMETER_LIST_NUMBER_MAX> mRowCount;
};
