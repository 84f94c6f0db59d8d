#pragma once
// A shell channel's front-rear position, 100 (front) to 0 (rear).
#include "DRAV/IO/cShellParameter.h"

class cShellPanYParameter : public cShellParameter {
protected:
  void FormatShortDisplay(char* text, s16 value) override;
  ERRVAL mRun() override;
};

cParameter* CreateShellPanYParameter();
