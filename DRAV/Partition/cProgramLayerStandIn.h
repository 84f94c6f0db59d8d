#pragma once
// The program layer of the partitions until program and algorithm loading exist: it
// answers what the real layer answers with no algorithm plug-in loaded. A load finds no
// algorithm (5), a save finds no running algorithm (402), nothing ever runs, so rounds,
// automation requests and sessions have nothing to do.
#include "DRAV/Partition/iPartitionLoader.h"

class cProgramLayerStandIn final : public iPartitionLoader {
 public:
  ERRVAL PrepareLoad(cPartition& partition, const PARTITION_LOAD_REQUEST& request,
                     PARTITION_LOAD_JOB* job) override;
  void RunLoad(cPartition&, PARTITION_LOAD_JOB) override {}
  void RunRound(cPartition&) override {}
  ERRVAL SaveProgram(cPartition& partition, cCommand* command) override;
  ERRVAL EnterCompare(cPartition& partition) override;
  ERRVAL LeaveCompare(cPartition&) override { return 0; }
  void HandleAutomation(cPartition&, u32) override {}
  void SessionOpened(cPartition&) override {}
  void SessionClosed(cPartition&) override {}
  void ShutdownAlgorithm(cPartition&) override {}
};
