#pragma once
// The time of a reflection in milliseconds: sets the length of one of the algorithm's
// delays in samples. A slave keeps the scaled time as a double, so fractions of a
// millisecond still count.
#include "algorithms/parameters/cPlugInParameter.h"

class cReflection : public cPlugInParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

cParameter* CreateReflection();
