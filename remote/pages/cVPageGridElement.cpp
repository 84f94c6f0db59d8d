/*
 * Shows the soft-row assignments of the current machine's unit and partition as a grid in which
 * each slot has a class cell followed by its parameter cell. Every value is read from the core on
 * each call. The only state kept is the cursor, stored in the current machine's record so that
 * each machine has its own. Digits and fader touches select a slot, arrows move the cursor through
 * mMoveTo, and the list keys step the assignment at the cursor and write it back to the core.
 */
#include "remote/pages/cVPageGridElement.h"

#include "DRAV/interface/CommandCodes.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr u32 DRAW = 1;
// The grid is 4 columns by 5 rows, and the arrows stop at its edges.
constexpr u32 GRID_COLUMNS = 4;
constexpr u32 GRID_ROWS = 5;
constexpr u8 KEY_LIST_PREVIOUS = 176;
constexpr u8 KEY_LIST_NEXT = 177;
// Buffer size for parameter names, and the cap on algorithm name length.
constexpr u32 PARAMETER_NAME_TEXT = 64;

// Digit 1 to 9 is slot 0 to 8, digit 0 slot 9.
u32 SlotOfDigit(u8 key) { return key == KEY_DIGIT_0 ? 9 : key - KEY_DIGIT_1; }

// "Fader %d", "Joystick X" or "Joystick Y".
std::string SlotName(u32 slot) {
  if (slot == 8) return "Joystick X";
  if (slot == 9) return "Joystick Y";
  return "Fader " + std::to_string(slot + 1);
}

}  // namespace

SOFT_ROW_SLOT cVPageGridElement::Assignment(u32 slot) {
  SOFT_ROW_SLOT assignment{SOFT_ROW_EMPTY_OWNER, 0, 0};
  DSP_UNIT_ID unit;
  u32 partition;
  // No current pair or a failed core read gives a fresh empty slot, never what the failed call may
  // have left in assignment.
  if (!mPanel.CurrentPair(&unit, &partition) ||
      mPanel.Core().GetSoftRowData(unit, partition, slot, &assignment) != 0) {
    return SOFT_ROW_SLOT{SOFT_ROW_EMPTY_OWNER, 0, 0};
  }
  return assignment;
}

const char* cVPageGridElement::ClassName(u32 ownerClass) {
  switch (ownerClass) {
    case SOFT_ROW_EMPTY_OWNER: return "None";
    case TARGET_INPUT_SHELL: return "Input";
    case TARGET_OUTPUT_SHELL: return "Output";
    case TARGET_ALGORITHM: return "Algorithm";
    default: return "Ooops!";
  }
}

std::string cVPageGridElement::ParameterName(const SOFT_ROW_SLOT& assignment) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!mPanel.CurrentPair(&unit, &partition)) return "";
  char name[PARAMETER_NAME_TEXT] = "";
  // Input and output names are copied into the 64-byte buffer. An algorithm name comes back as a
  // pointer, is cut to 64 characters, and is empty when null.
  switch (assignment.ownerClass) {
    case TARGET_INPUT_SHELL:
      mPanel.Core().CurrentInputParameterName(unit, partition, assignment.parameterIndex, name,
                                              sizeof name);
      return name;
    case TARGET_OUTPUT_SHELL:
      mPanel.Core().CurrentOutputParameterName(unit, partition, assignment.parameterIndex, name,
                                               sizeof name);
      return name;
    case TARGET_ALGORITHM: {
      const char* text =
          mPanel.Core().CurrentAlgorithmParameterName(unit, partition, assignment.parameterIndex);
      return text == nullptr ? "" : std::string(text, strnlen(text, PARAMETER_NAME_TEXT));
    }
    case SOFT_ROW_EMPTY_OWNER:
      return "";
    default:
      return "Ooops!";
  }
}

u32 cVPageGridElement::mParameterCount(u32 ownerClass) {
  // Counts the class's parameters on the current machine; any class other than input, output and
  // algorithm counts 0.
  return mPanel.ForCurrentMachine(0u, [&](DSP_UNIT_ID unit, u32 partition) {
    switch (ownerClass) {
      case TARGET_INPUT_SHELL: return mPanel.Core().CurrentInputParameterCount(unit, partition);
      case TARGET_OUTPUT_SHELL: return mPanel.Core().CurrentOutputParameterCount(unit, partition);
      case TARGET_ALGORITHM: return mPanel.Core().CurrentAlgorithmParameterCount(unit, partition);
      default: return 0u;
    }
  });
}

u32 cVPageGridElement::Cursor() {
  const PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  // The arrow handlers treat any value at or above VPAGE_GRID_CELLS as no cursor.
  return record == nullptr ? VPAGE_GRID_NO_CURSOR : record->vpageCell;
}

std::string cVPageGridElement::mCellText(u32 cell) {
  const SOFT_ROW_SLOT assignment = Assignment(SlotOfCell(cell));
  return IsParameterCell(cell) ? ParameterName(assignment) : ClassName(assignment.ownerClass);
}

void cVPageGridElement::Fill() {
  for (u32 slot = 0; slot < VPAGE_SLOTS; ++slot) {
    const SOFT_ROW_SLOT assignment = Assignment(slot);
    // Cells are set without drawing; only the cursor draws, and then one Redraw paints the whole
    // grid.
    SetCell(0, ClassCellOf(slot), ClassName(assignment.ownerClass));
    SetCell(0, ClassCellOf(slot) + 1, ParameterName(assignment).c_str());
  }
  SetCursor(DRAW, static_cast<u16>(Cursor()));
  Redraw();
}

bool cVPageGridElement::mUnassignedParameterCell(u32 cell) {
  return IsParameterCell(cell) && Assignment(SlotOfCell(cell)).ownerClass == SOFT_ROW_EMPTY_OWNER;
}

// Stores the cursor for the machine, shows it and names the cell; 1.
u32 cVPageGridElement::mMoveTo(u32 cell) {
  if (PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord()) {
    // Stored as a byte in the machine's record, so Cursor returns it for this machine later.
    record->vpageCell = static_cast<u8>(cell);
  }
  SetCursor(DRAW, static_cast<u16>(cell));
  char text[96];
  // On slot 2's class cell holding an input this reads "Fader 3 Type: Input"; snprintf cuts the
  // text to the 96-byte buffer.
  std::snprintf(text, sizeof text, "%s %s: %s", SlotName(SlotOfCell(cell)).c_str(),
                IsParameterCell(cell) ? "Parameter" : "Type", mCellText(cell).c_str());
  mPanel.SetStatusText(text);
  return 1;
}

u32 cVPageGridElement::OnArrowLeft() {
  const u32 c = Cursor();
  // Stops in column 0. From cell 6, when cell 5 is the parameter cell of an unassigned slot, the
  // cursor skips to 4.
  if (c >= VPAGE_GRID_CELLS || c % GRID_COLUMNS == 0) return 0;
  return mMoveTo(mUnassignedParameterCell(c - 1) ? c - 2 : c - 1);
}

u32 cVPageGridElement::OnArrowRight() {
  const u32 c = Cursor();
  // Column 3 has no cell to its right.
  if (c >= VPAGE_GRID_CELLS || c % GRID_COLUMNS > 2) return 0;
  if (!mUnassignedParameterCell(c + 1)) return mMoveTo(c + 1);
  // Skips an unassigned parameter cell only when the cell after it is in the same row: from 2, an
  // unassigned cell 3 gives no move and 0.
  return (c + 1) % GRID_COLUMNS <= 2 ? mMoveTo(c + 2) : 0;
}

u32 cVPageGridElement::OnArrowUp() {
  const u32 c = Cursor();
  // The top row stops. When the cell above is an unassigned parameter cell, the cell to its left
  // is used.
  if (c >= VPAGE_GRID_CELLS || c < GRID_COLUMNS) return 0;
  return mMoveTo(mUnassignedParameterCell(c - GRID_COLUMNS) ? c - GRID_COLUMNS - 1 : c - GRID_COLUMNS);
}

u32 cVPageGridElement::OnArrowDown() {
  const u32 c = Cursor();
  // The bottom row, cells 16 to 19, stops.
  if (c >= VPAGE_GRID_CELLS || c / GRID_COLUMNS == GRID_ROWS - 1) return 0;
  return mMoveTo(mUnassignedParameterCell(c + GRID_COLUMNS) ? c + GRID_COLUMNS - 1
                                                             : c + GRID_COLUMNS);
}

void cVPageGridElement::SelectSlot(u32 slot) {
  PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  if (record == nullptr) return;
  u32 cell = VPAGE_GRID_NO_CURSOR;
  // Without an algorithm (ID -1) the cursor is cleared. With one, the cursor lands on the slot's
  // class cell, or on its parameter cell when the slot is assigned. The status line is not changed
  // here.
  if (mPanel.CurrentAlgorithmID() != -1) {
    cell = ClassCellOf(slot);
    if (Assignment(slot).ownerClass != SOFT_ROW_EMPTY_OWNER) ++cell;
  }
  record->vpageCell = static_cast<u8>(cell);
  SetCursor(DRAW, static_cast<u16>(cell));
}

u32 cVPageGridElement::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  // Only presses of remote keys are handled, and 1 marks a handled key.
  if (record.data[0] != REMOTE_KEY || record.data[2] != KEY_PRESSED) return 0;
  const u8 key = record.data[1];
  if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    SelectSlot(SlotOfDigit(key));
  } else if (IsFaderTouch(key)) {
    SelectSlot(key - KEY_FADER_TOUCH_FIRST);
  } else if (key == KEY_LIST_NEXT || key == KEY_LIST_PREVIOUS) {
    StepAssignment(key == KEY_LIST_NEXT);
  } else {
    return 0;
  }
  return 1;
}

void cVPageGridElement::StepAssignment(bool forward) {
  const u32 cell = Cursor();
  DSP_UNIT_ID unit;
  u32 partition;
  // Needs a cursor, an algorithm and a current pair.
  if (cell >= VPAGE_GRID_CELLS || mPanel.CurrentAlgorithmID() == -1 ||
      !mPanel.CurrentPair(&unit, &partition)) {
    return;
  }
  const u32 slot = SlotOfCell(cell);
  SOFT_ROW_SLOT assignment = Assignment(slot);
  if (IsParameterCell(cell)) {
    const u32 count = mParameterCount(assignment.ownerClass);
    if (count == 0) return;  // a class without parameters has nothing to step through
    u32 index = assignment.parameterIndex;
    // Steps at most count times, skipping indices with empty names. With count 4, index 3 forward
    // goes to 0, or to 1 if 0 has no name. If every name is empty, the index comes back to where
    // it started.
    for (u32 tries = 0; tries < count; ++tries) {
      index = forward ? (index + 1) % count : (index + count - 1) % count;
      assignment.parameterIndex = index;
      if (!ParameterName(assignment).empty()) break;
    }
    mPanel.SetStatusText(ParameterName(assignment).c_str());
    mPanel.Core().SetSoftRowSlot(unit, partition, slot, &assignment);
    return;
  }
  // The class order forward is empty, algorithm, input, output, empty, and backward it is the
  // reverse. The algorithm is left out when it has no parameters.
  const bool algorithmHasParameters = mParameterCount(TARGET_ALGORITHM) != 0;
  auto next = [&](u32 ownerClass) -> u32 {
    switch (ownerClass) {
      case TARGET_INPUT_SHELL:
        return forward ? TARGET_OUTPUT_SHELL
                       : (algorithmHasParameters ? TARGET_ALGORITHM : SOFT_ROW_EMPTY_OWNER);
      case TARGET_OUTPUT_SHELL:
        return forward ? SOFT_ROW_EMPTY_OWNER : TARGET_INPUT_SHELL;
      case SOFT_ROW_EMPTY_OWNER:
        return forward ? (algorithmHasParameters ? TARGET_ALGORITHM : TARGET_INPUT_SHELL)
                       : TARGET_OUTPUT_SHELL;
      default:  // the algorithm
        return forward ? TARGET_INPUT_SHELL : SOFT_ROW_EMPTY_OWNER;
    }
  };
  assignment.ownerClass = next(assignment.ownerClass);
  // A new class starts at parameter 0.
  assignment.parameterIndex = 0;
  mPanel.SetStatusText(ClassName(assignment.ownerClass));
  // If the core refuses an input class, the next class in the same direction is tried once. That
  // result is ignored, and the status line keeps the first class's name.
  if (mPanel.Core().SetSoftRowSlot(unit, partition, slot, &assignment) != 0 &&
      assignment.ownerClass == TARGET_INPUT_SHELL) {
    assignment.ownerClass = next(assignment.ownerClass);
    mPanel.Core().SetSoftRowSlot(unit, partition, slot, &assignment);
  }
}
