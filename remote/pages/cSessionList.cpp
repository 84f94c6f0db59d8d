/*
 * Shows the sessions of one bank. LoadBank copies the bank's slot data from the core into mData
 * and draws ten rows, with session s on row (s + 9) mod 10, and later calls take slot names, notes
 * and valid flags from that copy. The cursor marks the open session and the marker the stepped
 * one. OpenSlot and StoreSlot act on the bank last loaded. CurrentSessionSlot, shared with the
 * page, turns the core's open bank and session into checked slot numbers.
 */
#include "remote/pages/cSessionList.h"

#include "remote/pages/cYesNoCallback.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/BankReading.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u32 EVENT_STEPPED = 1;
constexpr u32 EVENT_OPEN_REFUSED = 2;
constexpr u32 SLOTS = SESSIONS_PER_BANK;

// Session 1 maps to row 0 and session 0 to row 9; SessionOfRow undoes this, so row 9 gives 0.
u32 RowOfSession(u32 session) { return (session + SLOTS - 1) % SLOTS; }
u32 SessionOfRow(u32 row) { return (row + 1) % SLOTS; }

}  // namespace

bool CurrentSessionSlot(cPanelModel& panel, u32* bank, u32* session) {
  const s32 currentBank = panel.Core().CurrentSessionBank();
  const s32 currentSession = panel.Core().CurrentSession();
  // The bank is checked against the slots per bank too. An out-of-range session still returns
  // true, with NO_SESSION.
  if (currentBank < 0 || currentBank >= static_cast<s32>(SLOTS)) return false;
  *bank = static_cast<u32>(currentBank);
  *session = currentSession >= 0 && currentSession < static_cast<s32>(SLOTS)
                 ? static_cast<u32>(currentSession)
                 : NO_SESSION;
  return true;
}

cSessionList::cSessionList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index)
    : cMarkedBankList(sender, OBJECT_SESSION_LIST, owner, index),
      mPanel(panel),
      mData(std::make_unique<SessionBankDataStructure>()) {}

void cSessionList::Create() {
  cMarkedBankList::Create();
  *mData = SessionBankDataStructure{};
  mBank = SESSION_LIST_NO_BANK;
  SetCaption(DRAW_LATER, "SESSION");
}

bool cSessionList::SlotValid(u32 session) const {
  // Out-of-range numbers, NO_SESSION among them, are never valid.
  return session < SLOTS && mData->sessions[session].valid != 0;
}

void cSessionList::LoadBank(u32 bank) {
  mBank = bank;
  *mData = SessionBankDataStructure{};
  // A refused read is cleared again, so the bank shows ten Empty rows.
  if (mPanel.Core().GetAutomationBankData(bank, mData.get()) != 0) *mData = SessionBankDataStructure{};
  ClearMarker();
  for (u32 session = 0; session < SLOTS; ++session) {
    const SessionSlotData& slot = mData->sessions[session];
    char name[SESSION_NAME_SIZE];
    CopyField(name, slot.summary.name, sizeof slot.summary.name);
    // A row is flagged unusable unless its slot is both valid and loadable; a valid but unloadable
    // slot still shows its name.
    const bool usable = slot.valid != 0 && slot.loadable != 0;
    SetRow(DRAW_LATER, RowOfSession(session), usable ? 0 : BANK_LIST_UNUSABLE,
           slot.valid != 0 ? name : "Empty");
  }
  u32 currentBank = 0, currentSession = NO_SESSION;
  // The cursor and notes show the open session only when it lies in this bank.
  const bool current = CurrentSessionSlot(mPanel, &currentBank, &currentSession) &&
                       currentBank == bank;
  ShowCurrent(current ? currentSession : NO_SESSION, DRAW_LATER);
  ShowSessionNotes(current ? currentSession : NO_SESSION);
  Redraw();
}

void cSessionList::ShowCurrent(u32 session, u32 draw) {
  PutCursor(session < SLOTS ? RowOfSession(session) : BANK_LIST_NO_ROW, draw, true);
}

void cSessionList::ShowSessionNotes(u32 session) {
  char notes[SESSION_NOTES_SIZE] = {};
  if (SlotValid(session)) {
    const SessionSummary& summary = mData->sessions[session].summary;
    CopyField(notes, summary.notes, sizeof summary.notes);
  }
  SetInformation(DRAW, notes);
}

u32 cSessionList::SelectedSession() const {
  const u32 row = SelectedRow();
  return row == BANK_LIST_NO_ROW ? NO_SESSION : SessionOfRow(row);
}

int cSessionList::OpenSlot(u32 session) {
  // An invalid slot returns -1 without reporting an event.
  if (!SlotValid(session)) return -1;
  cDRAVuserInterface& core = mPanel.Core();
  cAutomationController& automation = mPanel.Automation();
  const u32 bank = mBank;
  // With timecode automation on and the open session changed, opening waits for YES. Bank and
  // session are captured by value, and 0 is returned whatever the answer.
  if (core.TimecodeAutomationEnabled() && core.CurrentAutomationSessionDirty()) {
    cMessageBox& box = mPanel.MessageBox();
    // YES leaves the box to the automation notices that follow.
    box.Ask("WARNING: Current Session has Not Been Saved! Session will be lost!\n"
            "Would you like to continue loading the session?",
            YES_NO_LABELS,
            std::make_unique<cYesNoCallback>(
                box, [&automation, bank, session] { automation.OpenSession(bank, session); }),
            false);
    return 0;
  }
  if (automation.OpenSession(bank, session) == 0) return 0;
  // Event 2 carries the refused session number.
  mReport(EVENT_OPEN_REFUSED, session, 0);
  return -1;
}

int cSessionList::StoreSlot(u32 session) {
  // The cursor moves to the slot before the save and stays there when the save fails.
  ShowCurrent(session, DRAW);
  if (mPanel.Automation().SaveSession(mBank, session) != 0) return -1;
  // Only a successful save records the bank, and PickStoreSlot later starts its search from it.
  mPanel.Automation().SetLastBankSaved(mBank);
  mPanel.SetStatusText("Session Stored");
  return 0;
}

void cSessionList::mStepped() {
  const u32 row = MarkerRow();
  // Event 1 carries the marker's row, not its session number.
  mReport(EVENT_STEPPED, row, 0);
  const u32 session = SessionOfRow(row);
  char name[SESSION_NAME_SIZE] = {};
  if (SlotValid(session)) {
    CopyField(name, mData->sessions[session].summary.name, sizeof name);
  }
  char text[40];
  // The status shows the session number: row 0 gives "1 - " followed by the name, or "Empty".
  std::snprintf(text, sizeof text, "%u - %s", session, SlotValid(session) ? name : "Empty");
  mPanel.SetStatusText(text);
  ShowSessionNotes(session);
}

u32 cSessionList::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  if (record.data[2] != KEY_PRESSED) return 0;
  const u8 key = record.data[1];
  if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    const u32 session = key - KEY_DIGIT_0;
    // In store mode a digit only moves the marker. Otherwise the marker moves only when OpenSlot
    // returns 0, which includes the case where it asked first.
    if (mPanel.Automation().SessionStoreMode() || OpenSlot(session) == 0) {
      PutMarker(RowOfSession(session));
    }
    return 1;
  }
  // Up and previous step the marker back, and down and next step it forward; each step reports
  // event 1 and updates status and notes.
  if (key == KEY_UP || key == KEY_PREVIOUS) {
    MarkerPrevious();
    mStepped();
    return 1;
  }
  if (key == KEY_DOWN || key == KEY_NEXT) {
    MarkerNext();
    mStepped();
    return 1;
  }
  // Other keys and every release return 0, unhandled.
  return 0;
}
