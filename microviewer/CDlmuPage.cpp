/*
 * Builds DLMU rows from the image and reloads the image for the linked WCS page.
 */
#include "microviewer/CDlmuPage.h"

#include "microviewer/CWcsPage.h"
#include "microviewer/DlmuRows.h"

ListRow CDlmuPage::Row(u32 slot) const { return DlmuRow(mImage.GetDlmuSlot(slot), mPitch[slot % DLMU_SLOTS], false); }

void CDlmuPage::Reload() { mImage.Reload(mWcsPage); }
