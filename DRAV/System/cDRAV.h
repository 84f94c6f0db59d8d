#pragma once
// The control core's one system object: owns the DSP units, the I/O manager, the
// libraries, the mixer-block database, the gain table, the saved system state and the
// system database, runs the command thread and the periodic thread, and is reached by
// the host and by user interfaces through iDRAVcommandInterface.
#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Automation/cAutomationEngine.h"
#include "DRAV/Command/CommandRouting.h"
#include "DRAV/Command/cTimesnapCountdown.h"
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/IO/cIOShell.h"
#include "DRAV/IO/cIOmanager.h"
#include "DRAV/MIDI/cMIDIparser.h"
#include "DRAV/Mixer/cCMIXdatabase.h"
#include "DRAV/Mixer/cGainTable.h"
#include "DRAV/Parameter/iParameterSystem.h"
#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "DRAV/State/SystemState.h"
#include "DRAV/System/cDRAVioSink.h"
#include "DRAV/System/cSineTable.h"
#include "DRAV/interface/MeterBuffer.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "DRAV/interface/iDRAVcommandInterface.h"
#include "foundation/CorvathList.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "platform/fennapi/iFennocStandard.h"
#include "platform/os/Types.h"

#include <atomic>

class cDSPunit;
struct UNIT_RECORD;

class cDRAV final : public iDRAVcommandInterface,
                    public iParameterSystem,
                    private iCommandRouteContext,
                    private iPresetLibraryOwner {
 public:
  static constexpr u32 kMaxUnits = 3;
  static constexpr u32 kDriveLength = 16;

  cDRAV();
  virtual ~cDRAV();
  cDRAV(const cDRAV&) = delete;
  cDRAV& operator=(const cDRAV&) = delete;

  // Reads the writeable drive, creates the data folders and starts the command thread.
  ERRVAL EarlyStart();

  // --- iDRAVcommandInterface ---
  ERRVAL Startup() override;
  void DeleteDRAV() override;
  void StdoutServer(const char* text) override;
  ERRVAL GetRunnableStatus() override;
  ERRVAL AddReverbCard(iFennocStandard* card) override;
  bool DetachUI(iDRAVuserInterface* ui) override;
  bool AttachUI(iDRAVuserInterface* ui) override;
  bool QueueCommand(cCommand* command, void* event, u32 tag) override;
  void BroadcastText(const char* text) override;
  u32 CreateTag() override;
  iFennocStandard* GetFennoc() override;
  ERRVAL RestorePowerupState() override;
  bool FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) override;
  const char* GetCommandString(COMMAND command) override;

  // --- the system object's own operations ---
  virtual void BroadcastDSPfault(u32 unit, u32 z80, u32 chip, ERRVAL code, const char* text);
  virtual void BroadcastRestore(bool started);
  virtual void BroadcastJitter(bool jitter);
  void SignalAllLeds(u8 state) override;

  // --- iParameterSystem: tags, tables, speed and rate for parameters ---
  u32 CreateParameterTag() override { return CreateTag(); }
  double Sine(u32 degrees) override { return mSine.Sine(degrees); }
  double Cosine(u32 degrees) override { return mSine.Cosine(degrees); }
  double GetCoefficientDB(s32 index) override { return mGainTable.GetCoefficientDB(index); }
  u8 GetShortCoefficientDB(s32 index) override { return mGainTable.GetShortCoefficientDB(index); }
  void GetDisplayDB(s32 index, char* text) override { mGainTable.GetDisplayDB(index, text); }
  void GetLongDisplayDB(s32 index, char* text) override { mGainTable.GetLongDisplayDB(index, text); }
  // The I/O shells' pan law: the weights of speakers at a pan position 0 to 100.
  static void ComputePanGain(u32 position, u32 speakers, double* weights) {
    cIOShell::ComputePanGain(position, speakers, weights);
  }
  // The card interface's double-speed mixer setting.
  bool GetDoublespeed() override;
  u32 GetSampleRate() override { return mSampleRate.load(); }

  const char* GetWriteableDrive() const { return mWriteableDrive; }
  const char* GetSystemDrive() const { return mSystemDrive; }
  void SetSampleRate(u32 rate);
  double GetSampleRateKHz() const { return mSampleRateKHz.load(); }
  // The last state given to SignalAllLeds.
  u8 GetLedState() const { return mLedState.load(); }
  cCMIXdatabase* GetCMIXdatabase() { return &mCMIXdatabase; }
  cDRAVinternalSystemDatabase* GetSystemDatabase() { return &mSystemDatabase; }
  u32 GetUnitCount() const { return mUnits.GetCount(); }
  cDSPunit* FindUnit(u32 index);
  // Asks the periodic thread to recompute the links between the cards' mixers.
  void RequestRelink() { mRelink = 1; }
  // For the units: the relink flag their card mixers set, the libraries a restore asks
  // whether a program can run, and the saved state that holds their records (guarded
  // by the system-state mutex; written to disk only once ready).
  std::atomic<u8>* GetRelinkFlag() { return &mRelink; }
  cPresetLibrary* GetPresetLibrary() { return &mPresets; }
  cAlgorithmLibrary* GetAlgorithmLibrary() { return &mAlgorithms; }
  SYSTEM_STATE* GetSystemState() { return &mSystemState; }
  void* GetSystemStateMutex() const { return mSystemStateMutex; }
  bool IsSystemStateReady() const { return mSystemStateReady.load() != 0; }
  bool IsAutomationActive() const { return mAutomation.IsAutomationActive(); }
  cAutomationEngine* GetAutomation() { return &mAutomation; }
  // Posts a command straight to a partition's thread (unit by index, partition by
  // position), skipping the command and unit threads; the core's own commands carry the
  // originator tag 1. False when the unit or the partition does not exist or its ring is
  // full.
  bool QueuePartitionCommand(cCommand* command, u32 unit, u32 partition, void* event);

  // Delivers a notification to every attached user interface, under the broadcast mutex.
  void SendToUIs(cAsynchronousDatabaseResponse* response);
  // A notification whose payload is one u32.
  void BroadcastValue(DATABASE_RESPONSE_TYPE type, u32 value, u32 originatorTag = 0);
  // Hands a unit's meter record to every attached user interface: it replaces a copy the
  // user interface has fetched and is accumulated into one it has not.
  void SendMetersToUIs(u32 unit, const METER_BUFFER* meters);
  // The unit's meter step of its periodic pass (periodic thread only): builds the unit's
  // record from the card's periodic data (null when the unit has no partitions: an
  // all-zero record) and sends it with SendMetersToUIs.
  void DeliverUnitMeters(u32 unit, const u8* periodicData);
  // Posts message 1: save the system state.
  void mRequestStateSave();
  // The power-up restore of the saved state in memory for an opened session: the
  // partitions load their programs as session registers.
  ERRVAL RestoreForSession() { return mPowerupRestore(nullptr, false, true); }
  // Notification 11: a bank changed; automation 1 for a session bank.
  void BroadcastBankChange(u32 bank, bool automation);
  // Unit 0's periodic pass hands card 0's periodic data to the I/O manager, which fills
  // the status block; 1 in the poll in which a word-clock change completes (the units then
  // release their clock mute).
  u8 PollIOmanager(const u8* periodicData, IO_STATUS_BLOCK* status);
  // The units' input and output choices.
  const iIOChoices* GetIOChoices() const { return &mIOmanager; }

  // The process-wide instance (null when none).
  static cDRAV* GetInstance();

 private:
  enum : u16 { kMsgCommand = 0, kMsgStateSave = 1, kMsgPowerupRestore = 2, kMsgExit = 3 };
  // Set on the command thread when its exit message could not be queued.
  static constexpr u32 kFlagExit = 1;

  // Start-up steps.
  ERRVAL mCreateThreads();
  ERRVAL mStartAutomation();
  ERRVAL mStartUnits();
  ERRVAL mStartPeriodicThread();
  ERRVAL mStartIOmanager();
  ERRVAL mLoadObjects();
  void mLedSequence();
  // The destructor's first step: every attached user interface forgets the core.
  void mDetachAllUIs();

  // Command thread.
  static void CommandThread(void* drav);
  void mCommandThread();
  void mExecuteCommand(cCommand* command);
  // Power-up restore (DRAVPowerupRestore.cpp).
  // fromFile at power-up: System.cfg is read first (a double-speed change restores from
  // the record in memory).
  ERRVAL mPowerupRestore(void* event, bool fromFile, bool automation = false);
  void mReadSavedState();
  // The saved state (DRAVSavedState.cpp): setters that store a changed value and write
  // System.cfg once the state is ready, and the write itself (message 1).
  void mSetStoredWordclock(u32 source, u8 doubleSpeed);
  void mSetStoredSystemMute(u8 mute);
  void mSaveSystemState();
  // The one writer of System.cfg: writes the record (the caller holds the system-state
  // mutex); a write that fails leaves the file as it was and is told, with the system's
  // reason, to every user interface. The write's result.
  ERRVAL mWriteSavedState(const SYSTEM_STATE& state);
  ERRVAL mLoadStoredRecord(u32 unit, PARTITION_GROUP group, bool doubleSpeed,
                           UNIT_RECORD* record);
  // Commands 16 and 17: the stored inputs or outputs of the command's unit, group and
  // speed; 6 for a unit of 3 or more or no buffer.
  template <class Command, class Request>
  ERRVAL mAnswerStoredRequest(Command* command, Request UNIT_RECORD::*field);
  void mCheckStoredGroups();
  void mRequestMuteOnUnits(u32 reasons, bool set);
  void mDrainCommandRing();

  // Periodic thread.
  static void PeriodicThread(void* drav);
  void mPeriodicThread();
  void mRelinkCards();

  // System commands (target 0).
  ERRVAL mSystemCommand(cCommand* command);
  ERRVAL mSetWordclockSource(cCommand* command);
  ERRVAL mSetSystemMute(u8 mute);
  bool mRefusedWhileRecording() const;


  // iCommandRouteContext
  ERRVAL RouteRunnableStatus() const override { return mRunnableStatus.load(); }
  bool RouteAutomationActive() const override { return mAutomation.IsAutomationActive(); }
  iCommandUnit* RouteFindUnit(u32 unit) override;
  ERRVAL RouteSystemCommand(cCommand* command) override { return mSystemCommand(command); }
  void RouteAutomationCommand(cCommand* command) override { mAutomation.ProcessCommand(command); }

  // iPresetLibraryOwner (DRAVPresetOwner.cpp)
  void SetBootPartition(char drive) override { mSystemDatabase.SetBootPartition(drive); }
  void SetCurrentSessionDirty(bool dirty) override { mSystemDatabase.SetCurrentSessionDirty(dirty); }
  u32 GetAlgorithmFamily(u32 algorithmId) override { return mAlgorithms.GetAlgorithmFamily(algorithmId); }
  ERRVAL ConvertProgramObject(cCorvathFileStruct* source, cCorvathFileStruct* destination) override;
  ERRVAL CheckProgramReference(u32 bank, u32 program) override;
  ERRVAL CheckBankReference(u32 bank) override;
  ERRVAL RewriteProgramReferences(u32 bank, u32 program, u32 unit, u32 partition) override;
  bool CheckStoredCards(SYSTEM_STATE* state) override;
  void DefaultSystemState(SYSTEM_STATE* state) override;
  ERRVAL SaveSystemConfig(const SYSTEM_STATE* state) override;
  void SendFloppyNotice(DATABASE_RESPONSE_TYPE type, u32 value, u32 requester) override {
    BroadcastValue(type, value, requester);
  }
  void RecordFloppyJob(const FLOPPY_JOB_RECORD& job) override { mSystemDatabase.SetFloppyJob(job); }
  void SendBankChange(u32 bank, bool automation) override { BroadcastBankChange(bank, automation); }

  void mDeleteUnits();
  cDSPunit* mFirstUnit() const;

  // Members in the order of the design; all built in the constructor.
  cIOmanager mIOmanager;
  cDRAVioSink mIOsink;
  cList mAttachedUIs;
  std::atomic<ERRVAL> mRunnableStatus{ERRVAL_DRAV_UNAVAILABLE};
  std::atomic<u8> mLedState{0};
  IO_STATUS_BLOCK mIOstatus{};
  char mWriteableDrive[kDriveLength] = {};
  char mSystemDrive[kDriveLength] = {};
  cCorvathThreadBlock mCommandThreadBlock;
  cCorvathThreadBlock mPeriodicThreadBlock;
  std::atomic<u8> mPeriodicRun{0};
  std::atomic<u8> mRelink{0};
  // A word-clock request waits for the I/O manager's next poll.
  cAlgorithmLibrary mAlgorithms;
  cPresetLibrary mPresets;
  cMIDIparser mMIDI;
  cAutomationEngine mAutomation;
  iFennocStandard* mCard = nullptr;
  _fennconfig_ mConfiguration{};  // the units keep pointers to their entries
  cList mUnits;
  std::atomic<u32> mSampleRate{48000};
  std::atomic<double> mSampleRateKHz{48.0};
  cCMIXdatabase mCMIXdatabase;
  void* mBroadcastMutex = nullptr;
  cGainTable mGainTable;
  cSineTable mSine;
  std::atomic<u8> mSystemStateReady{0};
  void* mSystemStateMutex = nullptr;
  SYSTEM_STATE mSystemState;
  METER_BUFFER mMeterBuffers[kMaxUnits] = {};
  cDRAVinternalSystemDatabase mSystemDatabase;
  cTimesnapCountdown mTimesnap;
  // Set when the destructor begins detaching the user interfaces: none attaches after.
  // Guarded by the broadcast mutex.
  bool mUIsClosing = false;

  bool mStartupRan = false;
  // Guards QueueCommand against the command thread's end, so that no command is
  // queued after the thread has completed what was left in its ring.
  void* mQueueGate = nullptr;
  bool mAcceptingCommands = false;
};
