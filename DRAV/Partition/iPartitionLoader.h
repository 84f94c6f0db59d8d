#pragma once
// The program layer of a partition: loading programs and algorithms, saving programs,
// compare mode, the background rounds and the automation requests. The partition owns
// the threads, the commands and the load lock; it calls this layer for the work itself.
// The partition thread calls the operations marked so, the background thread the rest.
#include "platform/os/Types.h"

class cPartition;
class cCommand;

constexpr u32 PROGRAM_FAMILY_ALGORITHM = 16383;  // an algorithm loaded without a program

// A load the partition thread asks for.
struct PARTITION_LOAD_REQUEST {
  u32 family;        // bank, or PROGRAM_FAMILY_ALGORITHM
  u32 number;        // program, or algorithm number within the machine's type
  u32 loadMode;
  u8 fromBackup;
  u32 requesterTag;
};

// Background-thread messages that carry out a load.
enum PARTITION_LOAD_JOB : u16 {
  LOAD_JOB_PROGRAM = 0,
  LOAD_JOB_ALGORITHM = 1,
};

class iPartitionLoader {
 public:
  // Partition thread, holding the load lock: checks the request and records the pending
  // load; 0 and the job to post, or the error that refuses the load.
  virtual ERRVAL PrepareLoad(cPartition& partition, const PARTITION_LOAD_REQUEST& request,
                             PARTITION_LOAD_JOB* job) = 0;
  // Background thread: carries out the pending load and answers its result. The partition
  // hands the result to the waiting partition thread when this returns.
  virtual ERRVAL RunLoad(cPartition& partition, PARTITION_LOAD_JOB job) = 0;
  // Background thread: one round (dirty parameters, unmute countdown, backup).
  virtual void RunRound(cPartition& partition) = 0;

  // Partition thread: command 201 (refusals of the partition already checked).
  virtual ERRVAL SaveProgram(cPartition& partition, cCommand* command) = 0;
  // Partition thread: command 202 entering (saves the running program, reloads the stored
  // one) and leaving compare mode (reloads the saved program).
  virtual ERRVAL EnterCompare(cPartition& partition) = 0;
  virtual ERRVAL LeaveCompare(cPartition& partition) = 0;
  // Partition thread: one automation flag bit (iAutomatedPartition::FLAG_*).
  virtual void HandleAutomation(cPartition& partition, u32 flag) = 0;
  // Partition thread: a session was opened or closed.
  virtual void SessionOpened(cPartition& partition) = 0;
  virtual void SessionClosed(cPartition& partition) = 0;
  // Partition thread, at its end: shuts the running algorithm down.
  virtual void ShutdownAlgorithm(cPartition& partition) = 0;

 protected:
  ~iPartitionLoader() = default;
};
