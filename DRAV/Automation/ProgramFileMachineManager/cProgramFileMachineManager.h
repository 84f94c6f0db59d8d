#pragma once
// One machine's automation in an open session: its ".mvx" program file, played back while
// the master state reads, and the pass it records while the master state writes. Each
// machine has its own "Machine Frame Thread" that serves the set's locate and frame
// requests, so all machines work in parallel. Every operation holds the machine's
// partition automation record lock.
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFileEdit.h"
#include "DRAV/Automation/ProgramFileMachineManager/cPassFile.h"
#include "DRAV/Automation/cPartitionAutomationRecords.h"
#include "DRAV/Automation/iAutomationCore.h"
#include "DRAV/Automation/TimecodeArithmetic.h"
#include "DRAV/interface/AutomationRecords.h"
#include "DRAV/interface/DravTypes.h"
#include "foundation/CorvathThread.h"

#include <atomic>
#include <string>
#include <vector>

// What every machine shares.
struct MACHINE_CONTEXT {
  iAutomationCore* core;
  cPartitionAutomationRecords* records;
  std::string tempFolder;  // the automation library's Temp folder
};

class cProgramFileMachineManager {
 public:
  enum REQUEST : u32 {
    REQUEST_NONE = 0,
    REQUEST_LOCATE = 1,
    REQUEST_FRAME = 2,
    REQUEST_SNAPSHOT = 3,  // argument: AUTOMATION_SNAPSHOT_TYPE
    REQUEST_END_PASS = 4,
  };
  static constexpr u32 kThreadStartWaitMs = 3000;
  // A first frame this close after the pass start counts as the start.
  static constexpr s32 kPassStartSlack = 45;

  cProgramFileMachineManager(const MACHINE_CONTEXT& context, u32 unit, u32 partition);
  ~cProgramFileMachineManager();
  cProgramFileMachineManager(const cProgramFileMachineManager&) = delete;
  cProgramFileMachineManager& operator=(const cProgramFileMachineManager&) = delete;

  // --- the "Machine Frame Thread" (cProgramFileMachineManagerThread.cpp) ---
  // 25 when it does not start (logged).
  ERRVAL StartThread();
  void StopThread();
  bool HasThread() const { return mThread.IsLaunched(); }
  void Post(REQUEST request, s32 position, bool flag, u32 argument = 0);
  void WaitDone();
  // What the last snapshot request gave.
  ERRVAL RequestResult() const { return mRequestResult.load(); }

  // --- operations (cProgramFileMachineManagerPublic.cpp) ---
  // Reads and checks the program file (4 wrong magic or version, 2 anything the layout
  // does not allow) and positions playback at its start; starts the pass files.
  ERRVAL Open();
  // Checks the file, sets the start times of its first program and mute events to 0,
  // then opens it.
  ERRVAL Verify();
  // Ends a running pass at the position and closes the pass files.
  void Close(s32 position);
  // Closes, deletes all seven files and sets the partition state to 0.
  void Reset();
  // The machine's first file, from the program and mute (and the record's slots).
  ERRVAL Create(u32 bank, u32 program, bool mute);
  void SetPartitionState(s32 position, u32 state, u32 masterState, u32 originatorTag);
  void MasterStateChanged(s32 position, u32 masterState);
  // The time code stopped: the pass ends at the position and is committed, then the
  // machine opens again.
  void StopAndCommit(s32 position);
  // One step back to the file before the last committed pass, and forward again; each
  // only in its undo status (1, 2), then a locate at the position.
  void Undo(s32 position);
  void Redo(s32 position);
  // A locate while writing: the pass is dropped; StartRecording starts one again.
  void EndRecording(s32 position);
  void StartRecording(s32 position, u32 masterState);

  // --- snapshots (cProgramFileMachineSnapshot.cpp), each only while a pass runs ---
  // The pass takes the state at the position and holds it up to the next program change
  // (type 0) or to the end of the automation (type 1); it is committed as an undoable
  // pass and the files open again.
  ERRVAL Snapshot(s32 position, u32 type);
  // The pass is dropped unmerged; everything plays again from the position.
  void EndPass(s32 position);

  // --- event edits (cProgramFileMachineEdit.cpp) ---
  // Moves event `index` to `ticks` (clamped by the limits), or deletes it, as an undoable
  // pass over the whole automation; notification 48 then gives the index at which the
  // edited event stands (the same index after a 707 refusal). 6 for an index past the last.
  ERRVAL ChangeEventTime(u32 index, u32 ticks, const EVENT_EDIT_LIMITS& limits, u32 originatorTag);
  ERRVAL DeleteEvent(u32 index, u32 originatorTag);

  // --- sessions and the event list (cProgramFileMachineSession.cpp) ---
  // Copies the program file into the session folder (read-only, replacing an earlier
  // save) and forgets the undo file.
  ERRVAL SaveToSession(const std::string& sessionFolder);
  // Resets, copies the session's file in (writable), verifies it and reports the program
  // (as a partition record stores it, StoredProgramOfEvent) and mute its first events
  // hold; the files are closed again.
  ERRVAL RestoreFromSession(const std::string& sessionFolder, u32* bank, u32* program, u8* mute);
  // The machine's file name in a session folder.
  std::string SessionPath(const std::string& sessionFolder) const;
  // Up to 8 events from the index on, times through the conversion; 6 past the last.
  ERRVAL GetEventData(u32 index, AutomationEventDataBlock* block, s32 offsetFrame,
                      TIMECODE_CONVERSION conversion);
  // The first event starting exactly at the position, else the last one before it; 0
  // when none.
  u32 CurrentEvent(s32 position);

  // --- references to session registers (cProgramFileMachineReferences.cpp) ---
  // 49 when a program change of the file names the program of the bank (any program of it
  // with wholeBank); 0 otherwise, also for a machine without a valid file.
  ERRVAL CheckReference(u32 bank, u32 program, bool wholeBank);
  // Every program change naming (bank, program) is written again over its span with one
  // frame of the source record's current values; committed without undo.
  ERRVAL RewriteReferences(u32 bank, u32 program, const PARTITION_AUTOMATION_RECORD& source);

  // --- playback and recording (cProgramFileMachinePass.cpp) ---
  void Locate(s32 position);
  void ProcessFrame(s32 position, bool continuing);

  u32 GetUnit() const { return mUnit; }
  u32 GetPartition() const { return mPartition; }
  // "<prefix>_uu_pp.mvx" in the Temp folder (prefixes Prog, ProgB, ProgN, Temp, TProg,
  // TPar, TMut).
  std::string FilePath(const char* prefix) const;
  UNDO_STATUS GetUndoStatus() const { return mUndoStatus; }
  bool IsSnapshotEnabled() const { return mSnapshotEnable; }
  bool IsPassRunning() const { return mPassRunning; }
  const std::vector<u8>& ProgramFile() const { return mFile; }

 private:
  static void ThreadEntry(void* machine);
  void mThreadLoop();

  PARTITION_AUTOMATION_RECORD& mRecord() const;
  ERRVAL mOpen();
  void mStartPassFiles();
  void mClosePassFiles();
  void mRespond(s32 position, u32 masterState, bool fromMasterState);
  void mRespondTable(s32 position, u32 masterState, bool fromMasterState);
  void mIdle(s32 position);
  void mPlay(s32 position);
  void mStartPass(s32 position, bool write, bool fromMasterState);
  void mEndPassStreams(s32 position);
  // Punch-out records at the time; offset: the first old frame not reached.
  void mWritePunchOut(u32 time, u32 offset);
  void mAppendPassFrame(u32 time);
  // Takes the result of a pass file's start or append.
  void mPassWritten(ERRVAL result);
  // Commit's first step: the record's pending changes, requests and slot flags cleared.
  void mClearPending();
  // An edit's file replaces the program file as an undoable pass.
  ERRVAL mFinishEdit(ERRVAL err, u32 index, const std::vector<u8>& edited, u32 at, u32 originatorTag);
  // The snapshot's work on the pass files, by pass kind (cProgramFileMachineSnapshot.cpp).
  u32 mSnapshotWrite(u32 at, u32 type, bool ownProgram, u32 nextProgram);
  u32 mSnapshotTouch(u32 at, u32 type, bool ownProgram, u32 inForce);
  void mCopyOldMutes(u32 from, u32 to);
  void mCopyOldFrames(u32 program, u32 from, u32 to);
  void mSetAllStates(u32 state);
  void mQueueAllSlots();
  void mSetUndoStatus(UNDO_STATUS status);
  void mSetSnapshotEnable(bool enable);
  void mReportEventCount();
  // Merges the pass files into a new program file (cProgramFileMachineCommit.cpp).
  ERRVAL mCommit(bool afterStop, bool undoable);
  // Writes the file as "ProgN_" and rotates it in; undo status 1 when undoable and it
  // worked, else 0 (and no undo file kept).
  ERRVAL mInstall(const std::vector<u8>& file, bool undoable);
  // Renames Prog to `aside` and `in` to Prog; a failed second rename is turned back.
  ERRVAL mRotate(const char* aside, const char* in);
  void mWake();

  // Playback (cProgramFileMachinePass.cpp).
  void mRestartStreams();
  AUTOMATION_EVENT mProgramEvent(u32 n) const;
  AUTOMATION_EVENT mMuteEvent(u32 n) const;
  // The event an index entry names (program events below P, mute events from P).
  AUTOMATION_EVENT mIndexedEvent(u32 entry) const;
  bool mPlayProgram(const AUTOMATION_EVENT& event);
  bool mPlayMute(const AUTOMATION_EVENT& event);
  void mWriteProgramRecord(u32 kind, u32 time, u32 bank, u32 program);
  void mWriteMuteRecord(u32 kind, u32 time, u8 mute);
  void mQueueGlobalSlots();
  bool mFrameProgram(s32 t, bool firstWithPass);
  bool mFrameMute(s32 t);
  bool mFrameParameters(s32 t);
  void mAddToPassFrame(u8 slot, s16 value);
  void mAddQueuedValues();

  MACHINE_CONTEXT mContext;
  u32 mUnit;
  u32 mPartition;

  cCorvathThreadBlock mThread;
  void* mRequestEvent = nullptr;
  void* mDoneEvent = nullptr;
  std::atomic<u32> mRequest{REQUEST_NONE};
  std::atomic<s32> mRequestPosition{0};
  std::atomic<bool> mRequestFlag{false};
  std::atomic<u32> mRequestArgument{0};
  std::atomic<ERRVAL> mRequestResult{0};
  std::atomic<bool> mExit{false};

  // The program file, read whole and checked, and the playback cursors into it.
  std::vector<u8> mFile;
  PROGRAM_FILE_HEADER mHeader{};
  bool mOpened = false;
  u32 mNextProgram = 0;
  u32 mNextMute = 0;
  u32 mNextFrame = 0;
  u32 mProgramEnd = 0;

  cPassFile mProgramPass;
  cPassFile mMutePass;
  cPassFile mParameterPass;
  bool mPassRunning = false;
  s32 mPassStart = 0;
  bool mOwnProgramWritten = false;
  bool mPassHasData = false;
  bool mFramesSinceLocate = false;
  bool mFramesSincePassStart = false;
  ERRVAL mPassFault = 0;  // the first failed pass file write since the pass files started
  bool mPlaying = false;
  UNDO_STATUS mUndoStatus = UNDO_NONE;
  bool mSnapshotEnable = false;
  bool mRedoKept = false;
  PARAMETER_FRAME mPassFrame{};
  u32 mReportedEvents = 0xFFFFFFFF;
};
