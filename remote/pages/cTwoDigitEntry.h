#pragma once
// Two-digit entry on the remote's forms: the first digit acts at once and leaves the entry
// pending; a second digit while pending acts as 10 x first + second and ends the entry. The
// form ends it otherwise (after 700 ms without a digit, or on any arrow).
#include "platform/os/Types.h"

class cTwoDigitEntry {
 public:
  struct DIGIT_RESULT {
    u8 value;     // the digit, or 10 x first + digit (a byte)
    bool second;  // the entry ended with this digit
  };

  DIGIT_RESULT Digit(u8 digit) {
    if (!mPending) {
      mPending = true;
      mFirst = digit;
      return {digit, false};
    }
    mPending = false;
    return {static_cast<u8>(10 * mFirst + digit), true};
  }
  void End() { mPending = false; }
  bool Pending() const { return mPending; }

 private:
  bool mPending = false;
  u8 mFirst = 0;
};
