#include "remote/pages/cDelayVoicePage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/cJoystickElement.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr u32 DRAW = 1;
constexpr u32 VOICE_FADERS = 8;          // parameters 0 to 7 of a voice
constexpr u32 VOICE_TOUCH_RESETS = 5;    // touches of faders 0 to 4 reset
constexpr u32 SCAN_UPDATES = 4;
constexpr u32 SHORT_SCANS_BEFORE_POLL = 2;
constexpr u32 SOFT_KEY_SEVENTH = 6;

}  // namespace

cDelayVoicePage::cDelayVoicePage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mList(context.sender, *context.panel, this),
      mStripTimer(context.sender, TIMER_VOICE_STRIP, this),
      mStrip(*context.panel) {}

void cDelayVoicePage::Create() {
  mActive = mAttached = false;
  mScan.Restart();
  mShortScans = 0;
  mList.Create();
  mStripTimer.Create();
  SetInitialFocus(&mList);
}

void cDelayVoicePage::Activate() {
  mActive = true;
  SelectTab();
  mAttachAndDraw(false);
  mList.EndDigits();
  mList.Show(true);
}

void cDelayVoicePage::Deactivate() {
  mStripTimer.Stop();
  mActive = false;
  mList.Show(false);
  mDetach();
}

void cDelayVoicePage::Selected() { SetStatusText("Adjust Delay Voice Parameters"); }

u32 cDelayVoicePage::OnSoftButton(u32 state, u32 index) {
  return state == KEY_PRESSED && index == SOFT_KEY_SEVENTH ? 1 : 0;
}

bool cDelayVoicePage::mHasAlgorithm() { return mContext.panel->CurrentAlgorithmID() != -1; }

void cDelayVoicePage::mAttachAndDraw(bool redraw) {
  cPanelModel& panel = *mContext.panel;
  mScan.Restart();
  panel.AttachVoiceParameters();
  DSP_UNIT_ID unit;
  u32 partition;
  const u32 count = panel.CurrentPair(&unit, &partition)
                        ? panel.Core().CurrentAlgorithmParameterCount(unit, partition,
                                                                      PARAMETER_TYPE_VOICE)
                        : 0;
  mList.Fill(count);
  mDrawStrip(mList.CurrentVoice());
  if (redraw) mList.Redraw();
  mAttached = true;
}

void cDelayVoicePage::mDetach() {
  mAttached = false;
  mContext.panel->DetachAll(ATTACHMENT_POOL_SIZE);
}

void cDelayVoicePage::mDrawStrip(u32 voice) {
  cPanelModel& panel = *mContext.panel;
  if (voice == NO_VOICE) {
    mStrip.DrawRow(0, 0);
    return;
  }
  mStripTimer.Stop();
  panel.AttachVoiceRow(voice);
  mStrip.DrawRow(VOICE_PARAMETERS * voice, mList.Count());
  PANEL_MACHINE_RECORD* record = panel.CurrentMachineRecord();
  if (record != nullptr) {
    record->voiceRow = voice;
    record->topVoice = mList.TopVoice();
  }
  panel.AttachVoiceJoystick(voice);
  char title[16];
  std::snprintf(title, sizeof title, "VOICE %u", voice + 1);
  mContext.joystick->Attach(title, &panel.Record(RECORD_EXTRA_X), &panel.Record(RECORD_EXTRA_Y));
}

u32 cDelayVoicePage::OnElementEvent(u32, u32 event, u32 voice, u32 drawNow) {
  if (event != VOICE_LIST_EVENT_VOICE) return 0;
  cPanelModel& panel = *mContext.panel;
  if (drawNow != 0 && !mStripTimer.IsRunning()) mDrawStrip(voice);
  mStripTimer.Start();
  PANEL_MACHINE_RECORD* record = panel.CurrentMachineRecord();
  if (record != nullptr && mList.CurrentVoice() != NO_VOICE) {
    record->voiceRow = mList.CurrentVoice();
    record->topVoice = mList.TopVoice();
  }
  mStrip.ShowPage((record == nullptr ? 0 : record->voiceRow) + 1);
  return 0;
}

void cDelayVoicePage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (!mStripTimer.IsExpiry(record)) return;
  mStripTimer.Stop();
  mList.EndDigits();
  mDrawStrip(mList.CurrentVoice());
}

void cDelayVoicePage::mStep(bool up) {
  if (!mHasAlgorithm()) return;
  if (mStripTimer.IsRunning()) mDrawStrip(mList.CurrentVoice());
  mStrip.Step(mContext.panel->Record(RECORD_SELECTED), up);
}

void cDelayVoicePage::mTouch(u8 fader, bool released) {
  const u32 voice = mList.CurrentVoice();
  if (fader >= VOICE_TOUCH_RESETS || !mHasAlgorithm() || voice == NO_VOICE) return;
  mStrip.TouchRow(fader, VOICE_PARAMETERS * voice, mList.Count(), released);
}

u32 cDelayVoicePage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  if (record.data[0] == REMOTE_KEY) {
    const u8 key = record.data[1];
    const bool pressed = record.data[2] == KEY_PRESSED;
    if (pressed && ArrowKey(key)) {
      // moved within the list
    } else if (pressed && (key == KEY_PREVIOUS || key == KEY_NEXT)) {
      mStep(key == KEY_NEXT);
    } else if (pressed && key == KEY_JOYSTICK_LOCK) {
      mContext.joystick->ToggleLock();
    } else if (!pressed && key == KEY_FINE_ADJUST) {
      mStrip.ToggleFine();
      mDrawStrip(mList.CurrentVoice());
    } else if (IsFaderTouch(key)) {
      mTouch(static_cast<u8>(key - KEY_FADER_TOUCH_FIRST), !pressed);
    }
  }
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, 0);
}

u32 cDelayVoicePage::OnFader(const LINK_RECEIVED_RECORD& record) {
  const u32 voice = mList.CurrentVoice();
  if (!mHasAlgorithm() || voice == NO_VOICE) return 0;
  return mStrip.MoveRow(record, VOICE_PARAMETERS * voice, mList.Count());
}

// Parameter k as the core changed it, on the strip when its voice is the current one.
void cDelayVoicePage::mUpdate(u32 index, const ATTACHMENT_CHANGE& change) {
  cPanelModel& panel = *mContext.panel;
  ParameterAttachmentStructure& record = panel.Record(index);
  const u32 k = index % VOICE_PARAMETERS;
  if (index / VOICE_PARAMETERS != mList.CurrentVoice() || k >= VOICE_FADERS) return;
  // Either own-change flag leaves the fader where the user's hand holds it.
  const bool own = TakeAttachmentOwnMove(record) || change.thisDriver;
  if (!mStrip.Update(static_cast<u8>(k), record, own)) return;
  if (index == mList.Selected()) panel.StatusLine().ShowParameter(record);
}

u32 cDelayVoicePage::OnTick() {
  if (!mAttached || mList.Count() == 0) return 0;
  cPanelModel& panel = *mContext.panel;
  const u32 voice = mList.CurrentVoice();
  if (panel.TakeRedrawNeeded()) {
    if (voice != NO_VOICE) mStrip.PositionRow(VOICE_PARAMETERS * voice, mList.Count());
    return 0;
  }
  const bool cut = mScan.Run(mList.Count(), SCAN_UPDATES, [&](u32 index) {
    if (index % VOICE_PARAMETERS >= VOICE_FADERS) return false;
    ParameterAttachmentStructure& record = panel.Record(index);
    if (!IsAttachmentHeld(record)) return false;
    const ATTACHMENT_CHANGE change = TakeAttachmentChange(record);
    if (!change.changed) return false;
    mList.DrawParameter(index);
    mUpdate(index, change);
    return true;
  });
  mStrip.ShowSelectedChange();
  if (cut) ++mShortScans;
  if (!cut || mShortScans > SHORT_SCANS_BEFORE_POLL) {
    mContext.joystick->Poll();
    mShortScans = 0;
  }
  return 0;
}

void cDelayVoicePage::OnSignal(const cAsyncMsg& message) {
  if (!mActive) return;
  cPanelModel& panel = *mContext.panel;
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE:
      panel.SetFineAdjust(false);
      mDetach();
      mAttachAndDraw(true);
      break;
    case ASYNC_PROGRAM_CHANGE: {
      const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
      if (panel.IsCurrentMachine(change.unit, change.partition)) mAttachAndDraw(true);
      break;
    }
    case ASYNC_MACHINE_CHANGE:
      mDetach();
      mAttachAndDraw(true);
      break;
    default:
      break;
  }
}
