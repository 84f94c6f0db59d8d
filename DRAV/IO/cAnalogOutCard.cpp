/*
 * Picks the control byte from the output bus, writes it with the run bits, without them and with
 * them again, and keeps the last value in mControl; mute and double speed each flip one bit of
 * that shadow, and Park writes 0.
 */
#include "DRAV/IO/cAnalogOutCard.h"

#include "platform/enums/Errval.h"

namespace {
constexpr u8 kDoubleSpeedBit = 0x01;
constexpr u8 kMuteBit = 0x02;
constexpr u8 kRunBits = 0x0C;
}  // namespace

cAnalogOutCard::cAnalogOutCard(iFennocStandard* card, u32 slot, u32 indexInKind, u8 revision)
    : cIOCard(IO_KIND_ANALOG_OUT, card, slot, indexInKind, revision) {
  mSetNames("AN %d", "Analog Out Card %d");
  SetIdentifier(static_cast<IO_CARD_IDENTIFIER>(IO_CARD_ANALOG_OUT_1 + indexInKind));
  if (revision == 0) mAllow(0, 0x1);
  if (revision == 1) mAllow(0, 0xD);
}

ERRVAL cAnalogOutCard::Init() {
  // Checked first, so a revision above 1 is refused even for bus 0.
  if (Revision() > 1) return ERRVAL_ANALOG_OUT_CARD_VERSION;
  u8 control = 0;
  if (OutputBus() == 0) {
    control = 0x00;
  } else if (Revision() == 1 && OutputBus() == 4) {
    control = 0x20;
  } else if (Revision() == 1 && OutputBus() == 5) {
    control = 0x40;
  } else {
    return ERRVAL_ANALOG_OUT_CARD_VERSION;
  }
  mWrite(1, control | kRunBits);
  mWrite(1, control);
  mControl = control | kRunBits;
  mWrite(1, mControl);
  return 0;
}

void cAnalogOutCard::mSetBit(u8 bit, bool on) {
  mControl = on ? (mControl | bit) : (mControl & static_cast<u8>(~bit));
  mWrite(1, mControl);
}

void cAnalogOutCard::SetMute(bool on) { mSetBit(kMuteBit, on); }
void cAnalogOutCard::SetDoubleSpeed(bool on) { mSetBit(kDoubleSpeedBit, on); }

void cAnalogOutCard::Park() {
  mControl = 0;
  mWrite(1, 0);
}
