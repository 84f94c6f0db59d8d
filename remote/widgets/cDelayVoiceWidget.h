#pragma once
// Object type 23: the voices of a delay algorithm, at most twelve of six cells each (number,
// name and the display texts of parameters 0 to 3; six voices visible), with a placement
// marker, a placement code and a mirror word per voice. Cells, per-voice values, arrows, the
// top voice, the current voice and the highlighted cell are cached.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

constexpr u32 DELAY_VOICES = 12;
constexpr u32 DELAY_VOICE_CELLS_PER_VOICE = 6;
constexpr u32 DELAY_VOICE_CELLS = DELAY_VOICES * DELAY_VOICE_CELLS_PER_VOICE;
constexpr u32 DELAY_VOICE_TEXT_MAX = 32;
constexpr u16 DELAY_VOICE_NONE = 255;

// The cell of the selected voice parameter s: parameter s mod 10 of voice s / 10.
constexpr u32 DelayVoiceParameterCell(u32 parameter) {
  return (parameter / 10) * DELAY_VOICE_CELLS_PER_VOICE + parameter % 10 + 2;
}

class cDelayVoiceWidget : public cObjectProxy {
 public:
  cDelayVoiceWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_DELAY_VOICES, id, owner, index) {}

  void ResetCaches() override;

  ERRVAL SetCaption(u32 draw, const char* text);
  ERRVAL SetArrows(u32 draw, u16 arrows);
  // A cell above 71: ERRVAL_OUT_OF_RANGE, nothing sent or kept.
  ERRVAL SetCell(u32 draw, u32 cell, const char* text);
  ERRVAL SetHighlightedCell(u32 draw, u16 cell);
  // Highlights the cell of the voice parameter (DelayVoiceParameterCell).
  ERRVAL HighlightParameter(u32 draw, u32 parameter);
  ERRVAL SetTopVoice(u32 draw, u16 voice);
  ERRVAL Redraw();
  ERRVAL SetCurrentVoice(u32 draw, u16 voice);
  // Per voice; a voice above 11: ERRVAL_OUT_OF_RANGE, nothing sent or kept.
  ERRVAL SetMarker(u32 draw, u32 voice, u16 marker);
  ERRVAL SetVoiceCount(u32 draw, u16 count);
  ERRVAL SetCode(u32 draw, u32 voice, u16 code);
  ERRVAL SetMirrorWord(u32 draw, u32 voice, u32 word);

 private:
  cTextCaches<DELAY_VOICE_TEXT_MAX, DELAY_VOICE_CELLS> mCells;
  cValueCaches<u16, DELAY_VOICES> mMarkers{u16{0}};
  cValueCaches<u16, DELAY_VOICES> mCodes{u16{1}};
  cValueCaches<u32, DELAY_VOICES> mWords{u32{0}};
  cValueCache<u16> mArrows;
  cValueCache<u16> mTopVoice{u16{0}};
  cValueCache<u16> mCurrentVoice{DELAY_VOICE_NONE};
  cValueCache<u16> mHighlight{DELAY_VOICE_NONE};
};
