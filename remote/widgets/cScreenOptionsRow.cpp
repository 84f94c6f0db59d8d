/*
 * Lets one page at a time drive the screen options row through its attached listener. Activating
 * closes the popup list, tells the listener to write its labels, then shows the row. Activating
 * again while active hides the row and redraws the arrow label. A chosen column reaches the
 * listener as event 2 only while the row is active. Detaching the listener deactivates the row
 * first.
 */
#include "remote/widgets/cScreenOptionsRow.h"

#include "remote/ui/cPanelModel.h"

cScreenOptionsRow::cScreenOptionsRow(cLinkSender* sender, cPanelModel& panel,
                                     cOptionRowSwitcher& switcher)
    : cOptionsRow(sender, OBJECT_SCREEN_OPTIONS_ROW, panel, switcher, "Screen Options",
                  "OPTIONS") {}

// Drops any listener before the base creates the row, so a created row starts with no page
// attached.
void cScreenOptionsRow::Create() {
  mListener = nullptr;
  cOptionsRow::Create();
}

void cScreenOptionsRow::SetEnabled(iOptionsListener* listener) {
  if (listener == nullptr) Deactivate();
  mListener = listener;
}

u32 cScreenOptionsRow::OnOption(u32, u32 column) {
  if (!mActive || mListener == nullptr) return 0;
  mListener->OnOptionsEvent(0, OPTIONS_CHOSEN, column, 0);
  return 1;
}

void cScreenOptionsRow::DrawArrowLabel() {
  if (mListener == nullptr) {
    ClearOptionsLabel();
    return;
  }
  cOptionsRow::DrawArrowLabel();
}

void cScreenOptionsRow::Activate() {
  if (mListener == nullptr) return;
  if (mActive) {
    Deactivate();
    DrawArrowLabel();
    return;
  }
  mPanel.PopupList().Close();
  mListener->OnOptionsEvent(0, OPTIONS_ACTIVATED, 0, 0);
  mShowRow();
}

void cScreenOptionsRow::Deactivate() {
  if (!mActive) return;
  mHideRow();
  if (mListener != nullptr) mListener->OnOptionsEvent(0, OPTIONS_DEACTIVATED, 0, 0);
  SetRowSetting(0);
}
