#pragma once
// The wet/dry mix (which can follow the machine's global mix), the master that scales
// other parameters, and the diffusion amount.
#include "algorithms/parameters/cPlugInParameter.h"

// The algorithm's mix as the proportion of the range; the machine's global value 0 while
// the machine's global mix is on.
class cSimpleMix : public cPlugInParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  // Follows the machine's global-mix flag; true when it changed.
  bool mResetGlobal() override;
};

// Drives nothing itself: its value scales its slaves.
class cMasterParameter : public cPlugInParameter {
protected:
  bool InitHook() override { return true; }
  void FormatShortDisplay(char* text, s16 value) override;
};

// The diffusion gain as the proportion of the range.
class cDiffus : public cPlugInParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
};

cParameter* CreateSimpleMix();
cParameter* CreateMasterParameter();
cParameter* CreateDiffus();
