#pragma once
// The placeholder parameter named by rows that only keep a table position: it shows
// nothing and drives nothing.
#include "DRAV/Parameter/cParameter.h"

class cStub : public cParameter {
protected:
  void FormatShortDisplay(char* text, s16 value) override;
};

cParameter* CreateStub();
