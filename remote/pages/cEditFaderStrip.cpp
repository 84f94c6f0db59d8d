/*
 * Drives each fader from a snapshot of its attachment record. Draw and Update set labels and
 * levels, Move and Step write new values to the core, and Touch can reset a parameter to its
 * default. With fine adjustment on, the level stays at the centre and mHeld keeps the value that a
 * relative fine move starts from, refreshed on each draw and on each change from elsewhere. The
 * row helpers map fader f to record first + f and treat faders at or past count as empty.
 */
#include "remote/pages/cEditFaderStrip.h"

#include "remote/ui/FaderFormulas.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>
#include <cstdio>

namespace {

// Draw passes DRAW_LATER and leaves showing the strip to Send's Redraw; Position and Update pass
// DRAW to show the level at once.
constexpr u8 DRAW_LATER = 0;
constexpr u8 DRAW = 1;

}  // namespace

// Fine adjustment is kept per machine; with no current machine record it counts as off.
bool cEditFaderStrip::FineOn() const {
  const PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  return record != nullptr && record->fineAdjust != 0;
}

void cEditFaderStrip::ToggleFine() {
  const bool on = !FineOn();
  mPanel.SetFineAdjust(on);
  mPanel.SetStatusText(on ? "Fader Fine Adjust Enabled" : "Fader Fine Adjust Disabled");
}

// The level is a position over a span: an unattached record gives 0 of 0, fine adjustment
// FADER_CENTRE of FADER_TRAVEL, otherwise the value's offset from the minimum over the range, e.g.
// minimum -10, maximum 10, value 5 gives 15 of 20.
void cEditFaderStrip::mLevel(u8 fader, const PARAMETER_SNAPSHOT& parameter, u8 draw) {
  cFaderStrip& strip = mPanel.FaderStrip();
  if (!parameter.attached) {
    strip.SetLevel(fader, 0, 0, draw);
  } else if (FineOn()) {
    strip.SetLevel(fader, FADER_CENTRE, FADER_TRAVEL, draw);
  } else {
    strip.SetLevel(fader, parameter.value - parameter.minimum,
                   parameter.maximum - parameter.minimum, draw);
  }
}

void cEditFaderStrip::Draw(u8 fader, ParameterAttachmentStructure* record) {
  if (fader >= FADER_COUNT) return;
  const PARAMETER_SNAPSHOT parameter =
      record == nullptr ? PARAMETER_SNAPSHOT{} : SnapshotAttachment(*record);
  cFaderStrip& strip = mPanel.FaderStrip();
  strip.SetLabel1(fader, parameter.attached ? parameter.shortName : "");
  strip.SetLabel2(fader, parameter.attached ? parameter.shortDisplay : "");
  // The held value is refreshed here so that the next fine move starts from the parameter's
  // current value.
  if (parameter.attached && FineOn()) mHeld[fader] = parameter.value;
  mLevel(fader, parameter, DRAW_LATER);
}

void cEditFaderStrip::Position(u8 fader, ParameterAttachmentStructure& record) {
  if (fader < FADER_COUNT) mLevel(fader, SnapshotAttachment(record), DRAW);
}

void cEditFaderStrip::Send() { mPanel.FaderStrip().Redraw(); }

bool cEditFaderStrip::Update(u8 fader, ParameterAttachmentStructure& record, bool thisDriver) {
  if (fader >= FADER_COUNT) return false;
  const PARAMETER_SNAPSHOT parameter = SnapshotAttachment(record);
  mPanel.FaderStrip().SetLabel2(fader, parameter.shortDisplay);
  if (mPanel.TouchedFader() == fader) mPanel.StatusLine().ShowParameter(record);
  // A change that came through this very record updates only the text and status line; the fader
  // stays where the hand holds it.
  if (thisDriver) return false;
  // With fine adjustment only the held value follows and the fader stays at the centre; otherwise
  // the fader follows the value and the record's own-move mark is cleared.
  if (FineOn()) {
    mHeld[fader] = parameter.value;
  } else {
    mLevel(fader, parameter, DRAW);
    ClearAttachmentOwnMove(record);
  }
  return true;
}

s32 cEditFaderStrip::Value(u8 fader, u32 position, const PARAMETER_SNAPSHOT& parameter) const {
  // A fader past the strip gives the parameter's own value, which Move treats as no change.
  if (fader >= FADER_COUNT) return parameter.value;
  return FineOn() ? FineFaderValue(mHeld[fader], position, parameter.minimum, parameter.maximum)
                  : CoarseFaderValue(position, parameter.minimum, parameter.maximum);
}

bool cEditFaderStrip::Move(u8 fader, u32 position, ParameterAttachmentStructure& record) {
  const PARAMETER_SNAPSHOT parameter = SnapshotAttachment(record);
  if (fader >= FADER_COUNT || !parameter.attached) return false;
  const s32 value = Value(fader, position, parameter);
  // An unchanged value sends nothing and returns false, so MoveRow counts no change.
  if (value == parameter.value) return false;
  mPanel.Core().AdjustLinearParameter(&record, static_cast<s16>(value), false);
  return true;
}

void cEditFaderStrip::Step(ParameterAttachmentStructure& selected, bool up) {
  const PARAMETER_SNAPSHOT parameter = SnapshotAttachment(selected);
  if (!parameter.attached || parameter.step == 0) return;
  // The sum is formed in s32 and clamped, e.g. value 32760 with step 10 gives 32770, clamped to
  // 32767.
  const s32 value = parameter.value + (up ? parameter.step : -s32{parameter.step});
  mPanel.Core().AdjustLinearParameter(
      &selected, static_cast<s16>(std::clamp<s32>(value, INT16_MIN, INT16_MAX)), false);
}

void cEditFaderStrip::Touch(ParameterAttachmentStructure& record, bool released) {
  // Only a release while the fine key is held resets the parameter, and only when it has a
  // default.
  if (released && mPanel.HeldKey() == KEY_FINE_ADJUST) {
    const PARAMETER_SNAPSHOT parameter = SnapshotAttachment(record);
    if (parameter.attached && parameter.hasDefault) {
      mPanel.Core().AdjustLinearParameter(&record, parameter.centreValue, true);
    }
  }
  mPanel.StatusLine().ShowParameter(record);
}

void cEditFaderStrip::ShowPage(u32 number) {
  const PARAMETER_SNAPSHOT selected = SnapshotAttachment(mPanel.Record(RECORD_SELECTED));
  char text[64];
  // An unattached selected record leaves the name empty, e.g. "Page 3: ".
  std::snprintf(text, sizeof text, "Page %u: %s", number, selected.attached ? selected.longName : "");
  mPanel.SetStatusText(text);
}

void cEditFaderStrip::ShowSelectedChange() {
  ParameterAttachmentStructure& selected = mPanel.Record(RECORD_SELECTED);
  // The change is taken only from a held record, and the status line shows it only when it changed
  // through this driver.
  if (!IsAttachmentHeld(selected)) return;
  const ATTACHMENT_CHANGE change = TakeAttachmentChange(selected);
  if (change.changed && change.thisDriver) mPanel.StatusLine().ShowParameter(selected);
}

void cEditFaderStrip::DrawRow(u32 first, u32 count) {
  // With first 8 and count 10, faders 0 and 1 show records 8 and 9 and every later fader is drawn
  // empty.
  for (u8 fader = 0; fader < FADER_COUNT; ++fader)
    Draw(fader, first + fader < count ? &mPanel.Record(first + fader) : nullptr);
  Send();
}

void cEditFaderStrip::PositionRow(u32 first, u32 count) {
  // Unlike DrawRow this stops at the last record and leaves later faders as they are.
  for (u8 fader = 0; fader < FADER_COUNT && first + fader < count; ++fader)
    Position(fader, mPanel.Record(first + fader));
}

u32 cEditFaderStrip::MoveRow(const LINK_RECEIVED_RECORD& record, u32 first, u32 count) {
  // data[0] is the record's kind, data[1] the fader and data[2] its position; anything else, or a
  // fader past the row, returns 0.
  const u8 fader = record.data[1];
  if (record.data[0] != REMOTE_FADER || fader >= FADER_COUNT || first + fader >= count) return 0;
  return Move(fader, record.data[2], mPanel.Record(first + fader)) ? 1 : 0;
}

void cEditFaderStrip::TouchRow(u8 fader, u32 first, u32 count, bool released) {
  if (fader >= FADER_COUNT || first + fader >= count) return;
  Touch(mPanel.Record(first + fader), released);
}
