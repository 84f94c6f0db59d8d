#include "remote/widgets/cOptionsRow.h"

#include "remote/ui/cPanelModel.h"
#include "remote/widgets/cOptionRowSwitcher.h"

cOptionsRow::cOptionsRow(cLinkSender* sender, u8 id, cPanelModel& panel,
                         cOptionRowSwitcher& switcher, const char* title, const char* name)
    : cSoftKeyRow(sender, id), mPanel(panel), mSwitcher(switcher), mTitle(title), mName(name) {}

void cOptionsRow::Create() {
  mActive = false;
  cSoftKeyRow::Create();
}

std::string cOptionsRow::GetTitle() { return IsAvailable() ? mTitle : ""; }

// ">>NAME" inactive and "<<NAME" active while the row menu is not live; with the menu live a
// single arrow and "v" (menu closed) or "^" (menu open).
void cOptionsRow::DrawArrowLabel() {
  std::string label = mActive ? "<" : ">";
  if (!mSwitcher.IsMenuLive()) {
    label += label + mName;
  } else {
    label += mName;
    label += mSwitcher.IsRowMenuOpen() ? "^" : "v";
  }
  SetOptionsLabel(label.c_str());
}

void cOptionsRow::mShowRow() {
  Show(true);
  mActive = true;
  DrawArrowLabel();
}

void cOptionsRow::mHideRow() {
  Show(false);
  mActive = false;
}

void cOptionsRow::Activate() {
  mPanel.PopupList().Close();
  if (mActive) {
    Deactivate();
    DrawArrowLabel();
    return;
  }
  mShowRow();
}

void cOptionsRow::Deactivate() {
  if (mActive) mHideRow();
}
