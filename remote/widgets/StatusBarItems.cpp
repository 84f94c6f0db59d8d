/*
 * Implements the status bar items: each CreatePart creates the remote object, shows it and draws
 * from the core or panel model, and each OnFrameSignal redraws on the messages it follows, casting
 * the message to the payload type its message type carries. The automation box and the machine
 * status field's cells share one colour table indexed by partition automation state. While
 * timecode automation is disabled the box shows a fixed label and the cells are black on white.
 */
#include "remote/widgets/StatusBarItems.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

// The draw argument used for every setter call in this file, so each change is drawn at once.
constexpr u32 DRAW = 1;
constexpr u16 AUTOMATION_BOX_STYLE = 2;
constexpr u32 ORVEX_COLOUR = 16735324;
// Lock indicator states passed to SetState: LOCKED when the core reports lock, NOT_LOCKED
// otherwise.
constexpr u32 LOCKED = 0;
constexpr u32 NOT_LOCKED = 200;

struct AUTOMATION_LOOK {
  const char* text;
  u32 textColour;
  u32 background;
};

// By partition automation state 0 off, 1 read, 2 write, 3 update.
constexpr AUTOMATION_LOOK AUTOMATION_LOOKS[] = {
    {"OFF", COLOUR_BLACK, COLOUR_WHITE},
    {"READ", COLOUR_BLACK, COLOUR_GREEN},
    {"WRITE", COLOUR_WHITE, COLOUR_RED},
    {"Update", COLOUR_WHITE, COLOUR_DARK_RED},
};

// The look of a machine's automation state; null when the core does not report one.
const AUTOMATION_LOOK* AutomationLook(cPanelModel& panel, DSP_UNIT_ID unit, u32 partition) {
  // A failing core call or a state past the four table entries gives null, and callers then leave
  // their display untouched; state 3, for example, gives "Update" in white on dark red.
  PARTITION_AUTOMATION_STATE state;
  if (panel.Core().GetAutomationPartitionState(unit, partition, &state) != 0 ||
      state >= sizeof AUTOMATION_LOOKS / sizeof AUTOMATION_LOOKS[0]) {
    return nullptr;
  }
  return &AUTOMATION_LOOKS[state];
}

}  // namespace

const char* SampleRateText(SAMPLE_RATE rate) {
  switch (rate) {
    case 44100: return "44.1K";
    case 48000: return "48K";
    case 88200: return "88.2K";
    case 96000: return "96K";
    default: return "?";
  }
}

const char* ClockSourceText(u32 source) {
  switch (source) {
    case WORD_CLOCK_INTERNAL_44K1:
    case WORD_CLOCK_INTERNAL_48K: return "INT";
    case WORD_CLOCK_EXTERNAL: return "BNC";
    case WORD_CLOCK_AES_CARD_1: return "AES";
    default: return "?";
  }
}

// ---- sample rate ----

cSampleRateBox::cSampleRateBox(cLinkSender* sender, cPanelModel& panel)
    : cTextBox(sender, OBJECT_SAMPLE_RATE_BOX), mPanel(panel) {}

void cSampleRateBox::CreatePart() {
  Create();
  Show(true);
  mDraw(mPanel.Core().CurrentSampleRate());
}

void cSampleRateBox::mDraw(SAMPLE_RATE rate) {
  // The rate is kept so a wordclock source change, which carries no rate, can re-send the last
  // rate text.
  mShown = rate;
  SetText(DRAW, SampleRateText(rate));
}

void cSampleRateBox::OnFrameSignal(const cAsyncMsg& message) {
  // A source change re-sends the kept rate; a sample-rate message carries its new rate in value.
  if (message.Type() == ASYNC_WORDCLOCK_SOURCE) mDraw(mShown);
  if (message.Type() == ASYNC_SAMPLE_RATE) {
    mDraw(static_cast<const cAsyncValueMsg&>(message).value);
  }
}

// ---- clock source ----

cClockSourceBox::cClockSourceBox(cLinkSender* sender, cPanelModel& panel)
    : cTextBox(sender, OBJECT_CLOCK_SOURCE_BOX), mPanel(panel) {}

void cClockSourceBox::CreatePart() {
  Create();
  Show(true);
  // Both internal clocks map to "INT", so switching between them changes nothing shown.
  SetText(DRAW, ClockSourceText(mPanel.Core().CurrentWordclockSource()));
}

void cClockSourceBox::OnFrameSignal(const cAsyncMsg& message) {
  if (message.Type() != ASYNC_WORDCLOCK_SOURCE) return;
  // Clock source messages carry their value in the value-and-flag payload, not the plain value
  // payload.
  SetText(DRAW, ClockSourceText(static_cast<const cAsyncValueFlagMsg&>(message).value));
}

// ---- automation state ----

cAutomationStateBox::cAutomationStateBox(cLinkSender* sender, cPanelModel& panel)
    : cTextBox(sender, OBJECT_AUTOMATION_STATE_BOX), mPanel(panel) {}

void cAutomationStateBox::CreatePart() {
  Create();
  SetStyle(DRAW, AUTOMATION_BOX_STYLE);
  Show(true);
  mDraw();
}

void cAutomationStateBox::mDraw() {
  // With timecode automation disabled the box shows the fixed label in its own colour on white and
  // never reads a machine's state.
  if (!mPanel.Core().TimecodeAutomationEnabled()) {
    SetTextColour(DRAW, ORVEX_COLOUR);
    SetBackground(DRAW, COLOUR_WHITE);
    SetText(DRAW, "Orvex");
    return;
  }
  DSP_UNIT_ID unit;
  u32 partition;
  // Without a current machine, or with an unreadable state below, the box keeps whatever it last
  // showed.
  if (!mPanel.CurrentPair(&unit, &partition)) return;
  const AUTOMATION_LOOK* look = AutomationLook(mPanel, unit, partition);
  if (look == nullptr) return;
  SetTextColour(DRAW, look->textColour);
  SetBackground(DRAW, look->background);
  SetText(DRAW, look->text);
}

void cAutomationStateBox::OnFrameSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_MACHINE_CHANGE:
    case ASYNC_AUTOMATION_RUNNING:
    case ASYNC_AUTOMATION_PARTITION_STATE:
      mDraw();
      break;
    default:
      break;
  }
}

// ---- lock ----

cLockIndicator::cLockIndicator(cLinkSender* sender, cPanelModel& panel)
    : cIndicator(sender, OBJECT_LOCK_INDICATOR), mPanel(panel) {}

void cLockIndicator::CreatePart() {
  Create();
  Show(true);
  SetSymbol(DRAW, INDICATOR_SYMBOL_LOCK);
  // Any nonzero lock status lights the LOCKED state.
  SetState(mPanel.Core().CurrentLockStatus() ? LOCKED : NOT_LOCKED);
}

void cLockIndicator::OnFrameSignal(const cAsyncMsg& message) {
  if (message.Type() != ASYNC_LOCK) return;
  SetState(static_cast<const cAsyncValueMsg&>(message).value != 0 ? LOCKED : NOT_LOCKED);
}

// ---- machine status field ----

cMachineStatusField::cMachineStatusField(cLinkSender* sender, cPanelModel& panel)
    : cStatusField(sender, OBJECT_MACHINE_STATUS), mPanel(panel) {}

void cMachineStatusField::CreatePart() {
  Create();
  Show(true);
  mDrawCurrent();
  mDrawMutes();
  mDrawAllColours();
}

void cMachineStatusField::mDrawCurrent() {
  const s32 current = mPanel.CurrentMachine();
  DSP_UNIT_ID unit;
  u32 partition;
  // A negative current machine means none is selected; the caption is cleared and the cell marking
  // is left alone.
  if (current < 0 || !mPanel.CurrentPair(&unit, &partition)) {
    SetCaption(DRAW, "");
    return;
  }
  SetCurrentCell(DRAW, static_cast<u8>(current));
  std::string name;
  // The caption stays empty when the name lookup fails or returns an empty name; the unit is shown
  // one-based, so unit 0 reads "DSP Card 1", and snprintf cuts the text to CAPTION_MAX characters.
  char caption[cStatusField::CAPTION_MAX + 1] = "";
  if (mPanel.MachineConfigName(current, &name) == 0 && !name.empty()) {
    std::snprintf(caption, sizeof caption, "%s on DSP Card %u", name.c_str(), unit + 1);
  }
  SetCaption(DRAW, caption);
}

void cMachineStatusField::mDrawMutes() {
  // Machine i's mute mark goes in cell i, the same index FindMachine returns for a machine.
  for (u32 i = 0; i < mPanel.MachineCount(); ++i) {
    const PANEL_MACHINE machine = mPanel.Machine(i);
    SetMuteMark(static_cast<u8>(i), mPanel.Core().CurrentPartitionMute(machine.unit, machine.partition));
  }
  SetSystemMuteMark(mPanel.Core().CurrentSystemMute());
}

void cMachineStatusField::mDrawColours(s32 index) {
  // FindMachine gives a negative index for a machine not on the panel, so this guard lets callers
  // pass its result straight in.
  if (index < 0 || static_cast<u32>(index) >= mPanel.MachineCount()) return;
  const PANEL_MACHINE machine = mPanel.Machine(static_cast<u32>(index));
  // Black on white is the look while timecode automation is disabled; only the colours are used,
  // the text never is. When automation is enabled but the state is unreadable, the cell keeps its
  // old colours.
  AUTOMATION_LOOK look{"", COLOUR_BLACK, COLOUR_WHITE};
  if (mPanel.Core().TimecodeAutomationEnabled()) {
    const AUTOMATION_LOOK* state = AutomationLook(mPanel, machine.unit, machine.partition);
    if (state == nullptr) return;
    look = *state;
  }
  SetCellBackground(DRAW, static_cast<u8>(index), look.background);
  SetCellTextColour(DRAW, static_cast<u8>(index), look.textColour);
}

void cMachineStatusField::mDrawAllColours() {
  for (u32 i = 0; i < mPanel.MachineCount(); ++i) mDrawColours(static_cast<s32>(i));
}

void cMachineStatusField::OnFrameSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE:
      // A configuration change clears the caption and re-reads every mute mark from the core.
      SetCaption(DRAW, "");
      mDrawMutes();
      break;
    case ASYNC_MACHINE_CHANGE:
      mDrawCurrent();
      break;
    case ASYNC_PARTITION_MUTE: {
      const auto& mute = static_cast<const cAsyncMachineMsg&>(message);
      // A mute change for a machine not shown on the panel gives a negative index and is dropped.
      const s32 index = mPanel.FindMachine(mute.unit, mute.partition);
      if (index >= 0) SetMuteMark(static_cast<u8>(index), mute.value != 0);
      break;
    }
    case ASYNC_SYSTEM_MUTE:
      SetSystemMuteMark(static_cast<const cAsyncValueMsg&>(message).value != 0);
      break;
    case ASYNC_AUTOMATION_RUNNING:
      // Automation starting or stopping changes every cell between state colours and black on
      // white, so all are redrawn.
      mDrawAllColours();
      break;
    case ASYNC_AUTOMATION_PARTITION_STATE: {
      const auto& state = static_cast<const cAsyncMachineMsg&>(message);
      mDrawColours(mPanel.FindMachine(state.unit, state.partition));
      break;
    }
    default:
      break;
  }
}

// ---- global mix and global I/O ----

cGlobalIndicator::cGlobalIndicator(cLinkSender* sender, cPanelModel& panel, KIND kind)
    : cIndicator(sender, kind == GLOBAL_MIX ? OBJECT_GLOBAL_MIX_INDICATOR
                                            : OBJECT_GLOBAL_IO_INDICATOR),
      mPanel(panel),
      mKind(kind) {}

void cGlobalIndicator::mDraw(bool on) { SetState(on ? INDICATOR_LIT : INDICATOR_DARK); }

void cGlobalIndicator::CreatePart() {
  Create();
  Show(true);
  SetSymbol(DRAW, mKind == GLOBAL_MIX ? INDICATOR_SYMBOL_GLOBAL_MIX : INDICATOR_SYMBOL_GLOBAL_IO);
  mDraw(mKind == GLOBAL_MIX ? mPanel.CurrentGlobalMix() : mPanel.CurrentGlobalIO());
}

void cGlobalIndicator::OnFrameSignal(const cAsyncMsg& message) {
  if (message.Type() == ASYNC_MACHINE_CHANGE) {
    // On a machine change the lamp re-reads the new current machine's setting from the panel
    // model.
    mDraw(mKind == GLOBAL_MIX ? mPanel.CurrentGlobalMix() : mPanel.CurrentGlobalIO());
    return;
  }
  const ASYNC_MSG_TYPE mine = mKind == GLOBAL_MIX ? ASYNC_GLOBAL_MIX : ASYNC_GLOBAL_IO;
  if (message.Type() != mine) return;
  const auto& change = static_cast<const cAsyncMachineMsg&>(message);
  // A lamp shows only the current machine, so changes for any other machine are ignored.
  if (mPanel.IsCurrentMachine(change.unit, change.partition)) mDraw(change.value != 0);
}
