#pragma once
// An analog output card: output bus, mute and double speed in its control register at B+1.
#include "DRAV/IO/cIOCard.h"

class cAnalogOutCard final : public cIOCard {
 public:
  cAnalogOutCard(iFennocStandard* card, u32 slot, u32 indexInKind, u8 revision);
  void SetMute(bool on) override;
  void SetDoubleSpeed(bool on) override;
  ERRVAL Init() override;
  // Destruction: the control register cleared.
  void Park();

 private:
  void mSetBit(u8 bit, bool on);
};
