#pragma once
// The keys of the AUTO tab's forms (setup and drop-in), pressed only: digits, Enter, the
// arrows (ending a digit entry, then moving the form's field) and the steps 177 (+1) and 176
// (-1, both ending a digit entry first).
#include "remote/ui/cRemoteElement.h"

class iFormKeys {
 public:
  virtual ~iFormKeys() = default;
  virtual void OnDigit(u8 digit) = 0;
  // 1 when Enter was used on the field.
  virtual u32 OnEnter() = 0;
  virtual void OnStep(s32 step) = 0;
  virtual void EndDigits() = 0;
};

// 1 when the key was used.
u32 DispatchFormKey(const LINK_RECEIVED_RECORD& record, iFormKeys& keys, cRemoteElement& form);
