#pragma once
// Key codes of the remote (key records: state 0 pressed, 1 released).
#include "platform/os/Types.h"

constexpr u8 KEY_PRESSED = 0;
constexpr u8 KEY_RELEASED = 1;

enum REMOTE_KEY_CODE : u8 {
  KEY_DIGIT_0 = 146,
  KEY_DIGIT_1 = 147,
  KEY_DIGIT_9 = 155,
  KEY_MACHINE_MUTE = 156,
  KEY_ALL_MUTE = 157,
  KEY_PROGRAM = 158,
  KEY_REGISTER = 159,
  KEY_LAST_MODE = 166,
  KEY_STORE = 167,
  KEY_EDIT = 168,
  KEY_CONTROL = 169,
  KEY_MACHINE = 170,
  KEY_ENTER = 171,
  KEY_UP = 172,
  KEY_LEFT = 173,
  KEY_RIGHT = 174,
  KEY_DOWN = 175,
  KEY_PREVIOUS = 176,
  KEY_NEXT = 177,
  KEY_JOYSTICK_LOCK = 178,
  KEY_FINE_ADJUST = 179,
  KEY_COMPARE = 180,
  KEY_SOFT_FIRST = 193,
  KEY_SOFT_CANCEL = 200,
  KEY_SOFT_LAST = 200,
  KEY_FADER_TOUCH_FIRST = 201,
  KEY_FADER_TOUCH_LAST = 208,
};

constexpr u32 SOFT_KEY_COUNT = 8;

inline bool IsSoftKey(u8 key) { return key >= KEY_SOFT_FIRST && key <= KEY_SOFT_LAST; }
// Digits 1 to 9, which choose machines 0 to 8 with a held mode or mute key.
inline bool IsMachineDigit(u8 key) { return key >= KEY_DIGIT_1 && key <= KEY_DIGIT_9; }
inline bool IsFaderTouch(u8 key) {
  return key >= KEY_FADER_TOUCH_FIRST && key <= KEY_FADER_TOUCH_LAST;
}
