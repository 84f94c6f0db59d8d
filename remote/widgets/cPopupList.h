#pragma once
// The popup list (object 65): a numbered menu of up to 32 items that option rows and pages
// open. The menu's listener hears it open (and fills it then), close and have an item chosen
// by a digit, by enter on the cursor's item, or after the cursor moved. One menu at a time:
// opening the menu shown closes it, opening another replaces it. The popup's state is brought
// up to date before a listener is called, and nothing of a call's popup is touched after a
// listener closed it or opened another menu.
#include "remote/ui/iPanelParts.h"
#include "remote/widgets/cListWidget.h"

#include <array>

class cPopupList : public iPopupList {
 public:
  explicit cPopupList(cLinkSender* sender);

  void Create() override;
  bool IsShown() const override { return mShown; }
  s32 MenuShown() const override { return mShown ? static_cast<s32>(mMenu) : NO_MENU; }
  void Open(u32 menu, iSoftKeyMenuListener* listener, u16 x) override;
  void Close() override;
  void Clear(u32 draw) override;
  void SetItem(u32 draw, u32 row, const char* text) override;
  void SetValue(u32 row, u32 value) override;
  u32 GetValue(u32 row) const { return row < LIST_ROWS ? mValues[row] : 0; }
  // At most the 32 rows of the list.
  void SetCount(u32 count) override;
  void SetCursor(u32 draw, u32 row) override;
  void Redraw() override { mList.Redraw(); }
  u32 Count() const { return mCount; }
  u32 Cursor() const { return mCursor; }
  u32 OnMenuKey(const LINK_RECEIVED_RECORD& record) override;

 private:
  void mChoose(u32 row);
  void mMoveCursor(s32 step);

  cListWidget mList;
  u32 mCount = 0;
  std::array<u32, LIST_ROWS> mValues{};
  u32 mCursor = LIST_NO_CURSOR;
  iSoftKeyMenuListener* mListener = nullptr;
  u32 mMenu = 0;
  bool mShown = false;
  // Counts opens and closes, so that a caller sees when a listener replaced its menu.
  u32 mGeneration = 0;
};
