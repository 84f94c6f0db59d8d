/*
 * Builds the notice box on the remote from a run of object commands, reports each incoming record
 * as user activity once ready, and turns the first unit's meter buffer into one byte per channel
 * for the fixed screen. The other link-up and dispatch steps either do nothing or hand one call to
 * cFixedScreenSender.
 */
#include "remote/bridge/cStandInScreens.h"

#include "DRAV/interface/MeterBuffer.h"
#include "remote/bridge/cRemoteBridge.h"
#include "remote/link/cLinkMonitor.h"

#include <cstring>

namespace {
// The notice box: a text box (type 1) at (5, 75, 481, 25), yellow and black, blinking.
constexpr u8 kNoticeBox = 64;
constexpr u8 kTextBoxType = 1;
constexpr u16 kTextColour = 1025;
constexpr u16 kAlternateTextColour = 1026;
constexpr u16 kBackground = 1027;
constexpr u16 kAlternateBackground = 1028;
constexpr u16 kText = 1029;
constexpr u16 kBlink = 1031;
constexpr u32 kBlack = 0;
constexpr u32 kYellow = 65535;
constexpr u32 kBlinkMs = 500;
constexpr u32 kNoDraw = 0;
constexpr u8 kLevelMask = 0x3F;
constexpr u8 kUpdatedBit = 0x40;
constexpr u8 kOverBit = 0x80;
}  // namespace

cStandInScreens::cStandInScreens(const REMOTE_SCREENS_CONTEXT& context)
    : mContext(context), mFixedScreen(context.sender) {}

// Each colour command carries a four-byte draw value of zero followed by the four-byte colour,
// both written with WriteLinkU32.
void cStandInScreens::mSendColour(u8 object, u16 command, u32 colour) {
  u8 draw[4], value[4];
  WriteLinkU32(draw, kNoDraw);
  WriteLinkU32(value, colour);
  mContext.sender->SendObjectCommand(object, command, sizeof draw, draw, sizeof value, value, 1, 0);
}

void cStandInScreens::ShowNotice(const char* text) {
  cLinkSender* sender = mContext.sender;
  // The box is created before its colour, blink and text commands are sent, and its state is set
  // only after all of them.
  sender->CreateObject(kNoticeBox, kTextBoxType, 0, 5, 75, 481, 25);
  mSendColour(kNoticeBox, kBackground, kYellow);
  mSendColour(kNoticeBox, kTextColour, kBlack);
  mSendColour(kNoticeBox, kAlternateBackground, kBlack);
  mSendColour(kNoticeBox, kAlternateTextColour, kYellow);
  u8 period[4];
  WriteLinkU32(period, kBlinkMs);
  sender->SendObjectCommand(kNoticeBox, kBlink, 0, nullptr, sizeof period, period, 1, 0);
  // The text command's draw value is two bytes wide, unlike the four-byte one in mSendColour.
  u8 draw[2];
  WriteLinkU16(draw, kNoDraw);
  sender->SendObjectCommand(kNoticeBox, kText, sizeof draw, draw,
                            static_cast<u16>(std::strlen(text) + 1), text, 1, 0);
  sender->SetObjectState(kNoticeBox, 1);
}

int cStandInScreens::CreateScreens() {
  mFixedScreen.JoystickInit();
  return 0;
}

void cStandInScreens::SelectFirstMachine() { mFixedScreen.StatusText("Machine 1"); }

void cStandInScreens::DispatchRecord(const LINK_RECEIVED_RECORD&) {
  // Records that arrive before the ready flag is set are not reported as activity.
  if (IsReady()) mContext.monitor->NoteUserActivity();
}

// The first DSP unit's meters: per channel the level in bits 0 to 5, bit 6 when the core
// updated the block since the last fetch, bit 7 when the channel went over.
int cStandInScreens::PollMeters() {
  if (!IsReady()) return -1;
  METER_BUFFER meters{};
  mContext.bridge->FetchMeters(0, &meters);
  u8 levels[FIXED_SCREEN_METER_COUNT];
  for (u32 channel = 0; channel < FIXED_SCREEN_METER_COUNT; ++channel) {
    const s32 level = meters.channels[channel].level;
    // The level is clamped to 0..63 before the flag bits are added. For example, a level of 20
    // with statusCount above zero and overCount zero gives 20|0x40 = 84, and a level of 70 clamps
    // to 63.
    u8 value = static_cast<u8>(level < 0 ? 0 : level > kLevelMask ? kLevelMask : level);
    // statusCount applies to the whole block, so either every channel gets bit 6 or none does.
    if (meters.statusCount > 0) value |= kUpdatedBit;
    if (meters.channels[channel].overCount != 0) value |= kOverBit;
    levels[channel] = value;
  }
  mFixedScreen.Meters(levels);
  return 0;
}
