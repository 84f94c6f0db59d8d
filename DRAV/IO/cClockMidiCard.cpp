/*
 * Keeps the clock/MIDI card's control register as a shadow byte in mControl. After every change it
 * writes the whole byte to offset 1 of the card. Init and Park restore the start value, and the
 * reference and double-speed calls change single bits. SelectClock replaces the source bits from a
 * table indexed by source, rate family and whether the revision is 0. Selecting BNC or AES first
 * releases the held reference; selecting AES with a card makes that card the reference and tells
 * it to drive the clock.
 */
#include "DRAV/IO/cClockMidiCard.h"

namespace {
constexpr u8 kStartControl = 0x02;
constexpr u8 kReferenceBit = 0x04;
constexpr u8 kReferenceBits = 0x0C;
constexpr u8 kDoubleSpeedBit = 0x40;

struct SELECTION_BITS {
  u8 keep;
  u8 set;
};
// [selection][44.1 kHz family][revision 0], from the card's register layout.
constexpr SELECTION_BITS kSelection[3][2][2] = {
    // internal: 48 kHz family, 44.1 kHz family; each {other revisions, revision 0}
    {{{0xCF, 0x02}, {0xCD, 0x02}}, {{0xCF, 0x12}, {0xCD, 0x10}}},
    // BNC
    {{{0xED, 0x20}, {0xCD, 0x22}}, {{0xED, 0x20}, {0xCD, 0x20}}},
    // AES
    {{{0xFD, 0x30}, {0xCD, 0x32}}, {{0xFD, 0x30}, {0xCD, 0x30}}},
};
}  // namespace

cClockMidiCard::cClockMidiCard(iFennocStandard* card, u32 slot, u8 revision)
    : cIOCard(IO_KIND_CLOCK_MIDI, card, slot, 0, revision) {
  mSetNames("Clock/MIDI", "Clock/MIDI Card");
  SetIdentifier(IO_CARD_CLOCK_MIDI);
}

ERRVAL cClockMidiCard::Init() {
  mControl = kStartControl;
  mWriteControl();
  return 0;
}

void cClockMidiCard::AttachClockReference() {
  mControl |= kReferenceBit;
  mWriteControl();
}

void cClockMidiCard::DetachClockReference() {
  // Clears both kReferenceBits, not only the one bit that AttachClockReference sets.
  mControl &= static_cast<u8>(~kReferenceBits);
  mWriteControl();
}

void cClockMidiCard::SetDoubleSpeed(bool on) {
  mControl = on ? (mControl | kDoubleSpeedBit) : (mControl & static_cast<u8>(~kDoubleSpeedBit));
  mWriteControl();
}

void cClockMidiCard::DropReference() {
  if (mReference != nullptr) mReference->DisableClockDrive();
  mReference = nullptr;
}

void cClockMidiCard::SelectClock(IO_CLOCK_SELECTION selection, bool family44k1, cIOCard* aes) {
  if (selection != IO_CLOCK_INTERNAL) DropReference();
  // The selection value indexes the table directly, so it must be one of the three enumerators.
  const SELECTION_BITS bits = kSelection[selection][family44k1 ? 1 : 0][Revision() == 0 ? 1 : 0];
  mControl = static_cast<u8>((mControl & bits.keep) | bits.set);
  mWriteControl();
  if (selection == IO_CLOCK_AES && aes != nullptr) {
    mReference = aes;
    aes->EnableClockDrive();
  }
}

void cClockMidiCard::Park() {
  mControl = kStartControl;
  mWriteControl();
}
