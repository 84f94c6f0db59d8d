#pragma once
// A shell channel's left-right position, 0 (left) to 100 (right).
#include "DRAV/IO/cShellParameter.h"

class cShellPanXParameter : public cShellParameter {
protected:
  void FormatShortDisplay(char* text, s16 value) override;
  ERRVAL mRun() override;
};

cParameter* CreateShellPanXParameter();
