#pragma once
// The answer to one question of the message box: one slot per soft key 193 to 200 (columns 0
// to 7), each doing nothing unless a question overrides it. The box owns the callback.
#include "platform/os/Types.h"

class cMessageBox;

class cConfirmCallback {
 public:
  virtual ~cConfirmCallback() = default;
  virtual void OnSoftKey0() {}
  virtual void OnSoftKey1() {}
  virtual void OnSoftKey2() {}
  virtual void OnSoftKey3() {}  // "OK" or "YES" by convention
  virtual void OnSoftKey4() {}  // "CANCEL" or "NO" by convention
  virtual void OnSoftKey5() {}
  virtual void OnSoftKey6() {}
  virtual void OnSoftKey7() {}
};

// Calls the slot of soft-key column 0 to 7.
void CallSoftKeySlot(cConfirmCallback& callback, u32 column);

// The common answer to a notice: OK shows the current machine on the status line and closes
// the box.
class cCloseOnOkCallback : public cConfirmCallback {
 public:
  explicit cCloseOnOkCallback(cMessageBox& box) : mBox(box) {}
  void OnSoftKey3() override;

 private:
  cMessageBox& mBox;
};
