#pragma once
// Object type 4: a two-column browser of numbered entries (five visible rows) with a caption
// per column, scroll arrows, a cursor, a second marker and an information line. Rows go in
// as fixed 41-byte records: an 8-byte number text, a 32-byte name text and an attribute.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

constexpr u32 BANK_BROWSER_ROWS = 5;
constexpr u32 BANK_BROWSER_INFORMATION_MAX = 128;
constexpr u16 BANK_BROWSER_NO_ROW = 255;

struct BANK_BROWSER_ROW {
  const char* number;  // at most 7 characters
  const char* name;    // at most 31 characters
  u8 attribute;
};

class cBankBrowser : public cObjectProxy {
 public:
  static constexpr u16 ROW_RECORD_SIZE = 41;

  cBankBrowser(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_BANK_BROWSER, id, owner, index) {}

  // The information line is cleared too: the remote's new object shows none.
  void ResetCaches() override;
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;

  ERRVAL SetNumberCaption(u32 draw, const char* text);
  ERRVAL SetNameCaption(u32 draw, const char* text);
  ERRVAL SetInformation(u32 draw, const char* text);
  ERRVAL SetArrows(u32 draw, u16 arrows);
  ERRVAL SetCursor(u32 draw, u16 row);
  // Scrolls the rows up by one and writes the new bottom row (a refill writes its rows so,
  // from the top, with draw 0).
  ERRVAL AppendRow(u32 draw, const BANK_BROWSER_ROW& row);
  // Scrolls the rows down by one and writes the new top row.
  ERRVAL InsertRow(u32 draw, const BANK_BROWSER_ROW& row);
  ERRVAL ClearRows(u32 draw);
  ERRVAL Redraw();
  ERRVAL SetMarker(u8 row);

 private:
  ERRVAL mSendRow(u16 command, u32 draw, const BANK_BROWSER_ROW& row);

  cTextCache<BANK_BROWSER_INFORMATION_MAX> mInformation;
  cValueCache<u16> mArrows{u16{0}};
  cValueCache<u16> mCursor{BANK_BROWSER_NO_ROW};
  cValueCache<u8> mMarker{u8{BANK_BROWSER_NO_ROW}};
};
