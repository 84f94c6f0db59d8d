#include "remote/pages/cDelayVoicePage.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/cJoystickElement.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr u32 VOICE_FADERS = 8;          // parameters 0 to 7 of a voice
constexpr u32 VOICE_TOUCH_RESETS = 5;    // touches of faders 0 to 4 reset
constexpr u32 SOFT_KEY_SEVENTH = 6;

}  // namespace

cDelayVoicePage::cDelayVoicePage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cFaderStripPage(context, pageIndex,
                      FADER_STRIP_LAYOUT{TIMER_VOICE_STRIP, VOICE_PARAMETERS, KEY_PREVIOUS, KEY_NEXT,
                                         VOICE_LIST_EVENT_VOICE, &PANEL_MACHINE_RECORD::voiceRow,
                                         &PANEL_MACHINE_RECORD::topVoice}),
      mList(context.sender, *context.panel, this) {
  static_assert(NO_VOICE == NO_STRIP);
}

void cDelayVoicePage::Selected() { SetStatusText("Adjust Delay Voice Parameters"); }

u32 cDelayVoicePage::OnSoftButton(u32 state, u32 index) {
  return state == KEY_PRESSED && index == SOFT_KEY_SEVENTH ? 1 : 0;
}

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

void cDelayVoicePage::mAttachStrip(u32 voice) { mContext.panel->AttachVoiceRow(voice); }

// Parameters 8 and 9 of the shown voice on the joystick.
void cDelayVoicePage::mStripAttached(u32 voice) {
  cPanelModel& panel = *mContext.panel;
  panel.AttachVoiceJoystick(voice);
  char title[16];
  std::snprintf(title, sizeof title, "VOICE %u", voice + 1);
  mContext.joystick->Attach(title, &panel.Record(RECORD_EXTRA_X), &panel.Record(RECORD_EXTRA_Y));
}

bool cDelayVoicePage::mTouchResets(u8 fader) const { return fader < VOICE_TOUCH_RESETS; }

bool cDelayVoicePage::mScanned(u32 index) const { return index % VOICE_PARAMETERS < VOICE_FADERS; }

// Parameter k as the core changed it: its list entry, and on the strip when its voice is the
// current one.
void cDelayVoicePage::mShowChange(u32 index, const ATTACHMENT_CHANGE& change) {
  mList.DrawParameter(index);
  ParameterAttachmentStructure& record = mContext.panel->Record(index);
  const u32 k = index % VOICE_PARAMETERS;
  if (index / VOICE_PARAMETERS != mList.CurrentVoice()) return;
  // Either own-change flag leaves the fader where the user's hand holds it.
  const bool own = TakeAttachmentOwnMove(record) || change.thisDriver;
  mShowOnStrip(static_cast<u8>(k), index, record, own);
}
