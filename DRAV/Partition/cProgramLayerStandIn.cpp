#include "DRAV/Partition/cProgramLayerStandIn.h"

#include "foundation/Errval.h"

ERRVAL cProgramLayerStandIn::PrepareLoad(cPartition&, const PARTITION_LOAD_REQUEST&,
                                         PARTITION_LOAD_JOB*) {
  return ERRVAL_NOT_FOUND;
}

ERRVAL cProgramLayerStandIn::SaveProgram(cPartition&, cCommand*) {
  return ERRVAL_ALGORITHM_MISMATCH;
}

// Compare mode needs a loaded program, which no partition has here.
ERRVAL cProgramLayerStandIn::EnterCompare(cPartition&) { return ERRVAL_COMPARE_MODE; }
