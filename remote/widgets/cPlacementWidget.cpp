/*
 * Sends the placement object's commands through per-channel and single-value caches, so only
 * changed values reach the remote. Focus goes through the base's shared focus send, and Redraw
 * always sends.
 */
#include "remote/widgets/cPlacementWidget.h"

#include "platform/enums/Errval.h"

namespace {

constexpr u16 FOCUS = 1025;
constexpr OBJECT_COMMAND_FORM CAPTION{1026, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM LABEL{1027, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM CURRENT{1028, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM MODE{1029, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM POSITION{1030, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM COUNT{1031, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM REDRAW{1032, PART_FORM::NONE, PART_FORM::NONE};

}  // namespace

void cPlacementWidget::ResetCaches() {
  mCaption.Reset();
  mLabels.Reset();
  mCurrent.Reset();
  mMode.Reset();
  mPositions.Reset();
  mCount.Reset();
}

u32 cPlacementWidget::SetFocus(u32 visible, u32 focused, u32 /*direction*/) {
  // The direction is ignored, and focus always answers 0.
  return mSendFocus(FOCUS, visible, focused);
}

ERRVAL cPlacementWidget::SetCaption(u32 draw, const char* text) {
  return mSendText(mCaption, CAPTION, draw, text);
}

ERRVAL cPlacementWidget::SetLabel(u32 draw, u32 channel, const char* text) {
  // Channels from PLACEMENT_CHANNELS up are refused before the label caches are indexed.
  if (channel >= PLACEMENT_CHANNELS) return ERRVAL_OUT_OF_RANGE;
  return mSendText(mLabels[channel], LABEL, DrawRow(draw, channel), text);
}

ERRVAL cPlacementWidget::SetCurrentChannel(u32 draw, u16 channel) {
  return mCurrent.Changes(channel) ? mSend(CURRENT, draw, channel) : 0;
}

ERRVAL cPlacementWidget::SetPannerMode(u32 draw, PANNER_MODE mode) {
  return mMode.Changes(mode) ? mSend(MODE, draw, mode) : 0;
}

ERRVAL cPlacementWidget::SetPosition(u32 draw, u32 channel, u8 x, u8 y) {
  if (channel >= PLACEMENT_CHANNELS) return ERRVAL_OUT_OF_RANGE;
  // y goes in the high byte and x in the low byte: x 10 and y 3 give 0x030A, which is 778, and
  // this one value is what the cache compares.
  const u16 position = static_cast<u16>(y << 8 | x);
  return mPositions.Changes(channel, position)
             ? mSend(POSITION, DrawRow(draw, channel), position)
             : 0;
}

ERRVAL cPlacementWidget::SetChannelCount(u32 draw, u16 count) {
  // Only a changed channel count is sent; the same count twice costs nothing.
  return mCount.Changes(count) ? mSend(COUNT, draw, count) : 0;
}

ERRVAL cPlacementWidget::Redraw() { return mSend(REDRAW); }
