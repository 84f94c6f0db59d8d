#pragma once
// The LEDs and lamps of the remote's front panel (fixed-screen command 1033).
#include "remote/link/cFixedScreenSender.h"

enum REMOTE_LED : u16 {
  LAMP_MACHINE_MUTE = 1,
  LAMP_SYSTEM_MUTE = 2,
  LED_JOYSTICK_LOCKED = 3,
  LED_FINE_ADJUST = 4,
  LED_BANK_BROWSER = 6,
  LED_STORE = 10,
};

// States: 0 off, 1 on, 3 a lamp that is on.
constexpr u16 LED_OFF = 0;
constexpr u16 LED_ON = 1;
constexpr u16 LAMP_ON = 3;

class cLedControl {
 public:
  explicit cLedControl(cLinkSender* sender) : mFixedScreen(sender) {}
  ERRVAL SetLed(u16 led, u16 state) { return mFixedScreen.Lamp(led, state); }

 private:
  cFixedScreenSender mFixedScreen;
};
