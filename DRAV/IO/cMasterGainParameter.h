#pragma once
// A display-only master gain: shows its value as a percentage and drives nothing.
#include "DRAV/Parameter/cParameter.h"

class cMasterGainParameter : public cParameter {
protected:
  void FormatShortDisplay(char* text, s16 value) override;
};

cParameter* CreateMasterGainParameter();
