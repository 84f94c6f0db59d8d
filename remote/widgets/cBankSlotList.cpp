/*
 * Shows one bank's ten programs from a BankDataStructure filled by ReadBank, in keypad row order,
 * and turns keys into loads, marker steps or store marks. ShowBank reads a bank and Refill writes
 * every row with deferred drawing, then draws all at once through Redraw. The cursor marks the
 * loaded program only while the shown bank is the panel's current bank; marker steps report event
 * 1 and update the panel's status text and the information line.
 */
#include "remote/widgets/cBankSlotList.h"

#include "platform/enums/Errval.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/BankReading.h"
#include "remote/widgets/FormKeyboardKeys.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u32 EVENT_MARKER_MOVED = 1;
constexpr u32 EVENT_LOAD_REFUSED = 2;

}  // namespace

cBankSlotList::cBankSlotList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner,
                             u32 index, const BANK_SLOT_LIST_KIND& kind)
    : cMarkedBankList(sender, kind.id, owner, index),
      mPanel(panel),
      mKind(kind),
      mData(std::make_unique<BankDataStructure>()) {}

void cBankSlotList::Create() {
  *mData = BankDataStructure{};
  mLoaded = false;
  mBank = SLOT_LIST_NO_BANK;
  cMarkedBankList::Create();
  SetCaption(DRAW_LATER, mKind.caption);
}

void cBankSlotList::ShowBank(u32 bank) {
  mBank = bank;
  // The no-bank value is kept but nothing is read, and the rows keep what they showed.
  if (bank == SLOT_LIST_NO_BANK) return;
  ReadBank(mPanel, bank, mData.get());
  mLoaded = true;
  Refill();
}

void cBankSlotList::Refill() {
  // The marker is cleared first, since it points into the rows about to be rewritten.
  ClearMarker();
  const PARTITION_TYPE type = mPanel.CurrentPartitionType();
  for (u32 slot = 0; slot < PROGRAMS_PER_BANK; ++slot) {
    const PresetInfoStructure& program = mData->presets[slot];
    const u32 row = BankListRowOfSlot(slot);
    if (program.valid == 0) {
      // For a kind with emptyOnceRead, an empty slot before any read gets a blank row with
      // attribute 0; after a read it shows "Empty" as unusable.
      const bool shown = mLoaded || !mKind.emptyOnceRead;
      SetRow(DRAW_LATER, row, shown ? BANK_LIST_UNUSABLE : 0, shown ? "Empty" : "");
      continue;
    }
    char name[PRESET_NAME_SIZE];
    CopyField(name, program.info.name, sizeof program.info.name);
    // A program that will not run on the current partition type is listed but marked unusable.
    const bool runs = mPanel.Core().PresetWillRun(&program, type);
    SetRow(DRAW_LATER, row, runs ? 0 : BANK_LIST_UNUSABLE, name);
  }
  const s32 preset = mPanel.CurrentPreset();
  // When this bank is the current one, current preset 3 puts the cursor on row 2 and shows that
  // program's comment.
  if (mPanel.CurrentBank() == static_cast<s32>(mBank) && preset >= 0 &&
      static_cast<u32>(preset) < PROGRAMS_PER_BANK) {
    PutCursor(BankListRowOfSlot(static_cast<u32>(preset)), DRAW_LATER, true);
    mShowSlotInformation(static_cast<u32>(preset));
  } else {
    PutCursor(BANK_LIST_NO_ROW, DRAW_LATER, true);
    // The information line is drawn now while the rows wait for the Redraw below.
    SetInformation(DRAW, "");
  }
  Redraw();
}

void cBankSlotList::SelectProgram(s32 program) {
  if (program < 0 || static_cast<u32>(program) >= PROGRAMS_PER_BANK) {
    PutCursor(BANK_LIST_NO_ROW, DRAW, true);
    SetInformation(DRAW, "");
    return;
  }
  PutCursor(BankListRowOfSlot(static_cast<u32>(program)), DRAW, true);
  mShowSlotInformation(static_cast<u32>(program));
}

void cBankSlotList::ShowNote(const char* text) { SetInformation(DRAW, text); }

void cBankSlotList::mShowSlotInformation(u32 slot) {
  const PresetInfoStructure& program = mData->presets[slot];
  char comment[PRESET_COMMENT_SIZE] = {};
  if (program.valid != 0) CopyField(comment, program.info.comment, sizeof program.info.comment);
  SetInformation(DRAW, comment);
}

void cBankSlotList::LoadSlot(u32 slot) {
  if (mBank == SLOT_LIST_NO_BANK || slot >= PROGRAMS_PER_BANK) return;
  if (mPanel.RequestProgramLoad(mBank, slot) != 0) {
    // The refusal report carries the slot and -1 cast to u32 in place of a row.
    mReport(EVENT_LOAD_REFUSED, slot, static_cast<u32>(-1));
  }
}

u32 cBankSlotList::SelectedSlot() const {
  const u32 row = SelectedRow();
  // Row 9 maps back to slot 0, rows 0 to 8 to slots 1 to 9.
  return row == BANK_LIST_NO_ROW ? BANK_LIST_NO_ROW : BankListSlotOfRow(row);
}

void cBankSlotList::LoadSelected() {
  const u32 row = SelectedRow();
  if (row != BANK_LIST_NO_ROW) LoadSlot(BankListSlotOfRow(row));
}

ERRVAL cBankSlotList::StoreSelected() {
  // Without a marker or a shown bank, nothing is stored and ERRVAL_UNDEFINED is returned.
  if (MarkerRow() == BANK_LIST_NO_ROW || mBank == SLOT_LIST_NO_BANK) return ERRVAL_UNDEFINED;
  const u32 row = MarkerRow();
  const u32 slot = BankListSlotOfRow(row);
  // A slot shown empty is stored only while it still is: another user interface may have
  // stored there since this list read the bank.
  const ERRVAL result = mPanel.StoreRegister(mBank, slot, false, !SlotValid(slot));
  // A store that fails leaves the marker where it was.
  if (result != 0) return result;
  // After a successful store the cursor moves to the stored row.
  PutCursor(row, DRAW, true);
  return 0;
}

void cBankSlotList::mAfterStep() {
  const u32 row = MarkerRow();
  const u32 slot = BankListSlotOfRow(row);
  mReport(EVENT_MARKER_MOVED, row, 0);
  char name[PRESET_NAME_SIZE] = {};
  const PresetInfoStructure& program = mData->presets[slot];
  if (program.valid != 0) CopyField(name, program.info.name, sizeof program.info.name);
  char text[40];
  // The status text reads like "3 - Name" or "3 - Empty"; snprintf cuts it to 39 characters.
  std::snprintf(text, sizeof text, "%u - %s", slot, program.valid != 0 ? name : "Empty");
  mPanel.SetStatusText(text);
  mShowSlotInformation(slot);
}

void cBankSlotList::Next() {
  MarkerNext();
  mAfterStep();
}

void cBankSlotList::Previous() {
  MarkerPrevious();
  mAfterStep();
}

u32 cBankSlotList::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  // A pressed digit always consumes the key: in store mode it marks the slot (digit 0 marks row
  // 9), otherwise it loads the slot at once.
  if (pressed && key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    const u32 slot = key - KEY_DIGIT_0;
    if (mPanel.StoreMode()) {
      PutMarker(BankListRowOfSlot(slot));
    } else {
      LoadSlot(slot);
    }
    return 1;
  }
  // Releasing the mode key steps only when handled, switched and moved are all zero.
  if (!pressed && key == mKind.nextKey && handled == 0 && switched == 0 && moved == 0) {
    Next();
    return 1;
  }
  // Any other release is left to other handlers.
  if (!pressed) return 0;
  if (key == KEY_UP || key == KEY_PREVIOUS) {
    Previous();
    return 1;
  }
  if (key == KEY_DOWN || key == KEY_NEXT) {
    Next();
    return 1;
  }
  return 0;
}

u32 cBankSlotList::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched,
                                u32 moved) {
  LINK_RECEIVED_RECORD key;
  // A record that is not a form key, or Enter, returns 0 so it falls through to other handlers.
  if (!FormKeyRecord(record, &key) || key.data[1] == KEY_ENTER) return 0;
  return OnKey(key, handled, switched, moved);
}
