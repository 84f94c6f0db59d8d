#pragma once
// The two parameters that set a width's pair of coefficients: a choice of stereo widths
// and an attack that balances the pair.
#include "algorithms/parameters/cPlugInParameter.h"

// One row of the width table.
class cWidth : public cPlugInParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

// The proportion of the range moves the weight from the second coefficient to the first.
class cAttack : public cPlugInParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
};

cParameter* CreateWidth();
cParameter* CreateAttack();
