/*
 * Holds register text per machine in the panel model's machine records and swaps it into the entry
 * as the current machine changes. mPending finds a machine's buffer, the name or the comment by
 * kind, and mProgramText reads the running program's text from the core's bank data. Create seeds
 * every machine from its running program. Hiding the entry and machine changes save the outgoing
 * machine's text and cursor position and load the incoming one's. A program load reseeds that
 * machine and resets its position.
 */
#include "remote/pages/cRegisterTextEntry.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/BankReading.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>
#include <memory>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;

}  // namespace

cRegisterTextEntry::cRegisterTextEntry(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner,
                                       u32 index, const REGISTER_TEXT_KIND& kind)
    : cTextEntry(sender, kind.registerEntry, &panel, owner, index),
      mPanel(panel),
      mKind(kind),
      mBox(sender, kind.registerBox) {}

char* cRegisterTextEntry::mPending(u32 machine) {
  // Null for an index out of range or a machine without a record; every caller skips the machine
  // then.
  if (machine >= mPanel.MachineCount()) return nullptr;
  const PANEL_MACHINE m = mPanel.Machine(machine);
  PANEL_MACHINE_RECORD* record = mPanel.MachineRecord(m.unit, m.partition);
  if (record == nullptr) return nullptr;
  return mKind.comment ? record->registerInformation : record->registerName;
}

u32 cRegisterTextEntry::mPendingSize() const {
  return mKind.comment ? PRESET_COMMENT_SIZE : PRESET_NAME_SIZE;
}

void cRegisterTextEntry::mProgramText(u32 machine, char* text, u32 size) {
  // Clearing first means each early return leaves an empty string, so size must be at least 1.
  text[0] = '\0';
  if (machine >= mPanel.MachineCount()) return;
  const PANEL_MACHINE m = mPanel.Machine(machine);
  cDRAVuserInterface& core = mPanel.Core();
  const s32 bank = core.CurrentBank(m.unit, m.partition);
  const s32 preset = core.CurrentPreset(m.unit, m.partition);
  if (bank < 0 || preset < 0 || preset >= static_cast<s32>(PROGRAMS_PER_BANK)) return;
  auto data = std::make_unique<BankDataStructure>();
  if (core.GetBankData(static_cast<u32>(bank), data.get(),
                       core.CurrentPartitionType(m.unit, m.partition), REGISTER_CURRENT_SET) != 0) {
    return;
  }
  const PresetInfoBlock& info = data->presets[preset].info;
  const char* field = mKind.comment ? info.comment : info.name;
  const size_t fieldSize = mKind.comment ? sizeof info.comment : sizeof info.name;
  size_t length = 0;
  while (length < fieldSize && length + 1 < size && field[length] != '\0') ++length;
  for (size_t i = 0; i < length; ++i) text[i] = field[i];
  text[length] = '\0';
}

void cRegisterTextEntry::Create() {
  mBox.Create();
  mBox.SetCaption(DRAW_LATER, mKind.boxCaption);
  cTextEntry::Create();
  SetCaption(DRAW_LATER, mKind.registerCaption);
  SetMaxLength(mKind.registerMax);
  // Each machine's pending text is replaced by its running program's text, and all saved positions
  // are cleared.
  for (u32 machine = 0; machine < mPanel.MachineCount(); ++machine) {
    if (char* pending = mPending(machine)) mProgramText(machine, pending, mPendingSize());
  }
  mPositions.fill(POSITION{});
  mShown = false;
  mShownMachine = -1;
}

void cRegisterTextEntry::KeepText() {
  const s32 machine = mPanel.CurrentMachineIndex();
  char* pending = machine < 0 ? nullptr : mPending(static_cast<u32>(machine));
  // snprintf cuts the text to the buffer and terminates it.
  if (pending != nullptr) std::snprintf(pending, mPendingSize(), "%s", Text());
}

void cRegisterTextEntry::mSavePosition(s32 machine) {
  if (machine < 0 || static_cast<u32>(machine) >= mPositions.size()) return;
  mPositions[static_cast<u32>(machine)] = {Scroll(), Cursor(), Highlight()};
}

void cRegisterTextEntry::mShowMachine() {
  const s32 machine = mPanel.CurrentMachineIndex();
  // Recorded so that a later machine change knows whose text and position to save.
  mShownMachine = machine;
  char* pending = machine < 0 ? nullptr : mPending(static_cast<u32>(machine));
  if (pending == nullptr) {
    SetText("", DRAW);
    mBox.SetBody(DRAW, "");
    return;
  }
  // The text is set without drawing; the widget base then draws it, and the machine's saved
  // position is restored.
  SetText(pending, DRAW_LATER);
  cTextEntryWidget::SetText(DRAW, Text());
  if (static_cast<u32>(machine) < mPositions.size()) {
    const POSITION& position = mPositions[static_cast<u32>(machine)];
    RestorePosition(position.scroll, position.cursor, position.highlight);
  }
  // The box buffer is PRESET_COMMENT_SIZE long for names as well as comments.
  char running[PRESET_COMMENT_SIZE];
  mProgramText(static_cast<u32>(machine), running, sizeof running);
  mBox.SetBody(DRAW, running);
}

void cRegisterTextEntry::Show(bool shown) {
  if (!shown) {
    // Only an entry that was shown saves its text, so hiding an unshown entry leaves the pending
    // text as it was.
    if (mShown) {
      KeepText();
      mSavePosition(mPanel.CurrentMachineIndex());
    }
    mShown = false;
  } else {
    mShowMachine();
    mShown = true;
  }
  cTextEntry::Show(shown);
  mBox.Show(shown);
}

void cRegisterTextEntry::Restore() {
  const s32 machine = mPanel.CurrentMachineIndex();
  char* pending = machine < 0 ? nullptr : mPending(static_cast<u32>(machine));
  SetText(pending == nullptr ? "" : pending, DRAW_LATER);
  cTextEntryWidget::SetText(DRAW, Text());
  Home();
}

u32 cRegisterTextEntry::OnSignal(const cAsyncMsg& message) {
  if (message.Type() == ASYNC_PROGRAM_CHANGE) {
    const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
    // Only loads count; the machine's edits are dropped for the loaded program's text, and its
    // position is reset.
    if (change.mode != PROGRAM_CHANGE_LOAD) return 0;
    const s32 machine = mPanel.FindMachine(change.unit, change.partition);
    if (machine < 0) return 0;
    if (char* pending = mPending(static_cast<u32>(machine))) {
      mProgramText(static_cast<u32>(machine), pending, mPendingSize());
    }
    if (static_cast<u32>(machine) < mPositions.size()) {
      mPositions[static_cast<u32>(machine)] = POSITION{};
    }
    // Only the shown entry of the current machine redraws; the function returns 1 once the signal
    // is used.
    if (mShown && machine == mPanel.CurrentMachineIndex()) Restore();
    return 1;
  }
  // A hidden entry was already saved by Show(false), so only a shown one saves here before loading
  // the new machine.
  if (message.Type() == ASYNC_MACHINE_CHANGE && mShown) {
    // The text and positions of the machine shown before are kept for it.
    if (mShownMachine >= 0 && static_cast<u32>(mShownMachine) < mPanel.MachineCount()) {
      if (char* pending = mPending(static_cast<u32>(mShownMachine))) {
        std::snprintf(pending, mPendingSize(), "%s", Text());
      }
      mSavePosition(mShownMachine);
    }
    mShowMachine();
    return 1;
  }
  return 0;
}

u32 cRegisterTextEntry::OnJoystick(const LINK_RECEIVED_RECORD& record) {
  // The joystick picks characters only while the entry is shown.
  if (!mShown) return 0;
  PickWithJoystick(record);
  return 1;
}
