#pragma once
// The base of the shell parameters: binds to the shell through the shell's mixer link
// and drives the channel that its row's element index names.
#include "DRAV/Parameter/cParameter.h"

class cIOShell;

class cShellParameter : public cParameter {
protected:
  bool InitHook() override;
  u32 mChannel() const { return mInit.elementIndex; }

  cIOShell* mShell = nullptr;
};
