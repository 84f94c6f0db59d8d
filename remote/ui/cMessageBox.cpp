/*
 * Tracks whether the box is shown and sticky and holds its callback. Text and labels are set
 * before the box is shown, and pressed soft keys go to the callback while the running callback is
 * kept alive.
 */
#include "remote/ui/cMessageBox.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/ui/iScreenHost.h"

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 NOTICE_EMPTY_LABELS = 6;

// Records a user makes: these the shown box takes.
bool IsUserInput(u8 kind) {
  return kind == REMOTE_KEY || kind == REMOTE_FADER || kind == REMOTE_JOYSTICK ||
         kind == REMOTE_KEYBOARD_KEY;
}

}  // namespace

cMessageBox::cMessageBox(cLinkSender* sender, iScreenHost& host)
    : cMessageBoxWidget(sender, OBJECT_MESSAGE_BOX), mHost(host) {}

void cMessageBox::Create() {
  mShown = false;
  mSticky = false;
  mSetCallback(nullptr);
  cMessageBoxWidget::Create();
}

void cMessageBox::mSetCallback(std::unique_ptr<cConfirmCallback> callback) {
  // A callback whose slot is running is moved to mRetired instead of being destroyed, so replacing
  // it from inside that slot leaves the running object alive until OnKey frees it.
  if (mCallback != nullptr && mCallback.get() == mRunning) mRetired = std::move(mCallback);
  mCallback = std::move(callback);
}

void cMessageBox::Ask(const char* text, const SOFT_KEY_LABELS& labels,
                      std::unique_ptr<cConfirmCallback> callback, bool sticky) {
  // Marks that a new question came from inside the running slot, so that slot's own Close is
  // ignored.
  if (mRunning != nullptr) mAskedWhileRunning = true;
  mSetCallback(std::move(callback));
  mSticky = sticky;
  SetMessage(DRAW_LATER, text);
  for (u8 key = 0; key < labels.size(); ++key) SetKeyLabel(DRAW_LATER, key, labels[key]);
  mShowBox();
}

void cMessageBox::ShowMessage(const char* text, bool sticky) {
  if (mRunning != nullptr) mAskedWhileRunning = true;
  mSetCallback(nullptr);
  mSticky = sticky;
  SetMessage(DRAW_LATER, text);
  for (u8 key = 0; key < NOTICE_EMPTY_LABELS; ++key) SetKeyLabel(DRAW_LATER, key, "");
  mShowBox();
}

void cMessageBox::mShowBox() {
  // The joystick display is locked only on the first showing; a box already shown just redraws
  // with its new text.
  if (mShown) {
    Redraw();
    return;
  }
  mShown = true;
  mHost.LockJoystickDisplay();
  Show(true);
}

void cMessageBox::Close(bool force) {
  // Inside a slot that asked a new question, Close belongs to the old question and is skipped; a
  // sticky box closes only when forced.
  if (mRunning != nullptr && mAskedWhileRunning) return;
  if (!mShown || (mSticky && !force)) return;
  mShown = false;
  mSetCallback(nullptr);
  mHost.SetRedrawNeeded();
  mHost.InitJoystickDisplay();
  Show(false);
}

u32 cMessageBox::OnKey(const LINK_RECEIVED_RECORD& record) {
  // Timer records, and any record while the box is hidden, pass through with 0.
  if (!mShown || !IsUserInput(record.data[0])) return 0;
  const u8 key = record.data[1];
  // Only a pressed soft key, with a callback set and no slot already running, calls a slot; every
  // other user record is still consumed.
  if (record.data[0] == REMOTE_KEY && record.data[2] == KEY_PRESSED && IsSoftKey(key) &&
      mCallback != nullptr && mRunning == nullptr) {
    mRunning = mCallback.get();
    mAskedWhileRunning = false;
    CallSoftKeySlot(*mRunning, key - KEY_SOFT_FIRST);
    mRunning = nullptr;
    mAskedWhileRunning = false;
    // The retired callback, if any, is freed only after the slot has returned.
    mRetired.reset();
  }
  return static_cast<u32>(-1);
}
