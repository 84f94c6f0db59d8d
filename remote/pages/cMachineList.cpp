/*
 * Lists the panel's machines one line each (number, bank, program, mute, mix and IO source,
 * configuration) with the cursor on the selected machine; mSelected -1 means none. Choose moves
 * the cursor and either reports the choice to the owner page or selects the machine on the panel
 * itself, then shows "Machine n". Digit keys 1 to 8 choose a machine directly, while the Machine
 * key and the arrow and previous/next keys step with wrapping. Signals redraw one machine's line,
 * refill the whole list on a configuration change, or move the cursor to the panel's current
 * machine.
 */
#include "remote/pages/cMachineList.h"

#include "DRAV/interface/PresetRecords.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr u32 DRAW = 1;
constexpr u8 FIRST_MACHINE_DIGIT = KEY_DIGIT_1;
// The eight machine digit keys are taken as consecutive key codes from KEY_DIGIT_1.
constexpr u8 LAST_MACHINE_DIGIT = KEY_DIGIT_1 + 7;  // digits 1 to 8
constexpr u32 NAME_SIZE = 64;
constexpr u16 NO_MARKER = 255;
constexpr MACHINE_LIST_LINE EMPTY_LINE{"", "", "", "", "", "", ""};

}  // namespace

cMachineList::cMachineList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner)
    : cMachineListWidget(sender, OBJECT_MACHINE_LIST, owner), mPanel(panel) {}

void cMachineList::Create() {
  mCount = 0;
  mSelected = -1;
  cMachineListWidget::Create();
  Fill();
}

// The widget keeps no lines of its own: the lines of machines that are gone (a card now runs
// fewer) are cleared, so that none of them stays on the screen below the new list.
void cMachineList::Fill() {
  // With 4 machines before and 2 now, rows 2 and 3 are cleared.
  const u32 previous = mCount;
  mSelected = -1;
  mCount = mPanel.MachineCount();
  for (u32 row = mCount; row < previous; ++row) SetLine(DRAW, static_cast<u8>(row), EMPTY_LINE);
  for (u32 machine = 0; machine < mCount; ++machine) DrawLine(machine);
  SetMarker(DRAW, NO_MARKER);
  // mSelected was reset to -1 so Choose(0) is not skipped as the same index; with report false it
  // selects machine 0 on the panel. With no machines Choose returns -1 and does nothing.
  Choose(0, false, false);
}

void cMachineList::DrawLine(u32 machine) {
  // A line is drawn only for a machine both in the list and still on the panel.
  if (machine >= mCount || machine >= mPanel.MachineCount()) return;
  const PANEL_MACHINE pair = mPanel.Machine(machine);
  cDRAVuserInterface& core = mPanel.Core();
  char number[12];
  std::snprintf(number, sizeof number, "%u", machine + 1);
  std::string bank;
  std::string program;
  const s32 bankNumber = core.CurrentBank(pair.unit, pair.partition);
  // No algorithm shows "No Program Loaded"; an algorithm with bank -1 is a raw algorithm named by
  // its algorithm; otherwise the bank's name comes from the core, left empty if GetBankData fails.
  if (core.CurrentAlgorithmID(pair.unit, pair.partition) == -1) {
    bank = "No Program Loaded";
  } else if (bankNumber == -1) {
    bank = "+++Raw Algorithm+++";
    char name[NAME_SIZE] = "";
    core.CurrentAlgorithmName(pair.unit, pair.partition, name, sizeof name);
    program = name;
  } else {
    BankDataStructure data{};
    if (core.GetBankData(static_cast<u32>(bankNumber), &data,
                         core.CurrentPartitionType(pair.unit, pair.partition),
                         REGISTER_CURRENT_SET) == 0) {
      // strnlen keeps the copy within the name array even when it holds no terminator.
      bank.assign(data.name, strnlen(data.name, sizeof data.name));
    }
    program = mPanel.ProgramName(static_cast<s32>(machine));
  }
  std::string configuration;
  mPanel.MachineConfigName(static_cast<s32>(machine), &configuration);
  // The line points into the local strings, which stay alive until SetLine below.
  const MACHINE_LIST_LINE line{
      number,
      bank.c_str(),
      program.c_str(),
      core.CurrentPartitionMute(pair.unit, pair.partition) ? "M" : "",
      core.CurrentGlobalMix(pair.unit, pair.partition) ? "MCH" : "PGM",
      core.CurrentGlobalIO(pair.unit, pair.partition) ? "MCH" : "PGM",
      configuration.c_str(),
  };
  SetLine(DRAW, static_cast<u8>(machine), line);
}

int cMachineList::Choose(s32 index, bool atOnce, bool report) {
  // -1 and the current index return 0 without change; any other index outside the list returns -1.
  if (index == mSelected || index == -1) return 0;
  if (index < 0 || static_cast<u32>(index) >= mCount) return -1;
  mSelected = index;
  SetCursor(DRAW, static_cast<u16>(index));
  if (report) {
    // atOnce passes 0 to the owner, otherwise 1.
    mReport(MACHINE_LIST_EVENT_CHOSEN, atOnce ? 0 : 1, 0);
  } else {
    mPanel.SelectMachine(index, 0, true);
  }
  char text[32];
  std::snprintf(text, sizeof text, "Machine %d", index + 1);
  mPanel.SetStatusText(text);
  return 0;
}

u32 cMachineList::SetFocus(u32 visible, u32 focused, u32 direction) {
  // On gaining focus every line is redrawn and the cursor set on the panel's current machine
  // without Choose, so nothing is reported or selected.
  if (focused != 0) {
    for (u32 machine = 0; machine < mCount; ++machine) DrawLine(machine);
    const s32 current = mPanel.CurrentMachineIndex();
    if (current >= 0 && static_cast<u32>(current) < mCount) {
      mSelected = current;
      SetCursor(DRAW, static_cast<u16>(current));
    }
  }
  return cMachineListWidget::SetFocus(visible, focused, direction);
}

// The next (or previous) machine, wrapping at the ends.
void cMachineList::mStep(s32 step) {
  if (mCount == 0) return;
  // With none selected the step starts from machine 0; with 3 machines, selected 0 and step -1, (0
  // - 1 + 3) % 3 gives 2.
  const s32 from = mSelected < 0 ? 0 : mSelected;
  const s32 count = static_cast<s32>(mCount);
  Choose((from + step + count) % count, false, true);
}

u32 cMachineList::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32) {
  if (record.data[0] != REMOTE_KEY) return 0;
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  if (pressed && key >= FIRST_MACHINE_DIGIT && key <= LAST_MACHINE_DIGIT) {
    Choose(key - FIRST_MACHINE_DIGIT, true, true);
  } else if (!pressed && key == KEY_MACHINE && handled == 0 && switched == 0) {
    mStep(1);
  } else if (pressed && (key == KEY_UP || key == KEY_PREVIOUS)) {
    mStep(-1);
  } else if (pressed && (key == KEY_DOWN || key == KEY_NEXT)) {
    mStep(1);
  }
  // Every key is returned as unhandled (0).
  return 0;
}

void cMachineList::mRedrawMachine(DSP_UNIT_ID unit, u32 partition) {
  const s32 machine = mPanel.FindMachine(unit, partition);
  // A machine that FindMachine does not find on the panel is ignored.
  if (machine >= 0) DrawLine(static_cast<u32>(machine));
}

u32 cMachineList::OnSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE:
      Fill();
      break;
    case ASYNC_PROGRAM_CHANGE: {
      const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
      mRedrawMachine(change.unit, change.partition);
      break;
    }
    case ASYNC_PARTITION_MUTE:
    case ASYNC_GLOBAL_MIX:
    case ASYNC_GLOBAL_IO: {
      const auto& change = static_cast<const cAsyncMachineMsg&>(message);
      mRedrawMachine(change.unit, change.partition);
      break;
    }
    case ASYNC_MACHINE_CHANGE: {
      // Only the cursor follows the panel's current machine; nothing is reported or selected.
      const s32 current = mPanel.CurrentMachineIndex();
      if (current >= 0 && static_cast<u32>(current) < mCount) {
        mSelected = current;
        SetCursor(DRAW, static_cast<u16>(current));
      }
      break;
    }
    default:
      break;
  }
  return 0;
}
