/*
 * Runs a mode's pages (at most MODE_PAGES_MAX) and tracks which one is current. SwitchPage
 * deactivates the old page before the new page gets Selected and then Activate. Timers reach only
 * the current page, and soft keys choose pages by column.
 */
#include "remote/ui/cRemoteMode.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/ui/iScreenHost.h"

cRemoteMode::cRemoteMode(const REMOTE_UI_CONTEXT& context, REMOTE_MODE_KIND kind)
    : mContext(context), mLeds(context.sender), mKind(kind) {}

void cRemoteMode::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (mCurrent != nullptr) mCurrent->OnTimer(record);
}

u32 cRemoteMode::SwitchPage(cRemotePage* page) {
  // Choosing the current page again returns 0 and calls nothing. Any real switch returns 1, a
  // switch to null included.
  if (page == mCurrent) return 0;
  if (mCurrent != nullptr) mCurrent->Deactivate();
  mCurrent = page;
  if (page != nullptr) {
    page->Selected();
    page->Activate();
  }
  return 1;
}

void cRemoteMode::SetStatusText(const char* text) {
  if (mContext.host != nullptr) mContext.host->SetStatusText(text);
}

cRemotePage* cRemoteMode::Page(u32 index) const {
  return index < mPages.size() ? mPages[index].get() : nullptr;
}

bool cRemoteMode::mAddPage(std::unique_ptr<cRemotePage> page) {
  if (mPages.size() >= MODE_PAGES_MAX) return false;
  mPages.push_back(std::move(page));
  return true;
}

u32 cRemoteMode::mSelectPageBySoftKey(const LINK_RECEIVED_RECORD& record, u32 pageCount) {
  const u8 key = record.data[1];
  const u8 state = record.data[2];
  if (record.data[0] != REMOTE_KEY || !IsSoftKey(key) || mCurrent == nullptr) return 0;
  const u32 column = key - KEY_SOFT_FIRST;
  // The current page sees every soft-key press and release first, and a page that uses one blocks
  // the switch. Only a press whose column is within both limits switches: column 2 chooses
  // mPages[2].
  if (mCurrent->OnSoftButton(state, column) != 0) return 0;
  if (state != KEY_PRESSED || column >= pageCount || column >= mPages.size()) return 0;
  return SwitchPage(mPages[column].get());
}
