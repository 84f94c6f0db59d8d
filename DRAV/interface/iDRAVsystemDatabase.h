#pragma once
// The read side of the control core's system database: every getter a user interface may
// call on the pointer it receives when it attaches. The core's cDRAVinternalSystemDatabase
// implements it; the user-interface base reads through it without linking the core.
//
// Shared rules: a unit index is valid below the unit count, a partition index below the
// unit's machine count. For an invalid unit or partition a count, flag or mute gives 0 or
// false, an id, group, type, bank or preset gives -1, a parameter id gives 65535, a name
// gives null and an ERRVAL getter gives -1. Names returned as pointers point into the
// core; they stay valid for the life of the core, and a later update may replace their
// text. Getters that copy text take the caller's buffer size and always terminate it.
#include "platform/os/Types.h"

#include "DRAV/interface/DravTypes.h"
#include "DRAV/interface/FloppyJobRecord.h"
#include "DRAV/interface/SoftRowSlot.h"
#include "DRAV/interface/UnitRequests.h"

// The 132-byte information block of a partition group: the name of each machine, machine i's
// at i * PARTITION_GROUP_MACHINE_NAME_SIZE.
struct PartitionGroupInformation {
  char text[MAX_PARTITIONS_PER_UNIT * PARTITION_GROUP_MACHINE_NAME_SIZE];
};

class iDRAVsystemDatabase {
 public:
  virtual u32 UnitCount() = 0;
  virtual u32 VersionMajor() = 0;
  virtual u32 VersionMinor() = 0;
  virtual u32 VersionBuild() = 0;
  virtual char BootPartition() = 0;
  virtual const char* VersionDate() = 0;
  virtual const char* VersionTime() = 0;
  virtual char VersionType() = 0;

  // I/O cards.
  virtual IO_CARD_IDENTIFIER DirectCardID() = 0;
  virtual const char* DirectCardName() = 0;
  virtual u32 InputCardCount(u32 unit) = 0;  // the unit's input choices
  virtual u32 InputCardCount() = 0;          // the input cards of the backplane
  virtual u32 OutputCardCount() = 0;
  // Text getters copy under the database mutex into the caller's buffer (size bytes, always
  // terminated): 0, or ERRVAL_NOT_FOUND with an empty text when there is none.
  virtual ERRVAL InputCardName(u32 unit, u32 index, char* text, u32 size) = 0;
  virtual ERRVAL InputCardName(u32 index, char* text, u32 size) = 0;
  virtual IO_CARD_IDENTIFIER InputCardID(u32 unit, u32 index) = 0;
  virtual IO_CARD_IDENTIFIER InputCardID(u32 index) = 0;

  // Algorithm table: AlgorithmID gives the id of the entry at index (-1 past the end) and
  // its partition type and name when those outputs are given. AlgorithmWillRun takes the
  // same table index.
  virtual u32 AlgorithmCount() = 0;
  virtual s32 AlgorithmID(u32 index, PARTITION_TYPE* type, const char** name) = 0;

  // Clock.
  virtual bool CurrentDoubleSpeed() = 0;
  virtual WORD_CLOCK_SOURCE CurrentWordclockSource() = 0;
  virtual SAMPLE_RATE CurrentSampleRate() = 0;
  virtual bool CurrentLockStatus() = 0;
  virtual bool CurrentJitterStatus() = 0;
  virtual u8 CurrentAESValid(u32 input) = 0;

  // Partition group `index` of the speed's table: -1 for an index at or beyond the table's
  // size (10 normal, 7 double), else fills every output that is given and returns 0. The
  // two channel masks (inputs, outputs) have bit 7 - c set when the group uses channel c.
  virtual ERRVAL PartitionGroupInfo(bool doubleSpeed, u32 index, PARTITION_GROUP* id,
                                    u32* machineCount, char* name, u32 nameSize,
                                    char* description, u32 descriptionSize,
                                    PartitionGroupInformation* information, u8* firstMask,
                                    u8* secondMask, bool* available) = 0;
  // The unit inputs that machine `machine` of partition group `index` takes, as the mask of
  // that machine's position in the group (bit 7 - c for channel c): ERRVAL_UNDEFINED for an
  // index or a machine beyond the table or the group, else ERRVAL_OK.
  virtual ERRVAL PartitionGroupMachineMask(bool doubleSpeed, u32 index, u32 machine,
                                           u8* mask) = 0;
  virtual ERRVAL GetSoftRowData(u32 unit, u32 partition, u32 slot, SOFT_ROW_SLOT* out) = 0;

  virtual const char* InputCardLongName(u32 unit, u32 index) = 0;
  virtual const char* OutputCardName(u32 index) = 0;
  virtual const char* OutputCardLongName(u32 index) = 0;

  // Units and partitions.
  virtual u32 CurrentPartitionCount(u32 unit) = 0;
  virtual PARTITION_GROUP CurrentPartitionGroup(u32 unit) = 0;
  virtual PARTITION_TYPE CurrentPartitionType(u32 unit, u32 partition) = 0;
  virtual u32 CurrentPartitionTag(u32 unit, u32 partition) = 0;
  virtual u32 CurrentAlgorithmTag(u32 unit, u32 partition) = 0;
  virtual u32 CurrentUnitInput(u32 unit) = 0;
  virtual ERRVAL CurrentUnitInputs(u32 unit, UNIT_INPUT_REQUEST* out) = 0;
  virtual ERRVAL CurrentUnitOutputs(u32 unit, UNIT_OUTPUT_REQUEST* out) = 0;

  // The running algorithm of a partition.
  virtual u32 CurrentAlgorithmParameterCount(u32 unit, u32 partition, PARAMETER_TYPE type) = 0;
  virtual u32 CurrentAlgorithmParameterCount(u32 unit, u32 partition) = 0;
  // id 65535 and ERRVAL 5 unless an algorithm is loaded and number is below that type's
  // count; then the mapped parameter index and 0.
  virtual ERRVAL ConvertAlgorithmParameterID(u32 unit, u32 partition, PARAMETER_TYPE type,
                                             u32 number, u32* id) = 0;
  virtual ERRVAL CurrentAlgorithmName(u32 unit, u32 partition, char* text, u32 size) = 0;
  virtual const char* CurrentAlgorithmParameterName(u32 unit, u32 partition, u32 index) = 0;
  virtual s32 CurrentAlgorithmID(u32 unit, u32 partition) = 0;
  virtual u32 CurrentAlgorithmVersion(u32 unit, u32 partition) = 0;

  // The partition's input and output shells.
  virtual ERRVAL CurrentInputParameterName(u32 unit, u32 partition, u32 index, char* text,
                                           u32 size) = 0;
  virtual ERRVAL CurrentOutputParameterName(u32 unit, u32 partition, u32 index, char* text,
                                            u32 size) = 0;
  virtual u32 GetInputParameterID(u32 unit, u32 partition, u32 index) = 0;
  virtual u32 GetOutputParameterID(u32 unit, u32 partition, u32 index) = 0;

  // Partition state.
  virtual bool CurrentPartitionCompareMode(u32 unit, u32 partition) = 0;
  virtual bool GetPartitionMute(u32 unit, u32 partition) = 0;
  virtual bool GetSystemMute() = 0;
  virtual bool GetGlobalMix(u32 unit, u32 partition) = 0;
  virtual bool GetGlobalIO(u32 unit, u32 partition) = 0;
  virtual s32 CurrentBank(u32 unit, u32 partition) = 0;
  virtual bool CompareEnabled(u32 unit, u32 partition) = 0;
  virtual s32 CurrentPreset(u32 unit, u32 partition) = 0;
  virtual u32 CurrentInputParameterCount(u32 unit, u32 partition) = 0;
  virtual u32 CurrentOutputParameterCount(u32 unit, u32 partition) = 0;
  virtual bool AlgorithmWillRun(u32 index, PARTITION_TYPE type) = 0;

  // Automation.
  virtual bool TimecodeAutomationEnabled() = 0;
  virtual ERRVAL GetAutomationUndoStatus(u32 unit, u32 partition, UNDO_STATUS* out) = 0;
  virtual s32 GetAutomationFlywheelCompensation() = 0;
  virtual bool GetAutomationSafeMode() = 0;
  virtual TIMECODE_STATUS GetSessionOffset() = 0;
  virtual TIMECODE_RATE GetSessionRate() = 0;
  virtual AUTOMATION_MASTER_STATE GetMasterState() = 0;
  virtual ERRVAL GetAutomationPartitionState(u32 unit, u32 partition,
                                             PARTITION_AUTOMATION_STATE* out) = 0;
  virtual s32 CurrentSessionBank() = 0;
  virtual s32 CurrentSession() = 0;
  virtual ERRVAL GetCurrentSessionName(char* text, u32 size) = 0;
  virtual ERRVAL GetCurrentSessionNotes(char* text, u32 size) = 0;
  virtual ERRVAL GetAutomationDropInTimes(TIMECODE_STATUS* in, TIMECODE_STATUS* out) = 0;
  virtual ERRVAL GetAutomationDropInEnable(bool* enabled) = 0;
  virtual u32 GetAutomationPartitionEventCount(u32 unit, u32 partition) = 0;
  virtual bool CurrentSessionDirty() = 0;
  virtual bool GetAutomationPartitionSnapEnable(u32 unit, u32 partition) = 0;

  // The floppy: the last notice of the floppy job the client (by its tag) asked for; false
  // when the core keeps none for it.
  virtual bool GetFloppyJob(u32 owner, FLOPPY_JOB_RECORD* out) = 0;

 protected:
  ~iDRAVsystemDatabase() = default;
};
