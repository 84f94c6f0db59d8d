/*
 * Mirrors the delay-voice object. Every setter maps to one command form below. Per-cell and
 * per-voice commands check their index and combine it with the draw flag through DrawRow. Commands
 * backed by a cache are sent only when the value changes. Caption, voice count and redraw are
 * always sent. ResetCaches returns all eight caches to their start values.
 */
#include "remote/widgets/cDelayVoiceWidget.h"

#include "platform/enums/Errval.h"

namespace {

// Each form gives the command number and the types of its two parts; NONE means the part is
// absent.
constexpr OBJECT_COMMAND_FORM CAPTION{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM ARROWS{1026, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM CELL{1027, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM HIGHLIGHT{1029, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM TOP_VOICE{1030, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM REDRAW{1031, PART_FORM::NONE, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM CURRENT_VOICE{1032, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM MARKER{1033, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM COUNT{1034, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM CODE{1035, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM MIRROR{1036, PART_FORM::U32, PART_FORM::U32};

}  // namespace

void cDelayVoiceWidget::ResetCaches() {
  mCells.Reset();
  mMarkers.Reset();
  mCodes.Reset();
  mWords.Reset();
  mArrows.Reset();
  mTopVoice.Reset();
  mCurrentVoice.Reset();
  mHighlight.Reset();
}

ERRVAL cDelayVoiceWidget::SetCaption(u32 draw, const char* text) {
  return mSend(CAPTION, draw, 0, text);
}

ERRVAL cDelayVoiceWidget::SetArrows(u32 draw, u16 arrows) {
  return mArrows.Changes(arrows) ? mSend(ARROWS, draw, arrows) : 0;
}

ERRVAL cDelayVoiceWidget::SetCell(u32 draw, u32 cell, const char* text) {
  if (cell >= DELAY_VOICE_CELLS) return ERRVAL_OUT_OF_RANGE;
  // Accepts cells 0 to 71, which is twelve voices of six cells each, and checks the text against
  // that cell's cache.
  return mSendText(mCells[cell], CELL, DrawRow(draw, cell), text);
}

ERRVAL cDelayVoiceWidget::SetHighlightedCell(u32 draw, u16 cell) {
  return mHighlight.Changes(cell) ? mSend(HIGHLIGHT, draw, cell) : 0;
}

ERRVAL cDelayVoiceWidget::HighlightParameter(u32 draw, u32 parameter) {
  // Parameter 13 gives cell 1 × 6 + 3 + 2 = 11. That is voice 1's fourth parameter cell, since
  // each voice's first two cells hold its number and name.
  return SetHighlightedCell(draw, static_cast<u16>(DelayVoiceParameterCell(parameter)));
}

ERRVAL cDelayVoiceWidget::SetTopVoice(u32 draw, u16 voice) {
  return mTopVoice.Changes(voice) ? mSend(TOP_VOICE, draw, voice) : 0;
}

// Redraw carries no parts and has no cache, so it is always sent.
ERRVAL cDelayVoiceWidget::Redraw() { return mSend(REDRAW); }

ERRVAL cDelayVoiceWidget::SetCurrentVoice(u32 draw, u16 voice) {
  return mCurrentVoice.Changes(voice) ? mSend(CURRENT_VOICE, draw, voice) : 0;
}

ERRVAL cDelayVoiceWidget::SetMarker(u32 draw, u32 voice, u16 marker) {
  if (voice >= DELAY_VOICES) return ERRVAL_OUT_OF_RANGE;
  // The per-voice cache is compared at the voice index only, so changing one voice's marker leaves
  // the others' cached values untouched.
  return mMarkers.Changes(voice, marker) ? mSend(MARKER, DrawRow(draw, voice), marker) : 0;
}

// The voice count has no cache and is sent on every call.
ERRVAL cDelayVoiceWidget::SetVoiceCount(u32 draw, u16 count) { return mSend(COUNT, draw, count); }

ERRVAL cDelayVoiceWidget::SetCode(u32 draw, u32 voice, u16 code) {
  if (voice >= DELAY_VOICES) return ERRVAL_OUT_OF_RANGE;
  return mCodes.Changes(voice, code) ? mSend(CODE, DrawRow(draw, voice), code) : 0;
}

ERRVAL cDelayVoiceWidget::SetMirrorWord(u32 draw, u32 voice, u32 word) {
  if (voice >= DELAY_VOICES) return ERRVAL_OUT_OF_RANGE;
  // Mirror words use the 32-bit form, unlike the 16-bit marker and code.
  return mWords.Changes(voice, word) ? mSend(MIRROR, DrawRow(draw, voice), word) : 0;
}
