#pragma once
// One loaded plug-in: its description and the module it came from. Destroying the node
// unloads the module, so a module is unloaded exactly once, by its node.
#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "foundation/CorvathList.h"
#include "platform/os/Modules.h"

class cAlgorithmModule : public cListHanger {
 public:
  cAlgorithmModule(OS_MODULE module, ALG_INIT_STRUCT* description)
      : mModule(module), mDescription(description) {}
  ~cAlgorithmModule() override { OsFreeModule(mModule); }

  ALG_INIT_STRUCT* GetDescription() const { return mDescription; }
  cAlgorithmModule* Next() const { return static_cast<cAlgorithmModule*>(ListNext()); }

 private:
  OS_MODULE mModule;
  ALG_INIT_STRUCT* mDescription;
};
