/*
 * Sends the meter object's label, mode, clear, peak and title commands through the base's part
 * forms. Labels and the title go through text caches, so an unchanged text sends nothing, and
 * ResetCaches lets every text go out again after a re-create.
 */
#include "remote/widgets/cMeterWidget.h"

#include "platform/enums/Errval.h"

namespace {

constexpr OBJECT_COMMAND_FORM LABEL{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM MODE{1027, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM CLEAR{1028, PART_FORM::NONE, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM PEAK{1029, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM TITLE{1032, PART_FORM::U16, PART_FORM::TEXT};

}  // namespace

void cMeterWidget::ResetCaches() {
  mLabels.Reset();
  mTitle.Reset();
}

ERRVAL cMeterWidget::SetLabel(u32 draw, u32 bar, const char* text) {
  if (bar >= METER_BARS) return ERRVAL_OUT_OF_RANGE;
  // The bar check comes before the cache is indexed, so a bad bar never touches mLabels.
  return mSendText(mLabels[bar], LABEL, DrawRow(draw, bar), text);
}

ERRVAL cMeterWidget::SetMode(METER_MODE mode) {
  // Peak decay sends mode 2 with flag 1. Peak and peak hold send their mode with flag 0.
  return mSend(MODE, mode, mode == METER_MODE_PEAK_DECAY ? 1 : 0);
}

ERRVAL cMeterWidget::ClearMeters() { return mSend(CLEAR); }

ERRVAL cMeterWidget::SetPeak(u32 draw, u32 bar, u16 peak) {
  if (bar >= METER_BARS) return ERRVAL_OUT_OF_RANGE;
  return mSend(PEAK, DrawRow(draw, bar), peak);
}

ERRVAL cMeterWidget::SetTitle(u32 draw, const char* text) {
  return mSendText(mTitle, TITLE, draw, text);
}
