/*
 * Dispatches a soft-key column to its callback slot and provides the notice's OK answer.
 */
#include "remote/ui/cConfirmCallback.h"

#include "remote/ui/cMessageBox.h"
#include "remote/ui/iScreenHost.h"

#include <cstdio>

void CallSoftKeySlot(cConfirmCallback& callback, u32 column) {
  // Columns 0 to 7 map in order to OnSoftKey0 to OnSoftKey7 through a member-pointer table; a
  // column of 8 or more calls nothing.
  static constexpr void (cConfirmCallback::*SLOTS[])() = {
      &cConfirmCallback::OnSoftKey0, &cConfirmCallback::OnSoftKey1, &cConfirmCallback::OnSoftKey2,
      &cConfirmCallback::OnSoftKey3, &cConfirmCallback::OnSoftKey4, &cConfirmCallback::OnSoftKey5,
      &cConfirmCallback::OnSoftKey6, &cConfirmCallback::OnSoftKey7};
  if (column < sizeof SLOTS / sizeof SLOTS[0]) (callback.*SLOTS[column])();
}

void cCloseOnOkCallback::OnSoftKey3() {
  char text[32];
  // The machine is shown one-based, so index 0 reads "Machine 1".
  std::snprintf(text, sizeof text, "Machine %d", static_cast<int>(mBox.Host().CurrentMachine() + 1));
  mBox.Host().SetStatusText(text);
  mBox.Close(false);
}
