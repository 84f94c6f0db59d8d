#pragma once
// A shell channel's gain: values 0 to 50 step through the gain table from off to 0 dB,
// coarsely at first, then in whole and finally half decibels.
#include "DRAV/IO/cShellParameter.h"

class cShellGainParameter : public cShellParameter {
public:
  static constexpr s16 MAX_STEP = 50;
  // The gain-table index of a value (0 for values outside 0 to 50).
  static s32 GainIndex(s16 value);

protected:
  void FormatShortDisplay(char* text, s16 value) override;
  ERRVAL mRun() override;
};

cParameter* CreateShellGainParameter();
