/*
 * Sends the backlight command to object 0 with one word: 2 for on, 1 for off.
 */
#include "remote/link/cBacklightSender.h"

#include "remote/link/FixedScreenCommands.h"

ERRVAL cBacklightSender::Send(bool on) {
  u8 state[2];
  WriteLinkU16(state, on ? 2 : 1);
  return mSender->SendObjectCommand(0, FIXED_SCREEN_BACKLIGHT, 0, nullptr, sizeof state, state, 1,
                                    0);
}
