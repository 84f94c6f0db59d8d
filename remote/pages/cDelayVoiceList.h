#pragma once
// The voice list of the delay voice page (object 66): one row per voice (number, name and
// the texts of parameters 0 to 3), the placement code, mirror word and marker of each voice,
// the selected voice parameter and the current voice with its scroll position. Voice
// parameters come in tens (index 10v + k); the arrows and digits move over columns 0 to 3.
// It tells its page of every voice change (event 1 with the voice and whether to draw the
// strip at once). The arrows never leave the list.
#include "remote/widgets/cDelayVoiceWidget.h"

class cPanelModel;

constexpr u32 VOICE_PARAMETERS = 10;
constexpr u32 VOICE_COLUMNS = 4;  // parameters 0 to 3 of a voice have cells
constexpr u32 VOICE_LIST_EVENT_VOICE = 1;
constexpr u32 VOICE_LIST_VISIBLE = 6;
constexpr u32 NO_VOICE = 255;

// The placement code and mirror word of a voice by the start of its first parameter's name.
struct VOICE_PLACEMENT {
  u16 code;
  u32 mirror;
};
VOICE_PLACEMENT VoicePlacement(const char* name);
// The placement marker: trunc(value / (range x 1/231)) with the single-precision constant;
// 0 for an empty range.
u16 VoicePlacementMarker(s16 value, s16 minimum, s16 maximum);

class cDelayVoiceList : public cDelayVoiceWidget {
 public:
  cDelayVoiceList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner);

  void Create() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnArrowLeft() override;
  u32 OnArrowRight() override;
  u32 OnArrowUp() override;
  u32 OnArrowDown() override;

  // Cells, placements and header from the attached records (`count` voice parameters).
  void Fill(u32 count);
  // One parameter's cell (parameters 0 to 3) or marker (parameter 1) from its record.
  void DrawParameter(u32 index);
  int Select(u32 index, bool drawNow, bool touch = false);
  int ScrollTo(u32 voice, bool drawNow);
  void EndDigits() { mDigitPending = false; }

  u32 Count() const { return mCount; }
  u32 VoiceCount() const { return mVoiceCount; }
  u32 CurrentVoice() const { return mCurrentVoice; }
  u32 TopVoice() const { return mTopVoice; }
  u32 Selected() const;

  // Where the arrows lead from the selected parameter s (no empty-name skipping).
  u32 Up(u32 s) const;
  u32 Down(u32 s) const;
  u32 Left(u32 s) const;
  u32 Right(u32 s) const;

 private:
  u16 mArrows() const;
  u32 mMove(u32 index);
  void mDigit(u32 digit);

  cPanelModel& mPanel;
  u32 mCount = 0;
  u32 mVoiceCount = 0;
  u32 mCurrentVoice = NO_VOICE;
  u32 mTopVoice = 0;
  bool mDigitPending = false;
};
