/*
 * Picks the control byte from the input bus and revision, pulses the two reset bits with it, and
 * keeps it in mControl so that double speed can be toggled without losing the bus bits.
 */
#include "DRAV/IO/cAnalogInCard.h"

#include "platform/enums/Errval.h"

namespace {
constexpr u8 kResetBits = 0x03;
constexpr u8 kDoubleSpeedBit = 0x04;
}  // namespace

cAnalogInCard::cAnalogInCard(iFennocStandard* card, u32 slot, u32 indexInKind, u8 revision)
    : cIOCard(IO_KIND_ANALOG_IN, card, slot, indexInKind, revision) {
  mSetNames("AN %d", "Analog In Card %d");
  SetIdentifier(static_cast<IO_CARD_IDENTIFIER>(IO_CARD_ANALOG_IN_1 + indexInKind));
  if (revision == 0) mAllow(0x1, 0);
  if (revision == 1) mAllow(0x7, 0);
}

ERRVAL cAnalogInCard::Init() {
  u8 control = 0;
  if (InputBus() == 0) {
    control = 0x00;
  } else if (Revision() == 1 && InputBus() == 1) {
    control = 0x40;
  } else if (Revision() == 1 && InputBus() == 5) {
    control = 0x80;
  } else {
    return ERRVAL_ANALOG_IN_CARD_VERSION;
  }
  // Bus 0 passes the choice above for any revision, so a revision above 1 is refused here.
  if (Revision() > 1) return ERRVAL_ANALOG_IN_CARD_VERSION;
  mControl = control;
  mWrite(1, control);
  mWrite(1, control | kResetBits);
  mWrite(1, control);
  return 0;
}

void cAnalogInCard::SetDoubleSpeed(bool on) {
  mControl = on ? (mControl | kDoubleSpeedBit) : (mControl & static_cast<u8>(~kDoubleSpeedBit));
  mWrite(1, mControl);
}
