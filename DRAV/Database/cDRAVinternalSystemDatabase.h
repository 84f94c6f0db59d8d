#pragma once
// The control core's mirror of everything a user interface may want to display. The core
// writes into it (the setters below) before it sends the matching notification; user
// interfaces read it through iDRAVsystemDatabase from their own threads and from inside
// notification handlers. One mutex guards it and is a leaf of the lock order.
#include "platform/os/Types.h"

#include "DRAV/Database/DatabaseRecords.h"
#include "DRAV/interface/iDRAVsystemDatabase.h"

class cDRAVinternalSystemDatabase final : public iDRAVsystemDatabase {
 public:
  static constexpr u32 kUnits = 3;
  static constexpr u32 kPartitionsPerUnit = 4;
  static constexpr u32 kNormalGroups = 10;
  static constexpr u32 kDoubleGroups = 7;
  static constexpr u32 kAESInputs = 3;
  static constexpr u32 kSessionNameSize = 17;
  static constexpr u32 kSessionNotesSize = 151;

  cDRAVinternalSystemDatabase();
  virtual ~cDRAVinternalSystemDatabase();
  cDRAVinternalSystemDatabase(const cDRAVinternalSystemDatabase&) = delete;
  cDRAVinternalSystemDatabase& operator=(const cDRAVinternalSystemDatabase&) = delete;

  // Creates the mutex; ERRVAL 8 when it cannot be created.
  ERRVAL Init();

  // --- getters (iDRAVsystemDatabase) ---
  u32 UnitCount() override;
  u32 VersionMajor() override;
  u32 VersionMinor() override;
  u32 VersionBuild() override;
  char BootPartition() override;
  const char* VersionDate() override;
  const char* VersionTime() override;
  char VersionType() override;
  IO_CARD_IDENTIFIER DirectCardID() override;
  const char* DirectCardName() override;
  u32 InputCardCount(u32 unit) override;
  u32 InputCardCount() override;
  u32 OutputCardCount() override;
  ERRVAL InputCardName(u32 unit, u32 index, char* text, u32 size) override;
  ERRVAL InputCardName(u32 index, char* text, u32 size) override;
  IO_CARD_IDENTIFIER InputCardID(u32 unit, u32 index) override;
  IO_CARD_IDENTIFIER InputCardID(u32 index) override;
  u32 AlgorithmCount() override;
  s32 AlgorithmID(u32 index, PARTITION_TYPE* type, const char** name) override;
  bool CurrentDoubleSpeed() override;
  WORD_CLOCK_SOURCE CurrentWordclockSource() override;
  SAMPLE_RATE CurrentSampleRate() override;
  bool CurrentLockStatus() override;
  bool CurrentJitterStatus() override;
  u8 CurrentAESValid(u32 input) override;
  ERRVAL PartitionGroupInfo(bool doubleSpeed, u32 index, PARTITION_GROUP* id, u32* machineCount,
                            char* name, u32 nameSize, char* description, u32 descriptionSize,
                            PartitionGroupInformation* information, u8* firstMask,
                            u8* secondMask, bool* available) override;
  ERRVAL PartitionGroupMachineMask(bool doubleSpeed, u32 index, u32 machine, u8* mask) override;
  ERRVAL GetSoftRowData(u32 unit, u32 partition, u32 slot, SOFT_ROW_SLOT* out) override;
  const char* InputCardLongName(u32 unit, u32 index) override;
  const char* OutputCardName(u32 index) override;
  const char* OutputCardLongName(u32 index) override;
  u32 CurrentPartitionCount(u32 unit) override;
  PARTITION_GROUP CurrentPartitionGroup(u32 unit) override;
  PARTITION_TYPE CurrentPartitionType(u32 unit, u32 partition) override;
  u32 CurrentPartitionTag(u32 unit, u32 partition) override;
  u32 CurrentAlgorithmTag(u32 unit, u32 partition) override;
  u32 CurrentUnitInput(u32 unit) override;
  ERRVAL CurrentUnitInputs(u32 unit, UNIT_INPUT_REQUEST* out) override;
  ERRVAL CurrentUnitOutputs(u32 unit, UNIT_OUTPUT_REQUEST* out) override;
  u32 CurrentAlgorithmParameterCount(u32 unit, u32 partition, PARAMETER_TYPE type) override;
  u32 CurrentAlgorithmParameterCount(u32 unit, u32 partition) override;
  ERRVAL ConvertAlgorithmParameterID(u32 unit, u32 partition, PARAMETER_TYPE type, u32 number,
                                     u32* id) override;
  ERRVAL CurrentAlgorithmName(u32 unit, u32 partition, char* text, u32 size) override;
  const char* CurrentAlgorithmParameterName(u32 unit, u32 partition, u32 index) override;
  s32 CurrentAlgorithmID(u32 unit, u32 partition) override;
  u32 CurrentAlgorithmVersion(u32 unit, u32 partition) override;
  ERRVAL CurrentInputParameterName(u32 unit, u32 partition, u32 index, char* text,
                                   u32 size) override;
  ERRVAL CurrentOutputParameterName(u32 unit, u32 partition, u32 index, char* text,
                                    u32 size) override;
  u32 GetInputParameterID(u32 unit, u32 partition, u32 index) override;
  u32 GetOutputParameterID(u32 unit, u32 partition, u32 index) override;
  bool CurrentPartitionCompareMode(u32 unit, u32 partition) override;
  bool GetPartitionMute(u32 unit, u32 partition) override;
  bool GetSystemMute() override;
  bool GetGlobalMix(u32 unit, u32 partition) override;
  bool GetGlobalIO(u32 unit, u32 partition) override;
  s32 CurrentBank(u32 unit, u32 partition) override;
  bool CompareEnabled(u32 unit, u32 partition) override;
  s32 CurrentPreset(u32 unit, u32 partition) override;
  u32 CurrentInputParameterCount(u32 unit, u32 partition) override;
  u32 CurrentOutputParameterCount(u32 unit, u32 partition) override;
  bool AlgorithmWillRun(u32 index, PARTITION_TYPE type) override;
  bool TimecodeAutomationEnabled() override;
  ERRVAL GetAutomationUndoStatus(u32 unit, u32 partition, UNDO_STATUS* out) override;
  s32 GetAutomationFlywheelCompensation() override;
  bool GetAutomationSafeMode() override;
  TIMECODE_STATUS GetSessionOffset() override;
  TIMECODE_RATE GetSessionRate() override;
  AUTOMATION_MASTER_STATE GetMasterState() override;
  ERRVAL GetAutomationPartitionState(u32 unit, u32 partition,
                                     PARTITION_AUTOMATION_STATE* out) override;
  s32 CurrentSessionBank() override;
  s32 CurrentSession() override;
  ERRVAL GetCurrentSessionName(char* text, u32 size) override;
  ERRVAL GetCurrentSessionNotes(char* text, u32 size) override;
  ERRVAL GetAutomationDropInTimes(TIMECODE_STATUS* in, TIMECODE_STATUS* out) override;
  ERRVAL GetAutomationDropInEnable(bool* enabled) override;
  u32 GetAutomationPartitionEventCount(u32 unit, u32 partition) override;
  bool CurrentSessionDirty() override;
  bool GetAutomationPartitionSnapEnable(u32 unit, u32 partition) override;
  bool GetFloppyJob(u32 owner, FLOPPY_JOB_RECORD* out) override;

  // --- setters (the core only; each holds the mutex) ---
  void SetBootPartition(char drive);
  void SetSampleRate(SAMPLE_RATE rate);
  void SetLockStatus(bool locked);
  void SetJitterStatus(bool jitter);
  void SetWordclockSource(WORD_CLOCK_SOURCE source, bool doubleSpeed);
  void SetAESValid(u32 input, u8 valid);  // inputs 0 to 2; others are ignored
  void SetSystemMute(bool mute);
  void SetPartitionMute(u32 unit, u32 partition, bool mute);
  void SetUnitCount(u32 count);
  void SetUnitIO(u32 unit, const DatabaseUnitIO& io);
  void SetPartitionState(u32 unit, u32 partition, const DatabasePartitionState& state);
  // The bank and program a partition shows as its current ones.
  void SetCurrentProgram(u32 unit, u32 partition, s32 bank, s32 preset);
  void SetIOCardTable(const IOCardTable* table);
  // Copies at most the table's capacity; a later call replaces the whole table.
  void SetAlgorithmTable(const DatabaseAlgorithmEntry* entries, u32 count);
  void SetPartitionGroup(bool doubleSpeed, u32 index, const DatabasePartitionGroup& group);

  void SetTimecodeAutomationEnabled(bool enabled);
  void SetAutomationUndoStatus(u32 unit, u32 partition, UNDO_STATUS status);
  void SetAutomationPartitionState(u32 unit, u32 partition, PARTITION_AUTOMATION_STATE state);
  void SetAutomationPartitionEventCount(u32 unit, u32 partition, u32 count);
  void SetAutomationPartitionSnapEnable(u32 unit, u32 partition, bool enabled);
  void SetAutomationFlywheelCompensation(s32 frames);
  void SetAutomationSafeMode(bool safe);
  void SetSessionOffset(TIMECODE_STATUS offset);
  void SetSessionRate(TIMECODE_RATE rate);
  void SetMasterState(AUTOMATION_MASTER_STATE state);
  void SetCurrentSession(s32 bank, s32 session);
  void SetCurrentSessionName(const char* name);
  void SetCurrentSessionNotes(const char* notes);
  void SetAutomationDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out);
  void SetAutomationDropInEnable(bool enabled);
  void SetCurrentSessionDirty(bool dirty);
  // The last notice of a client's floppy job replaces the client's record; a record in the
  // state FLOPPY_JOB_NONE (or of owner 0, no client) removes it. Once kFloppyJobClients
  // clients have one, the record written longest ago gives way.
  void SetFloppyJob(const FLOPPY_JOB_RECORD& record);

  static constexpr u32 kMaxAlgorithms = 64;
  static constexpr u32 kFloppyJobClients = 8;

 private:
  struct UnitRecord {
    DatabaseUnitIO io;
  };
  struct AutomationPartition {
    UNDO_STATUS undoStatus;
    PARTITION_AUTOMATION_STATE state;
    u32 eventCount;
    u8 snapEnable;
  };
  // Holds the database mutex for one read or write.
  class cLock;

  bool mValidUnit(u32 unit) const;
  bool mValidPartition(u32 unit, u32 partition) const;
  const DatabasePartitionState* mPartition(u32 unit, u32 partition) const;
  const IOCardEntry* mUnitChoice(u32 unit, u32 index) const;
  const IOCardEntry* mInputCard(u32 index) const;
  const IOCardEntry* mOutputCard(u32 index) const;
  AutomationPartition* mAutomation(u32 unit, u32 partition);
  // Under the lock: a copy of one member, or a write of one.
  template <class T>
  T mRead(const T& field);
  template <class T, class V>
  void mWrite(T& field, V value);
  // Under the lock: a write of one field of a machine's automation state.
  template <class T, class V>
  void mWriteAutomation(u32 unit, u32 partition, T AutomationPartition::*field, V value);
  // Under the lock: read(state) of a valid machine, else the fallback.
  template <class T, class Read>
  T mPartitionRead(u32 unit, u32 partition, T fallback, Read read);
  // Under the lock: the name of a shell's parameter, the shell taken from a machine's state.
  template <class Shell>
  ERRVAL mShellParameterName(u32 unit, u32 partition, u32 index, char* text, u32 size,
                             Shell shell);

  void* mMutex;

  // Versions.
  char mBootPartition;

  // Clock and mute.
  u8 mDoubleSpeed;
  u8 mLock;
  u8 mJitter;
  u8 mSystemMute;
  SAMPLE_RATE mSampleRate;
  WORD_CLOCK_SOURCE mWordclockSource;
  u8 mAESValid[kAESInputs];

  u32 mUnitCount;
  const IOCardTable* mIOCards;
  u32 mAlgorithmCount;
  DatabaseAlgorithmEntry mAlgorithms[kMaxAlgorithms];
  UnitRecord mUnits[kUnits];
  DatabasePartitionState mPartitions[kUnits][kPartitionsPerUnit];
  DatabasePartitionGroup mNormalGroups[kNormalGroups];
  DatabasePartitionGroup mDoubleGroups[kDoubleGroups];

  // Automation.
  u8 mTimecodeAutomationEnabled;
  AutomationPartition mAutomationPartitions[kUnits][kPartitionsPerUnit];
  s32 mFlywheelCompensation;
  u8 mSafeMode;
  TIMECODE_STATUS mSessionOffset;
  TIMECODE_RATE mSessionRate;
  AUTOMATION_MASTER_STATE mMasterState;
  s32 mSessionBank;
  s32 mSession;
  char mSessionName[kSessionNameSize];
  char mSessionNotes[kSessionNotesSize];
  TIMECODE_STATUS mDropIn;
  TIMECODE_STATUS mDropOut;
  u8 mDropInEnable;
  u8 mSessionDirty;

  // Floppy jobs, one record per client (owner 0: a free slot), each with the count of the
  // write that last changed it.
  FLOPPY_JOB_RECORD mFloppyJobs[kFloppyJobClients];
  u32 mFloppyJobWritten[kFloppyJobClients];
  u32 mFloppyJobWrites;
};
