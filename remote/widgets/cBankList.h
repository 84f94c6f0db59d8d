#pragma once
// Object type 5: the ten slots of one bank in keypad order (slot n on row n - 1, slot 0 on
// row 9) with a caption, a cursor, a selection marker and an information line. A row is
// cached with its attribute: the same text with another attribute is sent again.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

constexpr u32 BANK_LIST_ROWS = 10;
constexpr u32 BANK_LIST_ROW_TEXT_MAX = 32;
constexpr u32 BANK_LIST_INFORMATION_MAX = 152;
constexpr u16 BANK_LIST_NO_ROW = 255;
// The row attribute of a slot that is empty or cannot be loaded.
constexpr u8 BANK_LIST_UNUSABLE = 128;

// Slot n (0 to 9) is shown on row n - 1, slot 0 on row 9; row r holds slot (r + 1) mod 10.
constexpr u32 BankListRowOfSlot(u32 slot) { return (slot + BANK_LIST_ROWS - 1) % BANK_LIST_ROWS; }
constexpr u32 BankListSlotOfRow(u32 row) { return (row + 1) % BANK_LIST_ROWS; }

class cBankList : public cObjectProxy {
 public:
  cBankList(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_BANK_LIST, id, owner, index) {}

  // The information line is cleared too: the remote's new object shows none.
  void ResetCaches() override;
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;

  ERRVAL SetCaption(u32 draw, const char* text);
  ERRVAL SetInformation(u32 draw, const char* text);
  // A row above 9: ERRVAL_OUT_OF_RANGE, nothing sent or kept.
  ERRVAL SetRow(u32 draw, u32 row, u8 attribute, const char* text);
  ERRVAL SetCursor(u32 draw, u16 row);
  ERRVAL SetMarker(u8 row);
  ERRVAL Redraw();

 private:
  cTextCaches<BANK_LIST_ROW_TEXT_MAX, BANK_LIST_ROWS> mRows;
  cValueCaches<u8, BANK_LIST_ROWS> mAttributes;
  cTextCache<BANK_LIST_INFORMATION_MAX> mInformation;
  cValueCache<u16> mCursor{BANK_LIST_NO_ROW};
  cValueCache<u8> mMarker{u8{BANK_LIST_NO_ROW}};
};
