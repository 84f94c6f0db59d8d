#pragma once
// Where a machine's finished pass goes: merged into its program file (with undo) or
// dropped. The machine calls it under its record lock with its pass files closed.
#include "platform/os/Types.h"

class cProgramFileMachineManager;

class iPassCommit {
 public:
  virtual ~iPassCommit() = default;
  // afterStop: the pass ended because the time code stopped (else a snapshot ended it).
  virtual ERRVAL CommitPass(cProgramFileMachineManager& machine, s32 position, bool afterStop) = 0;
};

// Until passes are merged, a finished pass is dropped and the program file stays as it was.
class cDropPass final : public iPassCommit {
 public:
  ERRVAL CommitPass(cProgramFileMachineManager&, s32, bool) override { return 0; }
};
