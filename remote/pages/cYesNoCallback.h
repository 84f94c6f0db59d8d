#pragma once
// The answer to a YES/NO question of the message box ("YES" on the fourth soft key, "NO" on
// the fifth): YES runs the given action (which closes the box or leaves it to the notices that
// follow), NO closes the box.
#include "remote/ui/cConfirmCallback.h"
#include "remote/ui/cMessageBox.h"

#include <functional>
#include <utility>

inline const SOFT_KEY_LABELS YES_NO_LABELS = {nullptr, nullptr, nullptr, "YES", "NO"};

class cYesNoCallback : public cConfirmCallback {
 public:
  cYesNoCallback(cMessageBox& box, std::function<void()> yes) : mBox(box), mYes(std::move(yes)) {}
  void OnSoftKey3() override { mYes(); }
  void OnSoftKey4() override { mBox.Close(false); }

 private:
  cMessageBox& mBox;
  std::function<void()> mYes;
};
