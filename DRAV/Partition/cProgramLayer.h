#pragma once
// The program layer of one partition: it loads programs and algorithms on the partition's
// background thread, saves the running program, enters and leaves compare mode, and
// counts down the unmute after a load. It keeps what a load needs beyond the partition:
// the pending load, the algorithm being built, the mute bits of the load, the unmute
// countdown and the backup timer's armed flag.
#include <atomic>

#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "DRAV/Partition/SoftRowBlock.h"
#include "DRAV/Partition/iPartitionLoader.h"
#include "platform/os/Types.h"

class cAlgorithm;
class cAlgorithmLibrary;
class cCorvathFileStruct;
class cSaveProgramCommand;
class iPartitionPrograms;
struct PARTITION_AUTOMATION_REQUEST;

class cProgramLayer final : public iPartitionLoader {
 public:
  static constexpr u32 UNMUTE_ROUNDS = 4;

  cProgramLayer(const cAlgorithmLibrary* library, iPartitionPrograms* programs);
  ~cProgramLayer();

  ERRVAL PrepareLoad(cPartition& partition, const PARTITION_LOAD_REQUEST& request,
                     PARTITION_LOAD_JOB* job) override;
  ERRVAL RunLoad(cPartition& partition, PARTITION_LOAD_JOB job) override;
  void RunRound(cPartition& partition) override;
  ERRVAL SaveProgram(cPartition& partition, cCommand* command) override;
  ERRVAL EnterCompare(cPartition& partition) override;
  ERRVAL LeaveCompare(cPartition& partition) override;
  void HandleAutomation(cPartition& partition, u32 flag) override;
  void SessionOpened(cPartition& partition) override;
  void SessionClosed(cPartition& partition) override;
  void ShutdownAlgorithm(cPartition& partition) override;

  // Writes the running algorithm's program object into the image (402 without one).
  ERRVAL SaveProgramObject(cPartition& partition, cCorvathFileStruct* image);
  // Rewrites a stored program object for the current version of its algorithm.
  static ERRVAL ConvertProgramObject(const cAlgorithmLibrary* library,
                                     cCorvathFileStruct* source, cCorvathFileStruct* destination);

  bool IsUnmuteArmed() const { return mUnmuteArmed.load() != 0; }
  bool IsBackupArmed() const { return mBackupArmed.load() != 0; }

 private:
  // Background rounds (cProgramLayerRounds.cpp).
  void mDirtyPass(cPartition& partition);
  void mUnmuteRound(cPartition& partition);
  void mBackupRound(cPartition& partition);
  ERRVAL mWriteBackup(cPartition& partition);
  // Automation flag bits (cProgramLayerAutomation.cpp).
  void mAutomationStateChanged(cPartition& partition, PARTITION_AUTOMATION_REQUEST* record);
  void mTimecodeTick(cPartition& partition, PARTITION_AUTOMATION_REQUEST* record);
  void mMidiAutomation(cPartition& partition, PARTITION_AUTOMATION_REQUEST* record);

  ERRVAL mProgramJob(cPartition& partition);
  ERRVAL mAlgorithmJob(cPartition& partition);
  ERRVAL mLoadFromBackup(cPartition& partition, u32 algorithmIndex);
  ERRVAL mRestore(cPartition& partition, cCorvathFileStruct* image, u32 algorithmIndex,
                  u8* sameAlgorithm);
  ERRVAL mRestoreLists(cPartition& partition, cCorvathFileStruct* image);
  ERRVAL mBuildAlgorithm(cPartition& partition, u32 algorithmIndex);
  ERRVAL mCompleteLoad(cPartition& partition);
  void mShutdownRunning(cPartition& partition);
  ERRVAL mStartBuilt(cPartition& partition);
  ERRVAL mSaveTemp(cPartition& partition, const char* prefix, u32 partitionIndex);
  // Whether the slot a store names holds a program now.
  bool mSlotHoldsProgram(cPartition& partition, const cSaveProgramCommand& save);
  ERRVAL mReadTemp(cPartition& partition, const char* prefix, u32 partitionIndex,
                   cCorvathFileStruct* image);
  const ALG_INIT_STRUCT* mValidated(cPartition& partition, u32 algorithmIndex) const;
  void mMute(cPartition& partition, bool mute);
  void mStop(cPartition& partition, ERRVAL error, const char* text);
  void mBackupName(cPartition& partition, char* name, u32 size) const;

  // Where a program load takes its object from.
  enum LOAD_SOURCE : u8 {
    SOURCE_BANK,              // the bank's program, or the backup when the request says so
    SOURCE_COMPARE_OBJECT,    // "CMP", kept when compare mode began
    SOURCE_ALGORITHM_OBJECT,  // "ALG", kept after an algorithm-only load
  };

  const cAlgorithmLibrary* mLibrary;
  iPartitionPrograms* mPrograms;
  PARTITION_LOAD_REQUEST mPending{};
  u32 mPendingIndex = 0;
  LOAD_SOURCE mPendingSource = SOURCE_BANK;
  LOAD_SOURCE mNextSource = SOURCE_BANK;
  cAlgorithm* mBuilding = nullptr;
  u32 mMuteTime = 0;
  u8 mSameAlgorithm = 0;
  std::atomic<u8> mUnmuteArmed{0};
  std::atomic<u32> mUnmuteCountdown{0};
  std::atomic<u8> mBackupArmed{0};
  std::atomic<u8> mFirstRun{0};     // the next dirty pass is the algorithm's first
  std::atomic<u32> mChangeTime{0};  // tick of the last change of a stored value
};
