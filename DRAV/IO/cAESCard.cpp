/*
 * Drives an AES/EBU card through byte writes at offsets from its base: Init turns the chosen input
 * and output bus into a routing byte and sets up each receiver and transmitter, keeping shadow
 * copies of the setup bytes that the mute, reset and clock calls later change. The control byte is
 * kept in mControl and written whole on every change. Validity is counted per receiver from the
 * status bytes the caller polls.
 */
#include "DRAV/IO/cAESCard.h"

#include "platform/enums/Errval.h"

namespace {
constexpr u8 kDoubleSpeedBit = 0x02;
constexpr u8 kReferenceBit = 0x04;
constexpr u8 kDriveBit = 0x08;
constexpr u8 kTransmitterMuteBit = 0x20;
constexpr u8 kReceiverPulseBit = 0x02;
constexpr u8 kReceiverFaultBits = 0x18;  // bits 3 and 4 of a receiver's status
constexpr u8 kCleanPollsToValid = 20;
constexpr u32 kStride = 0x20;
}  // namespace

cAESCard::cAESCard(iFennocStandard* card, u32 slot, u32 indexInKind, u8 revision)
    : cIOCard(IO_KIND_AES, card, slot, indexInKind, revision) {
  mSetNames("AES %d", "AES/EBU Card %d");
  SetIdentifier(static_cast<IO_CARD_IDENTIFIER>(IO_CARD_AES_1 + indexInKind));
  if (revision == 1) mAllow(0x6, 0x6);
  if (revision == 2 || revision == 3) mAllow(0x7, 0xE);
}

ERRVAL cAESCard::Init() {
  u8 routing = 0;
  const u32 in = InputBus(), out = OutputBus();
  if (Revision() == 2 || Revision() == 3) {
    // E.g. revision 2 with input bus 1 and output bus 4 gives 4 + 2 = 6; any other bus is refused.
    if (in == 0) routing = 16;
    else if (in == 1) routing = 4;
    else if (in == 5) routing = 8;
    else return ERRVAL_AES_CARD_VERSION;
    if (out == 4) routing += 2;
    else if (out == 5) routing += 1;
    else if (out != 1) return ERRVAL_AES_CARD_VERSION;
  } else if (Revision() == 1) {
    // Revision 1: input 5 with output 4 gives 4 + 1 = 5.
    if (in == 1) routing = 2;
    else if (in == 5) routing = 4;
    else return ERRVAL_AES_CARD_VERSION;
    if (out == 4) routing += 1;
    else if (out != 1) return ERRVAL_AES_CARD_VERSION;
  } else {
    return ERRVAL_AES_CARD_VERSION;
  }
  mControl = 0;
  mWriteControl();
  mWriteMode(1);
  for (u32 i = 0; i < kAESChannels; ++i) {
    // Receiver i's registers start at 0x100 + 0x20i and transmitter i's at 0x180 + 0x20i; e.g.
    // receiver 1's setup byte goes to 0x123.
    const u32 r = 0x100 + kStride * i, t = 0x180 + kStride * i;
    mReceiverSetup[i] = 0x0D;
    mTransmitterSetup[i] = 7;
    mWrite(r + 2, 0x41);
    mWrite(r + 3, mReceiverSetup[i]);
    mWrite(r + 0, 4);
    mWrite(t + 1, 0);
    mWrite(t + 2, mTransmitterSetup[i]);
    mWrite(t + 3, 0x0D);
    mWrite(t + 8, 1);
    mWrite(t + 9, 0);
    mWrite(t + 10, 1);
    mWrite(t + 11, 0);
  }
  mWrite(kRouting, routing);
  ClearValidity();
  return 0;
}

void cAESCard::mWriteMode(u8 mode) { mWrite(kMode, mode); }

void cAESCard::AttachClockReference() {
  // Clears bits 4 and 5 and sets the reference bit in the shadow only; receiver 0's pulse bit is
  // set in mode 2 and cleared in mode 0, and the control byte goes out last, after mode 1 is back.
  mControl = static_cast<u8>((mControl & 0xCF) | kReferenceBit);
  mWriteMode(2);
  mWrite(0x103, mReceiverSetup[0] | kReceiverPulseBit);
  mWriteMode(0);
  mWrite(0x103, mReceiverSetup[0] & static_cast<u8>(~kReceiverPulseBit));
  mReceiverSetup[0] &= static_cast<u8>(~kReceiverPulseBit);
  mWriteMode(1);
  mWriteControl();
}

void cAESCard::DetachClockReference() {
  mControl &= static_cast<u8>(~(kReferenceBit | 0x30));
  mWriteControl();
}

void cAESCard::EnableClockDrive() {
  mControl |= kDriveBit;
  mWriteControl();
}

void cAESCard::DisableClockDrive() {
  mControl &= static_cast<u8>(~kDriveBit);
  mWriteControl();
}

void cAESCard::SetMute(bool on) {
  for (u32 i = 0; i < kAESChannels; ++i) {
    u8& setup = mTransmitterSetup[i];
    setup = on ? (setup | kTransmitterMuteBit) : (setup & static_cast<u8>(~kTransmitterMuteBit));
    // 0x182 + 0x20i is the transmitter setup register that Init wrote at t + 2.
    mWrite(0x182 + kStride * i, setup);
  }
}

void cAESCard::SetDoubleSpeed(bool on) {
  mControl = on ? (mControl | kDoubleSpeedBit) : (mControl & static_cast<u8>(~kDoubleSpeedBit));
  mWriteControl();
}

void cAESCard::PulseReset() {
  // Bit 0 of transmitter 0's setup is dropped, then restored; the shadow is left as it was.
  mWrite(kReset, mTransmitterSetup[0] & static_cast<u8>(~0x01));
  mWrite(kReset, mTransmitterSetup[0]);
}

u32 cAESCard::ReceiverStatusAddress(u32 receiver) const {
  return Base() + 0x100 + kStride * receiver;
}

u32 cAESCard::UpdateValidity(const u8 status[kAESChannels]) {
  u32 mask = 0;
  for (u32 i = 0; i < kAESChannels; ++i) {
    // A fault zeroes the counter and keeps the receiver out of this poll's mask.
    if ((status[i] & kReceiverFaultBits) != 0) {
      mCounters[i] = 0;
      continue;
    }
    // Valid from the poll after the counter has reached 20: 21 clean polls in a row.
    if (mCounters[i] == kCleanPollsToValid) mask |= 1u << i;
    else ++mCounters[i];
  }
  // Replaced, not merged, so a receiver drops out on the poll that shows its fault.
  mValidMask = mask;
  return mask;
}

void cAESCard::ClearValidity() {
  for (u8& counter : mCounters) counter = 0;
  mValidMask = 0;
}
