#pragma once
// The modal message box (object 62): a question with up to eight soft-key labels and a
// callback that answers it, or a notice without callback. While the box is shown it takes
// every key, fader, joystick and keyboard record handed to it; timer records pass, so that
// the timers running under the box expire as usual. A sticky box closes only with force.
#include "remote/ui/cConfirmCallback.h"
#include "remote/widgets/cMessageBoxWidget.h"

#include <array>
#include <memory>

class iScreenHost;

using SOFT_KEY_LABELS = std::array<const char*, 8>;

class cMessageBox : public cMessageBoxWidget {
 public:
  cMessageBox(cLinkSender* sender, iScreenHost& host);

  // Creates the object hidden, without question or callback.
  void Create() override;
  // Replaces the question and its callback (a null label is an empty one) and shows the box.
  void Ask(const char* text, const SOFT_KEY_LABELS& labels,
           std::unique_ptr<cConfirmCallback> callback, bool sticky);
  // A notice: the text, labels 0 to 5 empty (6 and 7 keep theirs), no callback.
  void ShowMessage(const char* text, bool sticky);
  void Close(bool force);
  // 0 when the box is not shown or the record is a timer's; else the record is consumed
  // (-1), and a pressed soft key calls its slot of the callback.
  using cMessageBoxWidget::OnKey;
  u32 OnKey(const LINK_RECEIVED_RECORD& record);

  bool IsShown() const { return mShown; }
  bool IsSticky() const { return mSticky; }
  iScreenHost& Host() const { return mHost; }

 private:
  void mSetCallback(std::unique_ptr<cConfirmCallback> callback);
  void mShowBox();

  bool mShown = false;
  bool mSticky = false;
  std::unique_ptr<cConfirmCallback> mCallback;
  iScreenHost& mHost;
  // While a slot of the callback runs: that callback, kept alive until its slot returns
  // even when it is replaced or the box closes, and whether the slot asked a new question
  // (its own closing of the box then belongs to the old question and is ignored).
  cConfirmCallback* mRunning = nullptr;
  std::unique_ptr<cConfirmCallback> mRetired;
  bool mAskedWhileRunning = false;
};
