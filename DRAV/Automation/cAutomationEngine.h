#pragma once
// Automation against MIDI time code. The engine keeps the twelve partition automation
// records, and runs the "Frame Thread" in one of three modes: 1 (no session) mirrors the
// machines' changes to MIDI every 30 ms and turns incoming MIDI into machine requests;
// 0 (a session is open) follows MIDI time code on the automation time axis and drives
// the machines; 2 suspends both while a session changes.
#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/Automation/cAutomationCoreLink.h"
#include "DRAV/Automation/cMidiMirror.h"
#include "DRAV/Automation/cPartitionAutomationRecords.h"
#include "DRAV/Automation/cSessionLibraryLink.h"
#include "DRAV/Automation/cTimecodeAxis.h"
#include "DRAV/Automation/iAutomationMachines.h"
#include "DRAV/Automation/iSessionLibrary.h"
#include "DRAV/MIDI/iMIDIautomationInput.h"
#include "DRAV/MIDI/iMIDIparser.h"
#include "DRAV/interface/DravTypes.h"
#include "foundation/CorvathThread.h"
#include "platform/os/Types.h"

#include <atomic>
#include <string>

class cCommand;
class cDRAV;

class cAutomationEngine final : public iMIDIautomationInput {
 public:
  static constexpr u32 kModeSession = 0;
  static constexpr u32 kModeMidi = 1;
  static constexpr u32 kModeSuspended = 2;
  static constexpr u32 kMidiPassMs = 30;
  static constexpr u32 kThreadStartWaitMs = 5000;

  cAutomationEngine();
  ~cAutomationEngine();
  cAutomationEngine(const cAutomationEngine&) = delete;
  cAutomationEngine& operator=(const cAutomationEngine&) = delete;

  // Events, locks and the frame thread, then MIDI with the engine as its sink: 8 when an
  // event or lock cannot be made, 25 when the thread does not start, else MIDI's result.
  ERRVAL Start(cDRAV* owner, iMIDIparser* midi);
  ERRVAL Start(iAutomationCore* core, iMIDIparser* midi, cDRAV* owner = nullptr);
  // Stops MIDI and ends the frame thread; the records and their locks stay, since
  // partitions may outlive it. Safe when Start never ran or failed part-way.
  void Stop();
  // The automation library's folders below the writeable drive (for the running system
  // partition), the program-file machines, which the time axis drives from then on, and
  // the session banks.
  ERRVAL LoadLibrary(const char* systemDrive, const char* writeableDrive);
  cProgramFileMachineSet* GetMachineSet() { return &mMachineSet; }
  cAutomationLibrary* GetLibrary() { return &mLibrary; }
  // The session library the session commands use (the automation library unless one is
  // set; tests set their own).
  void SetSessionLibrary(iSessionLibrary* library) {
    mSessions = library != nullptr ? library : &mLibraryLink;
  }
  // The preset library's questions about session registers the automation refers to;
  // 0 while no session is open.
  ERRVAL CheckProgramReference(u32 bank, u32 program);
  ERRVAL CheckBankReference(u32 bank);
  ERRVAL RewriteProgramReferences(u32 bank, u32 program, u32 unit, u32 partition);

  // What partitions and their algorithms call.
  iPartitionAutomation* GetPartitionInterface() { return &mRecords; }

  u32 GetMode() const { return mMode.load(); }
  u32 GetMasterState() const { return mMasterState.load(); }
  // Automation is active while a session is open (mode 0).
  bool IsAutomationActive() const { return mMode.load() == kModeSession; }
  // Outside a session time code 0, the rate code and false; in a session the current
  // time code, its rate code and whether it runs.
  bool FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) const;

  // Runs one target-8 command on the command thread; completes it exactly once.
  void ProcessCommand(cCommand* command);

  // --- settings (command thread) ---
  // A session opened (true) or closed: the mode follows, user interfaces and units hear.
  void SetEnabled(bool enabled, u32 originatorTag);
  // Mode 2 while a session changes.
  void Suspend();
  ERRVAL SetMasterState(u32 state, u32 originatorTag);
  ERRVAL SetSessionRate(u32 rate, u32 originatorTag);
  void SetSessionOffset(TIMECODE_STATUS offset, u32 originatorTag);
  ERRVAL SetDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out, u32 originatorTag);
  ERRVAL SetDropInEnable(bool enable, u32 originatorTag);
  ERRVAL SetFlywheelCompensation(s32 frames, u32 originatorTag);
  void SetSafeMode(bool safe, u32 originatorTag);
  // The power-up restore's stored flywheel compensation and safe mode.
  void TakeStoredSettings(s32 frames, bool safe);

  // --- iMIDIautomationInput (MIDI threads) ---
  void FullFrame(u8 rateCode, TIMECODE_STATUS time) override;
  void QuarterFrameTime(u8 rateCode, TIMECODE_STATUS time) override;
  void QuarterFrameTick() override;
  void SyncLost() override;
  void ProgramChange(u32 channel, u32 bank, u32 program) override;
  void ControlChange(u32 channel, u32 controller, u32 value) override;

 private:
  static void FrameThread(void* engine);
  void mFrameThread();
  TIMECODE_EVENTS mTakeEvents();
  void mRequestModeChange();
  // Stores an MTC time (a usable one, in a session) with its rate code and wakes the thread.
  void mTakeTime(std::atomic<u64>& slot, std::atomic<bool>& flag, u8 rateCode,
                 TIMECODE_STATUS time);
  void mWake();
  // Copies what FetchTimecode and the accessors read; the axis lock is held.
  void mPublish();

  // --- target-8 commands ---
  // Mark 0: carried out at once; the result completes the command
  // (cAutomationEngineCommands.cpp).
  ERRVAL mImmediateCommand(cCommand* command);
  // Mark 1: preconditions, then notification 29, the completion with 0, the work and
  // notification 30 with its result. Every parameter is copied out of the record before
  // it completes: the sender may free it then (cAutomationEngineMachineCommands.cpp).
  void mStateChangingCommand(cCommand* command);
  template <typename Work>
  void mRunStateChanging(cCommand* command, Work work);
  template <typename Work, typename After>
  void mRunStateChanging(cCommand* command, Work work, After after);
  void mMachineCommand(cCommand* command);
  // Sessions created, opened, saved and exited, and the session banks' state-changing
  // commands (cAutomationEngineSessionCommands.cpp).
  void mSessionCommand(cCommand* command);
  ERRVAL mCreateSession(u32 originatorTag);
  ERRVAL mOpenSession(u32 bank, u32 session, u32 originatorTag);
  ERRVAL mSaveSession(u32 bank, u32 session, const char* name, const char* notes);
  // Machines reset, partitions back to their stored programs, the session registers
  // cleared when asked; the first error.
  ERRVAL mExitSession(bool clearing);
  // Master state stop with the database and notification 37, outside a session too.
  void mStopMasterState();
  // The axis' position and whether time code runs, read under the axis lock.
  s32 mPosition(bool* running = nullptr);
  // Holds the axis lock for a scope.
  class cAxisLock;

  cPartitionAutomationRecords mRecords;
  // After the records: its machine threads end before the records go.
  cProgramFileMachineSet mMachineSet;
  cAutomationLibrary mLibrary{mMachineSet};
  cMidiMirror mMirror;
  cNoAutomationMachines mNoMachines;
  cSessionLibraryLink mLibraryLink{mLibrary};
  iSessionLibrary* mSessions = &mLibraryLink;
  cAutomationCoreLink mCoreLink;
  iAutomationCore* mCore = nullptr;
  iMIDIparser* mMidi = nullptr;
  bool mMidiStarted = false;
  // Constructed against the link; Start points it at the core it is given.
  cTimecodeAxis mAxis;
  void* mAxisLock = nullptr;

  cCorvathThreadBlock mFrameBlock;
  void* mWakeEvent = nullptr;
  void* mModeChangeDone = nullptr;

  std::atomic<u32> mMode{kModeMidi};
  std::atomic<bool> mEnabled{false};
  std::atomic<u32> mMasterState{AUTOMATION_STOP};
  std::atomic<u32> mTimecode{0};
  std::atomic<u32> mRateCode{MTC_RATE_CODE_NONE};
  std::atomic<bool> mRunning{false};

  // MIDI time code in: rate code (bits 32-39) and time code (bits 0-31) pass as one.
  std::atomic<u64> mFullFrameTime{0};
  std::atomic<u64> mQuarterFrameTime{0};
  std::atomic<bool> mFullFrameFlag{false};
  std::atomic<bool> mQuarterFrameFlag{false};
  std::atomic<bool> mFrameTickFlag{false};
  std::atomic<bool> mSyncLostFlag{false};
  std::atomic<bool> mExit{false};
  std::atomic<bool> mModeChange{false};
};
