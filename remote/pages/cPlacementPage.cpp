/*
 * Runs one shell placement page, input or output as its kind says. On activation it attaches the
 * shell's parameters through the panel model, three records per channel (level, X, Y), and draws
 * the fader strip, the placement grid, help and the joystick option; leaving the page detaches
 * them. Channel choices from the element reach mSelectNow, either at once or when the channel
 * timer expires, and attach the joystick to that channel's axes. OnTick scans the channels for
 * changes made by the core. The option row assigns the joystick soft row or toggles the I/O type,
 * and configuration, program and machine signals attach and redraw again.
 */
#include "remote/pages/cPlacementPage.h"

#include "DRAV/interface/SoftRowSlot.h"
#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cConfirmCallback.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/cJoystickElement.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr u32 DRAW = 1;
constexpr u32 DRAW_LATER = 0;
constexpr u32 PARAMETERS_PER_CHANNEL = 3;
// Channel 0's axes decide the panner mode for every channel.
constexpr u32 RECORD_FIRST_Y = 2;  // channel 0's Y
constexpr u32 RECORD_FIRST_X = 1;
constexpr u32 SOFT_ROW_X = 8;
constexpr u32 SOFT_ROW_Y = 9;
constexpr u32 OK_KEY = 3;

// Channel 2 uses record 6 for level, 7 for X and 8 for Y.
u32 Level(u32 channel) { return PARAMETERS_PER_CHANNEL * channel; }
u32 AxisX(u32 channel) { return PARAMETERS_PER_CHANNEL * channel + 1; }
u32 AxisY(u32 channel) { return PARAMETERS_PER_CHANNEL * channel + 2; }

// An axis that is attached but has equal bounds cannot move.
bool FixedAxis(const PARAMETER_SNAPSHOT& axis) {
  return axis.attached && axis.minimum == axis.maximum;
}

u8 Scaled(s16 value) {
  // The value is scaled first and then clamped to 0..255, so negative or large results stop at the
  // grid's edges instead of wrapping in the u8 cast.
  return static_cast<u8>(std::clamp<s32>(static_cast<s32>(value * PLACEMENT_SCALE), 0, 255));
}

}  // namespace

cPlacementPage::cPlacementPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex,
                               const PLACEMENT_PAGE_KIND& kind)
    : cRemotePage(context, pageIndex),
      mKind(kind),
      mHelp(context.sender, kind.helpId, this),
      mPlacement(context.sender, kind.placementId, *context.host, this),
      mChannelTimer(context.sender, kind.timerId, this),
      mStrip(*context.panel) {}

void cPlacementPage::Create() {
  mAttached = mActive = mPanners = false;
  mChannels = 0;
  mMode = PANNER_BOTH_AXES;
  mScan.Restart();
  mHelp.Create();
  mHelp.SetCaption(DRAW, "HELP");
  mHelpShown.clear();
  // Until the first attach, help shows the no-panners text when the kind has one, otherwise the
  // positioning text.
  mSetHelp(mKind.noPannersHelp != nullptr ? mKind.noPannersHelp : mKind.positioningHelp);
  mPlacement.Create();
  mPlacement.SetCaption(DRAW, mKind.title);
  mChannelTimer.Create();
  SetInitialFocus(&mPlacement);
}

void cPlacementPage::Activate() {
  mActive = true;
  SelectTab();
  // No redraw is passed because the widgets are shown just after.
  mAttachAndDraw(false);
  mContext.panel->OptionRows().SetOptionsListener(this);
  mHelp.Show(true);
  mPlacement.Show(true);
}

void cPlacementPage::Deactivate() {
  // Stopping the timer drops a pending timed choice instead of applying it after the page is left.
  mChannelTimer.Stop();
  mActive = false;
  mHelp.Show(false);
  mPlacement.Show(false);
  mContext.panel->OptionRows().SetOptionsListener(nullptr);
  mDetach();
}

u32 cPlacementPage::DrawTab() {
  SetTabLabel(mKind.tab);
  return 0;
}

u32 cPlacementPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

void cPlacementPage::Selected() { SetStatusText(mKind.selectedStatus); }

bool cPlacementPage::mHasAlgorithm() { return mContext.panel->CurrentAlgorithmID() != -1; }

bool cPlacementPage::mKeysEnabled() { return mHasAlgorithm() && (mKind.output || mPanners); }

u8& cPlacementPage::mStoredChannel() {
  PANEL_MACHINE_RECORD* record = mContext.panel->CurrentMachineRecord();
  // With no machine record, the reference points to mNoChannel, reset to 255 on every call, so a
  // write through it is lost and a read selects nothing.
  if (record == nullptr) return mNoChannel = NO_PLACEMENT_CHANNEL;
  // The chosen channel is kept in the machine record, separately for the output and input pages.
  return mKind.output ? record->outputChannel : record->inputChannel;
}

// A channel whose X parameter cannot move (the input page shows it without label or point).
bool cPlacementPage::mFixed(u32 channel) {
  return !mKind.output && FixedAxis(SnapshotAttachment(mContext.panel->Record(AxisX(channel))));
}

void cPlacementPage::mSetHelp(const char* text) {
  // The body is sent only when the text differs from the last text sent.
  if (mHelpShown == text) return;
  mHelpShown = text;
  mHelp.SetBody(DRAW, text);
}

void cPlacementPage::mAttachAndDraw(bool redraw) {
  cPanelModel& panel = *mContext.panel;
  mScan.Restart();
  // The attached count is capped at SHELL_RECORDS and only whole triples count, so 8 records give
  // 2 channels.
  const u32 count = std::min(panel.AttachShellParameters(mKind.output), SHELL_RECORDS);
  mChannels = static_cast<u8>(count / PARAMETERS_PER_CHANNEL);
  mDrawStrip();
  // mPanners must be set here before mKeysEnabled reads it on the next line.
  mPanners = mPreparePlacement();
  mPlacement.SetChannels(mChannels, mKeysEnabled());
  // An output page draws the grid whenever an algorithm is loaded; an input page draws it only
  // when it has panners.
  if (mHasAlgorithm() && (mKind.output || mPanners)) mDrawPlacement();
  // A kind without no-panners help always shows the positioning help.
  const bool positioning = mPanners || mKind.noPannersHelp == nullptr;
  mSetHelp(positioning ? mKind.positioningHelp : mKind.noPannersHelp);
  panel.OptionRows().SetOptionLabel(DRAW, PLACEMENT_OPTION_JOYSTICK,
                                    mKind.output || mPanners ? "J-STICK" : "");
  if (redraw) mPlacement.Redraw();
  mAttached = true;
}

void cPlacementPage::mDetach() {
  // Only the first call after an attach releases the records, so the deactivate and signal paths
  // can both call this.
  if (!mAttached) return;
  mAttached = false;
  mContext.panel->DetachAll(SHELL_RECORDS);
}

void cPlacementPage::mDrawStrip() {
  for (u8 fader = 0; fader < FADER_COUNT; ++fader) {
    // Faders past the channel count are drawn with no record.
    mStrip.Draw(fader, fader < mChannels ? &mContext.panel->Record(Level(fader)) : nullptr);
  }
  mStrip.Send();
}

// The input page without panners: no mode, no channels, nothing for the joystick.
void cPlacementPage::mNoPanners() {
  mMode = PANNER_BOTH_AXES;
  mPlacement.SetPannerMode(DRAW, mMode);
  mPlacement.SetChannelCount(DRAW, 0);
  mContext.joystick->ClearLockState(DRAW);
}

// Mode and channel count; false when there are no panners.
bool cPlacementPage::mPreparePlacement() {
  cPanelModel& panel = *mContext.panel;
  if (!mHasAlgorithm()) {
    // Without an algorithm, the output page marks the joystick unassigned while the input page
    // clears its lock; both pages show no channels.
    if (mKind.output) {
      mMode = PANNER_BOTH_AXES;
      mPlacement.SetPannerMode(DRAW, mMode);
      mPlacement.SetChannelCount(DRAW, 0);
      mContext.joystick->SetAxisState(DRAW_LATER, JOYSTICK_NOT_ASSIGNED);
    } else {
      mNoPanners();
    }
    return false;
  }
  const PARAMETER_SNAPSHOT y = SnapshotAttachment(panel.Record(RECORD_FIRST_Y));
  // When channel 0's Y is not attached, mMode keeps its previous value.
  if (y.attached) {
    if (!FixedAxis(y)) {
      mMode = PANNER_BOTH_AXES;
    } else if (!mKind.output &&
               FixedAxis(SnapshotAttachment(panel.Record(RECORD_FIRST_X)))) {
      mNoPanners();
      return false;
    } else {
      mMode = PANNER_X_ONLY;
    }
  }
  mPlacement.SetPannerMode(DRAW, mMode);
  mPlacement.SetChannelCount(DRAW, mChannels);
  // Panners count as present only when at least one channel was attached.
  return mChannels > 0;
}

void cPlacementPage::mDrawPlacement() {
  cPanelModel& panel = *mContext.panel;
  for (u8 channel = 0; channel < PLACEMENT_CHANNELS; ++channel) {
    const bool exists = channel < mChannels;
    const PARAMETER_SNAPSHOT level =
        exists ? SnapshotAttachment(panel.Record(Level(channel))) : PARAMETER_SNAPSHOT{};
    // A fixed input channel gets an empty label and sits at the centre.
    const bool fixed = exists && mFixed(channel);
    mPlacement.SetChannelLabel(channel, level.attached && !fixed ? level.shortName : "");
    const PARAMETER_SNAPSHOT x =
        exists ? SnapshotAttachment(panel.Record(AxisX(channel))) : PARAMETER_SNAPSHOT{};
    const PARAMETER_SNAPSHOT y =
        exists ? SnapshotAttachment(panel.Record(AxisY(channel))) : PARAMETER_SNAPSHOT{};
    if (x.attached && y.attached && !fixed) {
      mPlacement.SetPosition(DRAW_LATER, channel, Scaled(x.value), Scaled(y.value));
    } else {
      mPlacement.SetPosition(DRAW_LATER, channel, PLACEMENT_CENTRE, PLACEMENT_CENTRE);
    }
  }
  // Select refuses a stored 255 or any channel at or past the count, which leaves no channel
  // selected.
  mPlacement.Select(mStoredChannel(), true);
}

u32 cPlacementPage::OnElementEvent(u32, u32 event, u32 channel, u32 now) {
  if (event != PLACEMENT_EVENT_CHANNEL) return 0;
  // A nonzero now applies the choice at once. Otherwise the timer restarts on each step, so only
  // the last step reaches mSelectNow.
  if (now != 0) {
    mSelectNow(static_cast<u8>(channel));
  } else {
    mChannelTimer.Start();
  }
  return 0;
}

void cPlacementPage::mSelectNow(u8 channel) {
  if (channel >= mChannels) return;
  cPanelModel& panel = *mContext.panel;
  mChannelTimer.Stop();
  // Writing the channel into the machine record makes the next attach select it again.
  mStoredChannel() = channel;
  mPlacement.SetCurrentChannel(DRAW, channel);
  const PARAMETER_SNAPSHOT level = SnapshotAttachment(panel.Record(Level(channel)));
  mContext.joystick->Attach(level.attached ? level.shortName : "", &panel.Record(AxisX(channel)),
                            &panel.Record(AxisY(channel)));
  mContext.joystick->Redraw();
}

void cPlacementPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (!mChannelTimer.IsExpiry(record)) return;
  mChannelTimer.Stop();
  mSelectNow(mPlacement.Current());
}

u32 cPlacementPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  if (record.data[0] == REMOTE_KEY) {
    const u8 key = record.data[1];
    const bool pressed = record.data[2] == KEY_PRESSED;
    // Arrows are handled first. The lock key applies a pending timed choice so that the lock acts
    // on the channel shown.
    if (pressed && ArrowKey(key)) {
      // moved within or out of the focused element
    } else if (pressed && key == KEY_JOYSTICK_LOCK) {
      if (mChannelTimer.IsRunning()) mSelectNow(mPlacement.Current());
      mContext.joystick->ToggleLock();
    } else if (!pressed && key == KEY_FINE_ADJUST) {
      mStrip.ToggleFine();
      mDrawStrip();
    } else if (pressed && IsFaderTouch(key)) {
      // The touch key's offset from the first touch key is the fader whose level is shown on the
      // status line.
      const u32 channel = key - KEY_FADER_TOUCH_FIRST;
      mContext.panel->StatusLine().ShowParameter(mContext.panel->Record(Level(channel)));
    }
  }
  // Every key also goes to the focused element, for example digits to the placement grid.
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, 0);
}

u32 cPlacementPage::OnFader(const LINK_RECEIVED_RECORD& record) {
  const u8 fader = record.data[1];
  // A fader record counts only while records are attached and the fader has a channel.
  if (record.data[0] != REMOTE_FADER || !mAttached || fader >= FADER_COUNT ||
      fader >= mChannels) {
    return 0;
  }
  return mStrip.Move(fader, record.data[2], mContext.panel->Record(Level(fader))) ? 1 : 0;
}

// One channel as the core changed it; true when something changed.
bool cPlacementPage::mUpdateChannel(u32 channel) {
  cPanelModel& panel = *mContext.panel;
  const u8 fader = static_cast<u8>(channel);
  bool updated = false;
  ParameterAttachmentStructure& level = panel.Record(Level(channel));
  if (IsAttachmentHeld(level)) {
    const ATTACHMENT_CHANGE change = TakeAttachmentChange(level);
    if (change.changed) {
      updated = true;
      mStrip.Update(fader, level, change.thisDriver);
    }
  }
  ParameterAttachmentStructure& x = panel.Record(AxisX(channel));
  ParameterAttachmentStructure& y = panel.Record(AxisY(channel));
  if (IsAttachmentHeld(x) && IsAttachmentHeld(y)) {
    // Both changes are taken before they are tested, so a change in X does not skip taking Y's
    // change.
    const bool xChanged = TakeAttachmentChange(x).changed;
    const bool yChanged = TakeAttachmentChange(y).changed;
    if (xChanged || yChanged) {
      updated = true;
      mPlacement.SetPosition(DRAW, channel, Scaled(SnapshotAttachment(x).value),
                             Scaled(SnapshotAttachment(y).value));
      // The joystick is polled only for the stored channel, the one mSelectNow attaches it to.
      if (channel == mStoredChannel()) mContext.joystick->Poll();
    }
  }
  return updated;
}

u32 cPlacementPage::OnTick() {
  if (!mAttached || mChannels == 0) return 0;
  cPanelModel& panel = *mContext.panel;
  // Every channel's fader goes back where it belongs when something covered the strip.
  if (panel.TakeRedrawNeeded()) {
    for (u8 fader = 0; fader < mChannels; ++fader) {
      mStrip.Position(fader, panel.Record(Level(fader)));
    }
  }
  // The scan state persists across ticks and is restarted by every attach.
  mScan.Run(mChannels, 1, [this](u32 channel) { return mUpdateChannel(channel); });
  return 0;
}

void cPlacementPage::mAssignJoystick() {
  cPanelModel& panel = *mContext.panel;
  DSP_UNIT_ID unit;
  u32 partition;
  // Nothing is assigned without a current machine and an algorithm, or, on an input page, without
  // panners.
  if (!panel.CurrentPair(&unit, &partition) || !mHasAlgorithm() || !(mKind.output || mPanners)) {
    return;
  }
  const u8 channel = mStoredChannel();
  if (channel >= mChannels) return;
  const PARAMETER_SNAPSHOT firstY = SnapshotAttachment(panel.Record(RECORD_FIRST_Y));
  // Channel 0's Y decides, as in mPreparePlacement; a fixed Y leaves the joystick's Y soft row
  // slot empty.
  if (!firstY.attached) return;
  const SOFT_ROW_SLOT x{mKind.ownerClass, 0, AxisX(channel)};
  const SOFT_ROW_SLOT y = FixedAxis(firstY) ? SOFT_ROW_SLOT{SOFT_ROW_EMPTY_OWNER, 0, 0}
                                            : SOFT_ROW_SLOT{mKind.ownerClass, 0, AxisY(channel)};
  // Soft row slots 8 and 9 receive the chosen channel's X and Y parameters for the current unit
  // and partition.
  panel.Core().SetSoftRowSlot(unit, partition, SOFT_ROW_X, &x);
  panel.Core().SetSoftRowSlot(unit, partition, SOFT_ROW_Y, &y);
  char text[64];
  std::snprintf(text, sizeof text, "%s Assigned to Joystick", mPlacement.Label(channel));
  SetStatusText(text);
}

void cPlacementPage::mToggleIoType() {
  cPanelModel& panel = *mContext.panel;
  DSP_UNIT_ID unit;
  u32 partition;
  if (!panel.CurrentPair(&unit, &partition)) return;
  // The new setting is the inverse of the panel's current one, and the status text names the new
  // setting.
  const bool global = !panel.CurrentGlobalIO();
  const ERRVAL result = panel.Core().SetGlobalIO(unit, partition, global);
  if (result == 0) {
    SetStatusText(global ? "I/O: Ignore Program Setting" : "I/O: Use Program Setting");
  } else if (result == ERRVAL_AUTOMATION_ACTIVE) {
    SOFT_KEY_LABELS labels{};
    labels[OK_KEY] = "OK";
    cMessageBox& box = panel.MessageBox();
    box.Ask("Cannot Change I/O Type While Automation is Running...\n"
            "Press OK to continue using the current I/O type",
            labels, std::make_unique<cCloseOnOkCallback>(box), false);
  }
}

void cPlacementPage::OnOptionsEvent(u32, u32 event, u32 index, u32) {
  switch (event) {
    case OPTIONS_ACTIVATED:
      SetStatusText(mKind.enabledStatus);
      mContext.panel->OptionRows().SetOptionLabel(DRAW, PLACEMENT_OPTION_IO_TYPE, "I/O TYPE");
      mContext.panel->OptionRows().SetOptionLabel(DRAW, PLACEMENT_OPTION_JOYSTICK,
                                                  mKind.output || mPanners ? "J-STICK" : "");
      break;
    case OPTIONS_DEACTIVATED:
      SetStatusText(mKind.disabledStatus);
      break;
    case OPTIONS_CHOSEN:
      if (index == PLACEMENT_OPTION_JOYSTICK) mAssignJoystick();
      if (index == PLACEMENT_OPTION_IO_TYPE) mToggleIoType();
      break;
    default:
      break;
  }
}

void cPlacementPage::OnSignal(const cAsyncMsg& message) {
  if (!mActive) return;
  cPanelModel& panel = *mContext.panel;
  switch (message.Type()) {
    // A configuration change turns off fine adjust and clears the joystick lock, then detaches and
    // attaches again with a redraw.
    case ASYNC_CONFIGURATION_CHANGE:
      panel.SetFineAdjust(false);
      mContext.joystick->ClearLockState(DRAW_LATER);
      mDetach();
      mAttachAndDraw(true);
      break;
    case ASYNC_PROGRAM_CHANGE: {
      const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
      // A program change on another machine is ignored; the current machine is attached again
      // without a detach first.
      if (panel.IsCurrentMachine(change.unit, change.partition)) mAttachAndDraw(true);
      break;
    }
    case ASYNC_MACHINE_CHANGE:
      mContext.joystick->ClearLockState(DRAW_LATER);
      mDetach();
      mAttachAndDraw(true);
      break;
    default:
      break;
  }
}
