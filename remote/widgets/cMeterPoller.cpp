/*
 * Each Poll sends the current machine's meter bars, one channel's hold value in turn and, on every
 * eighth call, the hold count. Holds and count are sent only when they differ from the last value
 * sent, and both wait for a current machine.
 */
#include "remote/widgets/cMeterPoller.h"

#include "platform/enums/Errval.h"
#include "remote/ui/cPanelModel.h"

#include <algorithm>

namespace {

constexpr u32 STATUS_BYTE_EVERY = 8;

}  // namespace

u8 MeterByte(const METER_BUFFER& meters, u32 channel) {
  const METER_CHANNEL& c = meters.channels[channel];
  // Levels clamp to 0 through METER_LEVEL_MAX. The updated bit comes from the buffer's status
  // count, shared by every channel.
  u8 byte = static_cast<u8>(std::clamp<s32>(c.level, 0, METER_LEVEL_MAX));
  if (meters.statusCount > 0) byte |= METER_BIT_UPDATED;
  if (c.overCount != 0) byte |= METER_BIT_OVER;
  return byte;
}

void cMeterPoller::Reset() {
  // All holds and the count read as 0 again, and silence counts as not yet shown, so the next bars
  // go out.
  mLastHold.fill(0);
  mLastCount = 0;
  mChannel = 0;
  mDivider = 0;
  mSilenceShown = false;
}

void cMeterPoller::Poll() {
  SendMeters();
  SendStatus();
  SendStatusByte();
}

void cMeterPoller::SendMeters() {
  const METER_BUFFER meters = mPanel.FetchMachineMeters();
  u8 levels[FIXED_SCREEN_METER_COUNT];
  bool silent = true;
  for (u32 i = 0; i < FIXED_SCREEN_METER_COUNT; ++i) {
    levels[i] = MeterByte(meters, i);
    // A bar counts as silent only with level 0 and neither bit set.
    silent = silent && levels[i] == 0;
  }
  // Bars that already rest at zero have nothing to fall from: silence is sent once, and
  // again only after a record with a level (or one that the full streaming queue dropped).
  if (silent && mSilenceShown) return;
  const ERRVAL sent = mFixedScreen.Meters(levels);
  mSilenceShown = silent && sent == ERRVAL_OK;
}

void cMeterPoller::SendStatus() {
  if (mPanel.CurrentMachine() < 0) return;
  const METER_HOLD hold = mPanel.CurrentMeterHold();
  const u32 channel = mChannel;
  // The channel advances before the comparison, so each call looks at the next channel and wraps
  // after METER_CHANNEL_COUNT.
  mChannel = (mChannel + 1) % METER_CHANNEL_COUNT;
  const u8 value = hold.channels[channel].hold;
  // After Reset a hold of 0 is not sent until the hold has been something else.
  if (value == mLastHold[channel]) return;
  mLastHold[channel] = value;
  mFixedScreen.StatusByte(static_cast<u8>(channel), value);
}

void cMeterPoller::SendStatusByte() {
  if (mPanel.CurrentMachine() < 0) return;
  // From 0 the divider is first due on the ninth call and then every eighth, since a due call
  // restarts it at 1.
  const bool due = mDivider >= STATUS_BYTE_EVERY;
  mDivider = due ? 1 : mDivider + 1;
  if (!due) return;
  const u8 count = mPanel.CurrentMeterHold().count;
  if (count == mLastCount) return;
  mLastCount = count;
  mFixedScreen.SecondStatus(count);
}
