#pragma once
// The clock/MIDI card: the word-clock source, rate family and double speed of the system,
// in its control register at B+1. It keeps the card that is the current clock reference.
#include "DRAV/IO/cIOCard.h"

enum IO_CLOCK_SELECTION : u32 { IO_CLOCK_INTERNAL, IO_CLOCK_BNC, IO_CLOCK_AES };

class cClockMidiCard final : public cIOCard {
 public:
  cClockMidiCard(iFennocStandard* card, u32 slot, u8 revision);

  void AttachClockReference() override;
  void DetachClockReference() override;
  void SetDoubleSpeed(bool on) override;
  ERRVAL Init() override;

  // Selects the clock: internal, the BNC input, or an AES card's input (which becomes the
  // reference and drives the clock), at a rate family (44.1 kHz when family44k1).
  void SelectClock(IO_CLOCK_SELECTION selection, bool family44k1, cIOCard* aes = nullptr);
  // Stops the current reference driving the clock and forgets it.
  void DropReference();
  // Destruction: the control register back to its start value.
  void Park();

 private:
  void mWriteControl() { mWrite(1, mControl); }
  cIOCard* mReference = nullptr;
};
