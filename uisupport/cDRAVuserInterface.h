#pragma once
// The base of every user interface of the control core. It connects to the core, sends
// each request as a command record and waits for its completion (one command in flight
// per user interface), fetches the meter data the core accumulates for it, turns each
// notification of the core into one Signal* call, and reads the core's system database.
// It has no threads of its own: the Signal* operations run on the core's threads while
// the core holds its broadcast mutex, so a derived class must only queue them there.
// A derived class calls DisconnectFromCommandProcessor in its own destructor, so that no
// notification reaches it while its members are being destroyed.
#include <atomic>
#include <memory>

#include "DRAV/interface/ParameterAttachmentStructure.h"
#include "DRAV/interface/AutomationRecords.h"
#include "DRAV/interface/DravTypes.h"
#include "DRAV/interface/MeterBuffer.h"
#include "DRAV/interface/PresetRecords.h"
#include "DRAV/interface/SoftRowSlot.h"
#include "DRAV/interface/UnitRequests.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "DRAV/interface/iDRAVcommandInterface.h"
#include "DRAV/interface/iDRAVsystemDatabase.h"
#include "DRAV/interface/iDRAVuserInterface.h"
#include "platform/os/Types.h"

class cSharedCommand;

class cDRAVuserInterface : public iDRAVuserInterface {
 public:
  explicit cDRAVuserInterface(iDRAVcommandInterface* core);
  virtual ~cDRAVuserInterface();
  cDRAVuserInterface(const cDRAVuserInterface&) = delete;
  cDRAVuserInterface& operator=(const cDRAVuserInterface&) = delete;

  // ---- the core's side (iDRAVuserInterface) ----
  void DatabaseResponseHandler(cAsynchronousDatabaseResponse* response) override;
  void GrabMeters() override;
  void FreeMeters() override;
  // Forgets the core and waits for the calls into it in flight. An override calls this
  // one last: once it has returned, a thread disconnecting this object may free it.
  void DetachFromDRAV() override;
  void SetSystemDatabase(iDRAVsystemDatabase* database) override;
  METER_BUFFER* MeterRecord(DSP_UNIT_ID unit) override;
  u8* MeterFetchedMark(DSP_UNIT_ID unit) override;

  // ---- connection ----
  // 22 without a core interface; else makes sure the meters and command mutexes exist.
  ERRVAL Startup();
  // Attaches to the core and takes a client tag at the first connection (later connections
  // keep it); the connected flag (also when it was connected before).
  bool ConnectToCommandProcessor();
  // Detaches from the core. When the core is detaching this object itself (it is being
  // destroyed), returns once the core's DetachFromDRAV has ended.
  bool DisconnectFromCommandProcessor();
  bool GetConnectionStatus();
  ERRVAL GetRunnableStatus();
  ERRVAL DeleteDRAV();
  u32 GetClientTag();

  // Sends one command and waits up to its time-out: 22 without a core or connection,
  // 405 when the core refuses to queue it, 25 on time-out, else the executor's result.
  // The record stays valid for the core until the core completes it.
  ERRVAL SendCommand(const std::shared_ptr<cSharedCommand>& command, bool unused = false);

  void BroadcastText(const char* text);
  // Copies the meter record of unit 0 to 2 and marks it fetched; false for another unit
  // or without a core.
  bool FetchMeters(DSP_UNIT_ID unit, METER_BUFFER* meters);
  bool FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate);

  // ---- command operations: plain ----
  ERRVAL SetWordclockSource(WORD_CLOCK_SOURCE source, bool doubleSpeed);
  ERRVAL GetBankData(u32 bank, BankDataStructure* data, PARTITION_TYPE type,
                     USER_REGISTER_TYPE registerType);
  ERRVAL NameBank(u32 bank, const char* name, USER_REGISTER_TYPE registerType);
  ERRVAL CommentBank(u32 bank, const char* comment, USER_REGISTER_TYPE registerType);
  ERRVAL CopyBank(u32 sourceBank, u32 destinationBank, PARTITION_TYPE type,
                  USER_REGISTER_TYPE sourceType, USER_REGISTER_TYPE destinationType);
  ERRVAL FormatFloppy();
  ERRVAL FlushFloppy();
  ERRVAL LoadFloppy();
  ERRVAL DeleteProgram(u32 bank, u32 program, USER_REGISTER_TYPE registerType, bool flag);
  ERRVAL ClearBank(u32 bank, USER_REGISTER_TYPE registerType);
  ERRVAL SetSystemMute(bool mute);
  ERRVAL GetStoredUnitInputs(DSP_UNIT_ID unit, PARTITION_GROUP group, UNIT_INPUT_REQUEST* request);
  ERRVAL GetStoredUnitOutputs(DSP_UNIT_ID unit, PARTITION_GROUP group,
                              UNIT_OUTPUT_REQUEST* request);
  ERRVAL PartitionUnit(DSP_UNIT_ID unit, PARTITION_GROUP group);
  ERRVAL SelectUnitInputs(DSP_UNIT_ID unit, const UNIT_INPUT_REQUEST* request);
  ERRVAL SelectUnitOutputs(DSP_UNIT_ID unit, const UNIT_OUTPUT_REQUEST* request);
  ERRVAL CreateSession();
  ERRVAL OpenSession(u32 bank, u32 session);
  ERRVAL SaveSession(u32 bank, u32 session, const char* name, const char* notes);
  ERRVAL ExitSession();
  ERRVAL GetAutomationBankData(u32 bank, SessionBankDataStructure* data);
  ERRVAL NameAutomationBank(u32 bank, const char* name);
  ERRVAL CommentAutomationBank(u32 bank, const char* comment);
  ERRVAL DeleteSession(u32 bank, u32 session);
  ERRVAL ClearAutomationBank(u32 bank);
  ERRVAL SetCurrentSessionOffset(TIMECODE_STATUS offset);
  ERRVAL SetCurrentSessionTimecodeRate(TIMECODE_RATE rate);
  ERRVAL SetAutomationMasterState(AUTOMATION_MASTER_STATE state);
  ERRVAL SetAutomationPartitionState(DSP_UNIT_ID unit, u32 partition,
                                     PARTITION_AUTOMATION_STATE state);
  ERRVAL EstimateAutomationBackupSize(u32 bank, u32 session, u32* bytes, u32* disks);
  ERRVAL BackupSessionToFloppy(u32 bank, u32 session);
  ERRVAL ContinueBackupToFloppy(bool proceed);
  ERRVAL RestoreSessionFromFloppy(u32 bank, u32 session);
  ERRVAL ContinueRestoreFromFloppy(bool proceed);
  ERRVAL UndoAutomationPass(DSP_UNIT_ID unit, u32 partition);
  ERRVAL RedoAutomationPass(DSP_UNIT_ID unit, u32 partition);
  ERRVAL SetFlywheelCompensation(int frames);
  ERRVAL DoAutomationSnapshot(DSP_UNIT_ID unit, u32 partition, AUTOMATION_SNAPSHOT_TYPE type);
  ERRVAL SetWorkingSessionName(const char* name);
  ERRVAL SetWorkingSessionNotes(const char* notes);
  ERRVAL SetAutomationDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out);
  ERRVAL SetAutomationDropInEnable(bool enable);
  ERRVAL GetAutomationEventData(DSP_UNIT_ID unit, u32 partition, u32 event,
                                AutomationEventDataBlock* data);
  ERRVAL ChangeAutomationEventTime(DSP_UNIT_ID unit, u32 partition, u32 event,
                                   TIMECODE_STATUS time);
  ERRVAL DeleteAutomationEvent(DSP_UNIT_ID unit, u32 partition, u32 event);
  ERRVAL CurrentAutomationEvent(DSP_UNIT_ID unit, u32 partition, u32* event);
  ERRVAL CorrectTimecode(TIMECODE_STATUS* time);
  ERRVAL SetAutomationSafeMode(bool safe);

  // ---- command operations: partition (-1 without a partition tag, nothing sent) ----
  ERRVAL LoadProgram(DSP_UNIT_ID unit, u32 partition, u32 bank, u32 program,
                     USER_REGISTER_TYPE registerType);
  // emptySlotOnly: the slot was empty when the user chose it; should it hold a program by
  // now, nothing is stored and the answer is ERRVAL_TRY_AGAIN.
  ERRVAL SaveProgram(DSP_UNIT_ID unit, u32 partition, u32 bank, u32 program, const char* name,
                     const char* comment, USER_REGISTER_TYPE registerType, bool flag,
                     bool emptySlotOnly = false);
  ERRVAL SetCompareMode(DSP_UNIT_ID unit, u32 partition, bool compare);
  ERRVAL LoadRawAlgorithm(DSP_UNIT_ID unit, u32 partition, u32 algorithmId);
  // 6 without a database, without a partition tag or for slot 10 or more.
  ERRVAL SetSoftRowSlot(DSP_UNIT_ID unit, u32 partition, u32 slot, const SOFT_ROW_SLOT* data);
  ERRVAL SetPartitionMute(DSP_UNIT_ID unit, u32 partition, bool mute);
  ERRVAL SetGlobalMix(DSP_UNIT_ID unit, u32 partition, bool globalMix);
  ERRVAL SetGlobalIO(DSP_UNIT_ID unit, u32 partition, bool globalIO);

  // ---- command operations: parameters ----
  ERRVAL AttachAlgorithmParameter(DSP_UNIT_ID unit, u32 partition, PARAMETER_TYPE type,
                                  u32 number, ParameterAttachmentStructure* record);
  ERRVAL AttachAlgorithmParameter(DSP_UNIT_ID unit, u32 partition, u32 parameterIndex,
                                  ParameterAttachmentStructure* record);
  ERRVAL AttachIOinputParameter(DSP_UNIT_ID unit, u32 partition, u32 index,
                                ParameterAttachmentStructure* record);
  ERRVAL AttachIOoutputParameter(DSP_UNIT_ID unit, u32 partition, u32 index,
                                 ParameterAttachmentStructure* record);
  ERRVAL AttachSoftRowParameter(DSP_UNIT_ID unit, u32 partition, u32 slot,
                                ParameterAttachmentStructure* record);
  ERRVAL DetachParameter(ParameterAttachmentStructure* record);
  ERRVAL AdjustLinearParameter(ParameterAttachmentStructure* record, s16 value, bool asCore);
  // On success copies the short display text (at most 8 characters) into text, which
  // holds at least PARAMETER_DISPLAY_TEXT_SIZE characters.
  ERRVAL GetParameterDisplay(ParameterAttachmentStructure* record, s16 value, char* text);

  bool PresetWillRun(const PresetInfoStructure* preset, PARTITION_TYPE type);

  // ---- system database accessors (a fixed default without a database) ----
  u32 UnitCount();
  u32 VersionMajor();
  u32 VersionMinor();
  u32 VersionBuild();
  char BootPartition();
  const char* VersionDate();
  const char* VersionTime();
  char VersionType();
  u32 InputCardCount(DSP_UNIT_ID unit);
  u32 OutputCardCount();
  // Text accessors copy into the caller's buffer (size bytes, always terminated); with no
  // database the text is empty and the answer ERRVAL_UNDEFINED.
  ERRVAL InputCardName(DSP_UNIT_ID unit, u32 index, char* text, u32 size);
  const char* InputCardLongName(DSP_UNIT_ID unit, u32 index);
  const char* OutputCardName(u32 index);
  const char* OutputCardLongName(u32 index);
  IO_CARD_IDENTIFIER InputCardID(DSP_UNIT_ID unit, u32 index);
  u32 AlgorithmCount();
  s32 AlgorithmID(u32 index, PARTITION_TYPE* type, const char** name);
  bool AlgorithmWillRun(u32 index, PARTITION_TYPE type);
  bool CurrentDoubleSpeed();
  WORD_CLOCK_SOURCE CurrentWordclockSource();
  SAMPLE_RATE CurrentSampleRate();
  bool CurrentLockStatus();
  bool CurrentJitterStatus();
  u8 CurrentAESValid(u32 input);
  ERRVAL PartitionGroupInfo(bool doubleSpeed, u32 index, PARTITION_GROUP* id, u32* machineCount,
                            char* name, u32 nameSize, char* description, u32 descriptionSize,
                            PartitionGroupInformation* information, u8* firstMask,
                            u8* secondMask, bool* available);
  ERRVAL PartitionGroupMachineMask(bool doubleSpeed, u32 index, u32 machine, u8* mask);
  ERRVAL GetSoftRowData(DSP_UNIT_ID unit, u32 partition, u32 slot, SOFT_ROW_SLOT* data);
  u32 CurrentPartitionCount(DSP_UNIT_ID unit);
  PARTITION_GROUP CurrentPartitionGroup(DSP_UNIT_ID unit);
  PARTITION_TYPE CurrentPartitionType(DSP_UNIT_ID unit, u32 partition);
  u32 CurrentPartitionTag(DSP_UNIT_ID unit, u32 partition);
  u32 CurrentAlgorithmTag(DSP_UNIT_ID unit, u32 partition);
  u32 CurrentUnitInput(DSP_UNIT_ID unit);
  ERRVAL CurrentUnitInputs(DSP_UNIT_ID unit, UNIT_INPUT_REQUEST* request);
  ERRVAL CurrentUnitOutputs(DSP_UNIT_ID unit, UNIT_OUTPUT_REQUEST* request);
  u32 CurrentAlgorithmParameterCount(DSP_UNIT_ID unit, u32 partition, PARAMETER_TYPE type);
  u32 CurrentAlgorithmParameterCount(DSP_UNIT_ID unit, u32 partition);
  ERRVAL ConvertAlgorithmParameterID(DSP_UNIT_ID unit, u32 partition, PARAMETER_TYPE type,
                                     u32 number, u32* index);
  ERRVAL CurrentAlgorithmName(DSP_UNIT_ID unit, u32 partition, char* text, u32 size);
  const char* CurrentAlgorithmParameterName(DSP_UNIT_ID unit, u32 partition, u32 index);
  const char* CurrentAlgorithmParameterName(DSP_UNIT_ID unit, u32 partition, PARAMETER_TYPE type,
                                            u32 number);
  s32 CurrentAlgorithmID(DSP_UNIT_ID unit, u32 partition);
  u32 CurrentAlgorithmVersion(DSP_UNIT_ID unit, u32 partition);
  ERRVAL CurrentInputParameterName(DSP_UNIT_ID unit, u32 partition, u32 index, char* text,
                                   u32 size);
  ERRVAL CurrentOutputParameterName(DSP_UNIT_ID unit, u32 partition, u32 index, char* text,
                                    u32 size);
  u32 CurrentInputParameterCount(DSP_UNIT_ID unit, u32 partition);
  u32 CurrentOutputParameterCount(DSP_UNIT_ID unit, u32 partition);
  bool CurrentPartitionCompareMode(DSP_UNIT_ID unit, u32 partition);
  bool CurrentPartitionMute(DSP_UNIT_ID unit, u32 partition);
  bool CurrentSystemMute();
  bool CurrentGlobalMix(DSP_UNIT_ID unit, u32 partition);
  bool CurrentGlobalIO(DSP_UNIT_ID unit, u32 partition);
  s32 CurrentBank(DSP_UNIT_ID unit, u32 partition);
  s32 CurrentPreset(DSP_UNIT_ID unit, u32 partition);
  bool CompareEnabled(DSP_UNIT_ID unit, u32 partition);
  bool TimecodeAutomationEnabled();
  ERRVAL GetCurrentSessionOffset(TIMECODE_STATUS* offset);
  ERRVAL GetCurrentSessionTimecodeRate(TIMECODE_RATE* rate);
  ERRVAL GetAutomationMasterState(AUTOMATION_MASTER_STATE* state);
  ERRVAL GetAutomationPartitionState(DSP_UNIT_ID unit, u32 partition,
                                     PARTITION_AUTOMATION_STATE* state);
  ERRVAL GetAutomationUndoStatus(DSP_UNIT_ID unit, u32 partition, UNDO_STATUS* status);
  ERRVAL GetFlywheelCompensation(int* frames);
  ERRVAL GetAutomationSafeMode(bool* safe);
  s32 CurrentSessionBank();
  s32 CurrentSession();
  ERRVAL GetWorkingSessionName(char* text, u32 size);
  ERRVAL GetWorkingSessionNotes(char* text, u32 size);
  ERRVAL GetAutomationDropInTimes(TIMECODE_STATUS* in, TIMECODE_STATUS* out);
  ERRVAL GetAutomationDropInEnable(bool* enabled);
  u32 GetAutomationEventCount(DSP_UNIT_ID unit, u32 partition);
  bool CurrentAutomationSessionDirty();
  bool CurrentAutomationPartitionSnapEnable(DSP_UNIT_ID unit, u32 partition);
  // The last notice of the floppy job this user interface asked for, as the core keeps it;
  // false when it keeps none (or without a database or a tag).
  bool GetOwnFloppyJob(FLOPPY_JOB_RECORD* job);

  // ---- built-in answers ----
  u32 GetPresetBankCount(PARTITION_TYPE type);
  u32 PartitionGroupCount(bool doubleSpeed);
  u32 CurrentSampleRateCount();
  SAMPLE_RATE CurrentSampleRateChoice(u32 index);

  // ---- notifications: empty in the base; a derived user interface overrides them ----
  virtual void SignalConfigurationChange(DSP_UNIT_ID) {}
  virtual void SignalUnitMultipleInputChange(DSP_UNIT_ID, const UNIT_INPUT_REQUEST*) {}
  virtual void SignalUnitMultipleOutputChange(DSP_UNIT_ID, const UNIT_OUTPUT_REQUEST*) {}
  virtual void SignalProgramChange(DSP_UNIT_ID, u32 /*partition*/, PROGRAM_CHANGE_MODE,
                                   bool /*own*/, bool /*core*/, u8 /*flag*/, bool /*failed*/) {}
  virtual void SignalPartitionMute(DSP_UNIT_ID, u32 /*partition*/, u8 /*mute*/) {}
  virtual void SignalSystemMute(u8 /*mute*/) {}
  virtual void SignalTextMessage(const char* /*text*/) {}
  virtual void SignalWordclockSource(WORD_CLOCK_SOURCE, u8 /*flag*/) {}
  virtual void SignalLock(u8 /*locked*/) {}
  virtual void SignalJitter(u8 /*jitter*/) {}
  virtual void SignalDoublespeedMatch(u8, u8) {}
  virtual void SignalSampleRate(SAMPLE_RATE) {}
  virtual void SignalBankChange(u32 /*bank*/) {}
  virtual void SignalAutomationBankChange(u32 /*bank*/) {}
  virtual void SignalSoftRowChange(DSP_UNIT_ID, u32 /*partition*/, u32 /*slot*/) {}
  virtual void SignalAESValid(u32 /*input*/, u8 /*valid*/) {}
  virtual void SignalRestore(u8 /*started*/) {}
  // A floppy job's notices; own: this user interface's command queued the job.
  virtual void SignalFloppyFormat(u32, bool /*own*/) {}
  virtual void SignalFloppyFlush(u32, bool /*own*/) {}
  virtual void SignalFloppyLoad(u32, bool /*own*/) {}
  virtual void SignalFloppyBankProgress(u32, bool /*own*/) {}
  virtual void SignalGlobalMix(DSP_UNIT_ID, u32 /*partition*/, u8) {}
  virtual void SignalGlobalIO(DSP_UNIT_ID, u32 /*partition*/, u8) {}
  virtual void SignalDSPfault(DSP_UNIT_ID, u32 /*z80*/, u32 /*chip*/, ERRVAL,
                              const char* /*text*/) {}
  virtual void SignalAutomationPending() {}
  virtual void SignalAutomationComplete(u32) {}
  virtual void SignalAutomationRunning(u8 /*enabled*/, bool /*own*/) {}
  virtual void SignalTimecodeRate(TIMECODE_RATE) {}
  virtual void SignalTimecodeLock(u8) {}
  virtual void SignalTimecodeLocate(TIMECODE_STATUS) {}
  virtual void SignalSessionOffset(TIMECODE_STATUS) {}
  virtual void SignalSessionTimecodeRate(TIMECODE_RATE) {}
  virtual void SignalAutomationTimecodeMatch(u8) {}
  virtual void SignalAutomationMasterState(AUTOMATION_MASTER_STATE) {}
  virtual void SignalAutomationPartitionState(DSP_UNIT_ID, u32 /*partition*/,
                                              PARTITION_AUTOMATION_STATE) {}
  virtual void SignalAutomationUndoStatus(DSP_UNIT_ID, u32 /*partition*/, UNDO_STATUS) {}
  virtual void SignalAutomationFlywheelCompensation(s32) {}
  virtual void SignalAutomationSafeMode(u8) {}
  virtual void SignalAutomationBackup(u32, bool /*own*/) {}
  virtual void SignalAutomationRestore(u32, bool /*own*/) {}
  virtual void SignalAutomationFloppyProgress(u32, bool /*own*/) {}
  virtual void SignalAutomationWorkingSessionName(bool /*own*/) {}
  virtual void SignalAutomationWorkingSessionNotes(bool /*own*/) {}
  virtual void SignalAutomationDropInTimes(TIMECODE_STATUS /*in*/, TIMECODE_STATUS /*out*/,
                                           bool /*own*/) {}
  virtual void SignalAutomationDropInEnable(u8, bool /*own*/) {}
  virtual void SignalAutomationEventCount(DSP_UNIT_ID, u32 /*partition*/, u32) {}
  virtual void SignalAutomationEventLocate(DSP_UNIT_ID, u32 /*partition*/, u32, bool /*own*/) {}
  virtual void SignalAutomationSnapshotEnable(DSP_UNIT_ID, u32 /*partition*/, u8) {}

 protected:
  // One call into the core or its database (uisupport/cCoreAccess.h): DetachFromDRAV
  // waits until no such call is in flight, so the core never goes away under it.
  class cCoreAccess;
  class cStateLock;

 private:
  template <class C>
  ERRVAL mSend(const C& command);
  // Sends a command whose one text field points at the shared command's own copy of text.
  template <class C>
  ERRVAL mSendText(const C& command, const char* C::*field, const char* text);
  ERRVAL mAttachParameter(COMMAND_TARGET target, DSP_UNIT_ID unit, u32 partition,
                          u32 parameterIndex, ParameterAttachmentStructure* record);
  ERRVAL mAttachShellParameter(COMMAND_TARGET target, DSP_UNIT_ID unit, u32 partition, u32 index,
                               ParameterAttachmentStructure* record);
  // The database's answer, or fallback when no database is attached.
  template <class R, class F>
  R mRead(R fallback, F&& read);
  u32 mPartitionTag(DSP_UNIT_ID unit, u32 partition);
  void mLogFailure(ERRVAL result, COMMAND code);
  void mEndCoreCall();
  void mAwaitCoreDetach(bool detachRefused);

  static constexpr u32 kMeterUnits = MAX_DSP_UNITS;

  METER_BUFFER mMeters[kMeterUnits];
  u8 mMetersFetched[kMeterUnits];
  iDRAVsystemDatabase* mDatabase;
  u8 mConnected;
  iDRAVcommandInterface* mCore;
  u32 mClientTag;
  void* mMetersMutex;
  void* mCommandMutex;
  void* mStateMutex;  // guards the core and database pointers, connected and the tag
  std::atomic<u32> mCallsInFlight;  // calls into the core that have not returned yet
  // The core's DetachFromDRAV of this object (guarded by the state lock); the event is
  // set when it ends.
  enum class eCoreDetach : u8 { kNone, kRunning, kEnded };
  eCoreDetach mCoreDetach;
  void* mCoreDetachEnded;
};
