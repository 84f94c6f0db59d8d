/*
 * Draws the delay voice list from the panel model's attached voice records and moves the selection
 * over it. Fill draws every record and restores the stored row and scroll from the current machine
 * record; Select stores the parameter in the panel, highlights it and scrolls, which reports the
 * voice to the page. Arrow and digit keys compute an index and go through Select, which refuses
 * any index at or past mCount.
 */
#include "remote/pages/cDelayVoiceList.h"

#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr u32 DRAW = 1;
constexpr u32 NAME_CELL_LENGTH = 3;
constexpr float MARKER_SCALE = 1.0f / 231.0f;

}  // namespace

VOICE_PLACEMENT VoicePlacement(const char* name) {
  if (std::strncmp(name, "LF", 2) == 0) return {12, 0xFFFFFF};
  if (std::strncmp(name, "RF", 2) == 0) return {10, 0};
  if (std::strncmp(name, "LS", 2) == 0) return {4, 0xFFFFFF};
  return {2, 0};
}

u16 VoicePlacementMarker(s16 value, s16 minimum, s16 maximum) {
  // The difference is taken in s32 so an s16 range such as -32768 to 32767 (65535) cannot
  // overflow.
  const s32 range = s32{maximum} - minimum;
  if (range == 0) return 0;
  // E.g. value 100 over a range of 462: 462 / 231 = 2, so the marker is 50.
  return static_cast<u16>(static_cast<s32>(value / (range * MARKER_SCALE)));
}

cDelayVoiceList::cDelayVoiceList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner)
    : cDelayVoiceWidget(sender, OBJECT_DELAY_VOICES, owner), mPanel(panel) {}

void cDelayVoiceList::Create() {
  cDelayVoiceWidget::Create();
  mTopVoice = mCurrentVoice = mVoiceCount = mCount = 0;
  SetCaption(DRAW, "DELAY VOICES");
  SetArrows(DRAW, 0);
  mDigitPending = false;
}

u32 cDelayVoiceList::Selected() const {
  const PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  return record == nullptr ? 0 : record->voiceParameter;
}

void cDelayVoiceList::DrawParameter(u32 index) {
  const PARAMETER_SNAPSHOT parameter = SnapshotAttachment(mPanel.Record(index));
  if (!parameter.attached) return;
  const u32 voice = index / VOICE_PARAMETERS;
  const u32 k = index % VOICE_PARAMETERS;
  const u32 first = voice * DELAY_VOICE_CELLS_PER_VOICE;
  if (k == 0) {
    char number[12];
    std::snprintf(number, sizeof number, "%u", voice + 1);
    SetCell(DRAW, first, number);
    char name[NAME_CELL_LENGTH + 1] = {};
    // At most three name characters are copied; the zeroed array supplies the terminator.
    std::memcpy(name, parameter.shortName, strnlen(parameter.shortName, NAME_CELL_LENGTH));
    SetCell(DRAW, first + 1, name);
    const VOICE_PLACEMENT placement = VoicePlacement(parameter.shortName);
    SetCode(DRAW, voice, placement.code);
    SetMirrorWord(DRAW, voice, placement.mirror);
  }
  if (k == 1) {
    SetMarker(DRAW, voice,
              VoicePlacementMarker(parameter.value, parameter.minimum, parameter.maximum));
  }
  // Each voice's cells run number, name, then columns 0 to 3 from first + 2.
  if (k < VOICE_COLUMNS) SetCell(DRAW, first + 2 + k, parameter.shortDisplay);
}

void cDelayVoiceList::Fill(u32 count) {
  mCount = std::min(count, DELAY_VOICES * VOICE_PARAMETERS);
  for (u32 index = 0; index < mCount; ++index) DrawParameter(index);
  if (mCount == 0) {
    SetHighlightedCell(DRAW, DELAY_VOICE_NONE);
  } else {
    HighlightParameter(DRAW, Selected());
  }
  // Rounds up: 23 parameters make 3 voices, the last holding three.
  mVoiceCount = (mCount + VOICE_PARAMETERS - 1) / VOICE_PARAMETERS;
  SetVoiceCount(DRAW, static_cast<u16>(mVoiceCount));
  const PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  // A stored row past the new voice count is dropped rather than restored.
  if (record != nullptr && record->voiceRow < mVoiceCount) {
    mCurrentVoice = record->voiceRow;
    mTopVoice = record->topVoice;
  } else {
    mCurrentVoice = NO_VOICE;
    mTopVoice = 0;
  }
  SetTopVoice(DRAW, static_cast<u16>(mTopVoice));
  SetArrows(DRAW, mArrows());
  SetCurrentVoice(DRAW, static_cast<u16>(mCurrentVoice));
}

u16 cDelayVoiceList::mArrows() const {
  if (mCount == 0 || mCurrentVoice == NO_VOICE) return 0;
  if (mCurrentVoice == 0) return mVoiceCount > 1 ? SCROLL_ARROW_DOWN : 0;
  if (mCurrentVoice + 1 >= mVoiceCount) return SCROLL_ARROW_UP;
  return SCROLL_ARROW_UP | SCROLL_ARROW_DOWN;
}

int cDelayVoiceList::ScrollTo(u32 voice, bool drawNow) {
  if (voice >= mVoiceCount) return -1;
  mCurrentVoice = voice;
  if (voice < mTopVoice) {
    mTopVoice = voice;
  } else if (voice >= mTopVoice + VOICE_LIST_VISIBLE) {
    mTopVoice = voice - (VOICE_LIST_VISIBLE - 1);
  }
  mReport(VOICE_LIST_EVENT_VOICE, voice, drawNow ? 1 : 0);
  SetTopVoice(DRAW, static_cast<u16>(mTopVoice));
  SetArrows(DRAW, mArrows());
  SetCurrentVoice(DRAW, static_cast<u16>(mCurrentVoice));
  return 0;
}

int cDelayVoiceList::Select(u32 index, bool drawNow, bool touch) {
  if (index >= mCount) return -1;
  // A touch on the parameter already selected changes nothing.
  if (touch && index == Selected()) return 0;
  mPanel.SelectParameter(PARAMETER_TYPE_VOICE, index);
  HighlightParameter(DRAW, index);
  const u32 voice = index / VOICE_PARAMETERS;
  const PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  // Keys always scroll and report; a touch does so only when it moves to another voice.
  if (!touch || record == nullptr || record->voiceRow != voice) ScrollTo(voice, drawNow);
  return 0;
}

u32 cDelayVoiceList::Up(u32 s) const {
  if (mCount == 0) return s;
  if (s >= VOICE_PARAMETERS) return s - VOICE_PARAMETERS;
  // From the first voice, Up goes to the same column of the last complete voice: with 23
  // parameters and s = 2, last = 20 and the target is 12; with fewer than ten it stays in voice 0,
  // clamped to the last index.
  const u32 last = (mCount / VOICE_PARAMETERS) * VOICE_PARAMETERS;
  const u32 target = (last >= VOICE_PARAMETERS ? last - VOICE_PARAMETERS : 0) + s;
  return std::min(target, mCount - 1);
}

u32 cDelayVoiceList::Down(u32 s) const {
  if (mCount == 0) return s;
  if (s + VOICE_PARAMETERS < mCount) return s + VOICE_PARAMETERS;
  // Past the end, the last voice wraps to its column in voice 0 and an earlier voice lands on the
  // last index: with 23 parameters, s = 15 goes to 22.
  const bool lastVoice = s / VOICE_PARAMETERS == (mCount - 1) / VOICE_PARAMETERS;
  return lastVoice ? s % VOICE_PARAMETERS : mCount - 1;
}

u32 cDelayVoiceList::Left(u32 s) const {
  // Column 0 wraps to column 3; in a voice with fewer than four parameters that index fails in
  // Select and the selection stays.
  return s % VOICE_PARAMETERS == 0 ? s + VOICE_COLUMNS - 1 : s - 1;
}

u32 cDelayVoiceList::Right(u32 s) const {
  const u32 first = s - s % VOICE_PARAMETERS;
  // Column 3 or the last parameter wraps to the voice's column 0.
  return s % VOICE_PARAMETERS + 1 >= VOICE_COLUMNS || s + 1 >= mCount ? first : s + 1;
}

u32 cDelayVoiceList::mMove(u32 index) {
  Select(index, false);
  return 1;
}

u32 cDelayVoiceList::OnArrowUp() { return mMove(Up(Selected())); }
u32 cDelayVoiceList::OnArrowDown() { return mMove(Down(Selected())); }
u32 cDelayVoiceList::OnArrowLeft() { return mMove(Left(Selected())); }
u32 cDelayVoiceList::OnArrowRight() { return mMove(Right(Selected())); }

// The first digit names voice d; every further one while the entry is pending names voice
// 10 x (current + 1) + d, so a third digit reads on from the two-digit voice (and is refused
// past the last voice). Only the strip timer's expiry and the page's activation end the entry,
// so a first digit that names no voice leaves none pending: no timer would end it.
void cDelayVoiceList::mDigit(u32 digit) {
  const u32 column = Selected() % VOICE_PARAMETERS;
  if (!mDigitPending) {
    // A leading 0 is ignored and leaves no entry pending.
    if (digit == 0) return;
    // E.g. digit 3 in column 2 selects index 22, the voice shown as 3.
    mDigitPending = Select(VOICE_PARAMETERS * (digit - 1) + column, false) == 0;
    return;
  }
  if (mCurrentVoice == NO_VOICE) return;
  // E.g. after 1 (voice index 0), a 4 gives voice 10 x 1 + 4 - 1 = 13, shown as 14.
  const u32 voice = VOICE_PARAMETERS * (mCurrentVoice + 1) + digit - 1;
  Select(VOICE_PARAMETERS * voice + column, false);
}

u32 cDelayVoiceList::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  if (record.data[0] != REMOTE_KEY || record.data[2] != KEY_PRESSED) return 0;
  const u8 key = record.data[1];
  if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    mDigit(key - KEY_DIGIT_0);
    return 1;
  }
  const u8 touched = mPanel.TouchedFader();
  // A touch on faders 0 to 3 selects that column in the selected parameter's voice; the key is not
  // consumed, so it still passes on.
  if (IsFaderTouch(key) && touched < VOICE_COLUMNS) {
    const u32 voice = Selected() / VOICE_PARAMETERS;
    Select(VOICE_PARAMETERS * voice + touched, true, true);
  }
  return 0;
}
