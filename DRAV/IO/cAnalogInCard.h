#pragma once
// An analog input card: input bus and double speed in its control register at B+1.
#include "DRAV/IO/cIOCard.h"

class cAnalogInCard final : public cIOCard {
 public:
  cAnalogInCard(iFennocStandard* card, u32 slot, u32 indexInKind, u8 revision);
  void SetDoubleSpeed(bool on) override;
  ERRVAL Init() override;
};
