#pragma once
// The session list (object 76) of the session library: the ten sessions of one session bank
// (session s on row (s + 9) mod 10), the open session under the cursor, the marker the user
// steps with; opening a session (asking first when the open one is unsaved) and storing the
// working session into a slot.
#include "DRAV/interface/AutomationRecords.h"
#include "remote/widgets/cMarkedBankList.h"

#include <memory>

class cPanelModel;

constexpr u32 NO_SESSION = 255;
constexpr u32 SESSION_LIST_NO_BANK = 255;

class cSessionList : public cMarkedBankList {
 public:
  cSessionList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index);

  void Create() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;

  void LoadBank(u32 bank);
  u32 ShownBank() const { return mBank; }
  // The cursor on the session's row (255: none), the marker cleared.
  void ShowCurrent(u32 session, u32 draw);
  void ShowSessionNotes(u32 session);
  // 0 when the session opened or a question was asked; -1 for an invalid slot or a refusal
  // (reported as event 2).
  int OpenSlot(u32 session);
  int StoreSlot(u32 session);
  // The marker's session, else the cursor's, else 255.
  u32 SelectedSession() const;
  bool SlotValid(u32 session) const;

 private:
  void mStepped();

  cPanelModel& mPanel;
  std::unique_ptr<SessionBankDataStructure> mData;
  u32 mBank = SESSION_LIST_NO_BANK;
};

// The current session bank and session when they name a slot (0 to 9 each), else false.
bool CurrentSessionSlot(cPanelModel& panel, u32* bank, u32* session);
