// The machine's operations: its files, the partition state and the response to the master
// state.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"

#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/Files/LittleEndian.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

#include <cstdio>

namespace {
constexpr const char* kFilePrefixes[] = {"Prog", "ProgB", "ProgN", "Temp", "TProg", "TPar", "TMut"};

// Deletes a file, read-only or not; true also when there was none.
void RemoveFile(const std::string& path) {
  if (!OsFileExists(path)) return;
  OsSetFileReadOnly(path, false);
  OsDeleteFile(path);
}
}  // namespace

cProgramFileMachineManager::cProgramFileMachineManager(const MACHINE_CONTEXT& context, u32 unit,
                                                       u32 partition)
    : mContext(context), mUnit(unit), mPartition(partition) {}

cProgramFileMachineManager::~cProgramFileMachineManager() {
  StopThread();
  mClosePassFiles();
  if (mRequestEvent != nullptr) DeleteCorvathEvent(mRequestEvent);
  if (mDoneEvent != nullptr) DeleteCorvathEvent(mDoneEvent);
}

std::string cProgramFileMachineManager::FilePath(const char* prefix) const {
  char name[64];
  std::snprintf(name, sizeof name, "\\%s_%02u_%02u.mvx", prefix, mUnit, mPartition);
  return mContext.tempFolder + name;
}

PARTITION_AUTOMATION_RECORD& cProgramFileMachineManager::mRecord() const {
  return *mContext.records->Record(mUnit, mPartition);
}

ERRVAL cProgramFileMachineManager::Open() {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  return mOpen();
}

ERRVAL cProgramFileMachineManager::mOpen() {
  std::vector<u8> file;
  ERRVAL err = ReadWholeFile(FilePath("Prog"), &file);
  if (err == 0) err = CheckProgramFile(file);
  if (err != 0) {
    ErrorMessage(err, "Unit:%u Partition:%u Opening program file", mUnit, mPartition);
    return err;
  }
  mFile = std::move(file);
  mHeader = GetHeader(mFile.data());
  mOpened = true;
  mRestartStreams();
  mStartPassFiles();
  mReportEventCount();
  return 0;
}

ERRVAL cProgramFileMachineManager::Verify() {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  const std::string path = FilePath("Prog");
  std::vector<u8> file;
  ERRVAL err = ReadWholeFile(path, &file);
  // Everything is checked before anything is written.
  if (err == 0) err = CheckProgramFile(file);
  if (err != 0) return err;
  const PROGRAM_FILE_HEADER header = GetHeader(file.data());
  PutTime24(&file[PROGRAM_FILE_HEADER_SIZE + 4], 0);
  PutTime24(&file[header.muteOffset + 4], 0);
  err = WriteWholeFile(path, file);
  return err != 0 ? err : mOpen();
}

void cProgramFileMachineManager::Close(s32 position) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (mPassRunning) mEndPassStreams(position);
  mClosePassFiles();
  mOpened = false;
  mFile.clear();
}

// A reset machine is idle as well: a session's exit runs while the engine is suspended, so
// no master-state response reaches the machines, and a machine that was playing would leave
// its partition refusing the user's loads, mutes and parameter moves after the session
// (and the next open's restore of the partition's program).
void cProgramFileMachineManager::Reset() {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  mPassRunning = false;
  mPassHasData = false;
  mIdle(0);
  mClosePassFiles();
  for (const char* prefix : kFilePrefixes) RemoveFile(FilePath(prefix));
  mOpened = false;
  mFile.clear();
  mReportedEvents = 0xFFFFFFFF;
  mRecord().partitionState = PARTITION_NOT_AUTOMATED;
  mContext.core->Database()->SetAutomationPartitionState(mUnit, mPartition, PARTITION_NOT_AUTOMATED);
  mContext.core->NotifyMachine(RESPONSE_PARTITION_AUTOMATION_STATE, mUnit, mPartition, 0);
}

ERRVAL cProgramFileMachineManager::Create(u32 bank, u32 program, bool mute) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  const std::string fresh = FilePath("ProgN");
  const std::string current = FilePath("Prog");
  // Files an earlier run left behind do not block a new session.
  RemoveFile(fresh);
  ERRVAL err = WriteWholeFile(fresh, NewProgramFile(bank, program, mute, record));
  if (err != 0) return err;
  RemoveFile(FilePath("ProgB"));
  RemoveFile(current);
  if (!OsRenameFile(fresh, current)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Unit:%u Partition:%u Renaming new program file", mUnit, mPartition);
    return ERRVAL_FILESYSTEM;
  }
  PARTITION_AUTOMATION_REQUEST& request = record.request;
  request.ownBank = request.bank = bank;
  request.ownProgram = request.program = program;
  request.ownProgramChange = request.ownMuteChange = 0;
  request.programRequest = request.muteRequest = 0;
  mSetUndoStatus(UNDO_NONE);
  return 0;
}

void cProgramFileMachineManager::SetPartitionState(s32 position, u32 state, u32 masterState,
                                                   u32 originatorTag) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (state == mRecord().partitionState) return;
  mRecord().partitionState = state;
  mRespond(position, masterState, false);
  mContext.core->Database()->SetAutomationPartitionState(
      mUnit, mPartition, static_cast<PARTITION_AUTOMATION_STATE>(state));
  mContext.core->NotifyMachine(RESPONSE_PARTITION_AUTOMATION_STATE, mUnit, mPartition, state,
                               originatorTag);
}

void cProgramFileMachineManager::MasterStateChanged(s32 position, u32 masterState) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  mRespond(position, masterState, true);
}

void cProgramFileMachineManager::StopAndCommit(s32 position) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (!mOpened) return;
  if (mPassRunning) mEndPassStreams(position);
  const bool hadPass = mPassHasData;
  mClosePassFiles();
  if (hadPass) mCommit(true, true);
  mOpen();
}

void cProgramFileMachineManager::EndRecording(s32) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (!mPassRunning) return;
  // Nothing was recorded since the pass started at the old position: drop it.
  mPassRunning = false;
  mStartPassFiles();
}

void cProgramFileMachineManager::StartRecording(s32 position, u32 masterState) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  mRespond(position, masterState, false);
  if (mPassRunning) mSetSnapshotEnable(true);
}

void cProgramFileMachineManager::mStartPassFiles() {
  mPassFault = 0;
  mPassWritten(mProgramPass.Start(FilePath("TProg")));
  mPassWritten(mMutePass.Start(FilePath("TMut")));
  mPassWritten(mParameterPass.Start(FilePath("TPar")));
  mPassRunning = false;
  mPassHasData = false;
}

void cProgramFileMachineManager::mClosePassFiles() {
  mProgramPass.Close();
  mMutePass.Close();
  mParameterPass.Close();
}

// When the response changes what the machine plays (idle to play, a pass started, a pass
// ended into idle), the partition is woken with the state change, so that it takes up the
// mute, program and parameters automation now holds at once instead of one pending item per
// time-code tick. A pass that ends into play does not wake it: the record still holds what
// was played before the pass, and what the merged pass holds at the position may differ
// (its program stays in force past the punch-out); playback goes on from the next event,
// and the commit's locate after a stop takes up the merged automation.
void cProgramFileMachineManager::mRespond(s32 position, u32 masterState, bool fromMasterState) {
  const PARTITION_AUTOMATION_REQUEST& request = mRecord().request;
  const u32 programState = request.programRecordingState, muteState = request.muteRecordingState;
  const bool playing = mPlaying, pass = mPassRunning;
  mRespondTable(position, masterState, fromMasterState);
  const bool changed = programState != request.programRecordingState ||
                       muteState != request.muteRecordingState || playing != mPlaying ||
                       pass != mPassRunning;
  const bool passEndedIntoPlay = pass && !mPassRunning && mPlaying;
  if (changed && !passEndedIntoPlay) {
    mContext.records->WakePartition(mUnit, mPartition, iAutomatedPartition::FLAG_STATE_CHANGE);
  }
}

// The response table: idle for stop or a partition that is not automated; play for read,
// for write with partition state 1 and for drop-in (which also clears undo); a write or
// touch pass for write with partition state 2 or 3.
void cProgramFileMachineManager::mRespondTable(s32 position, u32 masterState, bool fromMasterState) {
  const u32 state = mRecord().partitionState;
  if (masterState == AUTOMATION_STOP || state == PARTITION_NOT_AUTOMATED) {
    mIdle(position);
  } else if (masterState == AUTOMATION_WRITE && state != PARTITION_AUTOMATION_READ) {
    mStartPass(position, state == PARTITION_WRITE_PASS, fromMasterState);
    return;
  } else {
    mPlay(position);
    if (masterState == AUTOMATION_DROP_IN) mSetUndoStatus(UNDO_NONE);
  }
  mSetSnapshotEnable(false);
}

void cProgramFileMachineManager::mIdle(s32 position) {
  mSetAllStates(0);
  if (mPassRunning) mEndPassStreams(position);
  mRecord().request.drivenByPlayback = 0;
  mPlaying = false;
}

void cProgramFileMachineManager::mPlay(s32 position) {
  mRecord().request.drivenByPlayback = 1;
  mSetAllStates(1);
  if (!mPlaying) Locate(position);
  if (mPassRunning) mEndPassStreams(position);
  mPlaying = true;
}

void cProgramFileMachineManager::mStartPass(s32 position, bool write, bool fromMasterState) {
  if (mPassRunning) mEndPassStreams(position);
  PARTITION_AUTOMATION_REQUEST& request = mRecord().request;
  request.drivenByPlayback = 1;
  mSetUndoStatus(UNDO_NONE);
  const u32 parameterOffset = mParameterPass.Size() | 0x80000000u;
  if (write) {
    mSetAllStates(0);
    // Straight from stop the streams may not stand at the position yet (a read the time-code
    // handler folded into this write never reached the machine): find what is in force here,
    // playing nothing.
    if (!mPlaying) Locate(position);
    // The program and mute in force from exactly here are written again.
    if (mOpened && mNextProgram > 0) {
      const AUTOMATION_EVENT last = mProgramEvent(mNextProgram - 1);
      if (static_cast<s32>(last.start) == position) {
        request.ownProgramChange = 1;
        request.ownBank = last.bank;
        request.ownProgram = last.value;
      }
    }
    if (mOpened && mNextMute > 0) {
      const AUTOMATION_EVENT last = mMuteEvent(mNextMute - 1);
      if (static_cast<s32>(last.start) == position) {
        request.ownMuteChange = 1;
        request.ownMuteValue = last.value;
      }
    }
    mQueueAllSlots();
  } else {
    mSetAllStates(2);
    if (!mPlaying) Locate(position);
  }
  u8 record[AUTOMATION_EVENT_SIZE] = {};
  record[0] = RECORD_PUNCH_IN;
  PutTime24(record + 4, static_cast<u32>(position));
  PutLittleU32(record + 10, parameterOffset);
  mPassWritten(mProgramPass.Append(record, sizeof record));
  PutLittleU32(record + 10, 0);
  mPassWritten(mMutePass.Append(record, sizeof record));
  mPassRunning = true;
  mPassHasData = true;
  mPassStart = position;
  mOwnProgramWritten = false;
  mFramesSincePassStart = false;
  mPlaying = true;
  mSetSnapshotEnable(fromMasterState && !mFramesSinceLocate);
}

void cProgramFileMachineManager::mEndPassStreams(s32 position) {
  mWritePunchOut(static_cast<u32>(position), mNextFrame);
}

void cProgramFileMachineManager::mWritePunchOut(u32 time, u32 offset) {
  u8 record[AUTOMATION_EVENT_SIZE] = {};
  record[0] = RECORD_PUNCH_OUT;
  PutTime24(record + 4, time);
  PutLittleU32(record + 10, offset);
  record[14] = mOwnProgramWritten ? 1 : 0;
  mPassWritten(mProgramPass.Append(record, sizeof record));
  u8 muteRecord[AUTOMATION_EVENT_SIZE] = {};
  muteRecord[0] = RECORD_PUNCH_OUT;
  PutTime24(muteRecord + 4, time);
  mPassWritten(mMutePass.Append(muteRecord, sizeof muteRecord));
  mPassRunning = false;
}

// The master state's response sets every state at once, global-marked slots included.
void cProgramFileMachineManager::mSetAllStates(u32 state) {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  record.request.programRecordingState = state;
  record.request.muteRecordingState = state;
  for (PARAMETER_AUTOMATION_SLOT& slot : record.slots) slot.playbackState = state;
}

void cProgramFileMachineManager::mQueueAllSlots() {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  for (u32 i = 0; i < record.mainCount && i < AUTOMATION_MAIN_LIST_SLOTS; ++i)
    record.slots[i].changed = 1;
  for (u32 i = 0; i < record.listACount && i < AUTOMATION_LIST_A_SLOTS; ++i)
    record.slots[AUTOMATION_LIST_A_FIRST + i].changed = 1;
  for (u32 i = 0; i < record.listBCount && i < AUTOMATION_LIST_B_SLOTS; ++i)
    record.slots[AUTOMATION_LIST_B_FIRST + i].changed = 1;
  record.mainDirty = record.listADirty = record.listBDirty = 1;
}

// The first pass file write that fails tells the user interfaces (notification 30 with its
// ERRVAL), and the commit drops the pass: a recording the drive could not take never
// replaces the machine's automation.
void cProgramFileMachineManager::mPassWritten(ERRVAL result) {
  if (result == 0 || mPassFault != 0) return;
  mPassFault = result;
  ErrorMessage(result, "Unit:%u Partition:%u Writing pass file", mUnit, mPartition);
  mContext.core->Notify(RESPONSE_AUTOMATION_COMPLETE, static_cast<u32>(result), 0);
}

// Said every time: a pass start tells the user interfaces that its undo is gone.
void cProgramFileMachineManager::mSetUndoStatus(UNDO_STATUS status) {
  mUndoStatus = status;
  mContext.core->Database()->SetAutomationUndoStatus(mUnit, mPartition, status);
  mContext.core->NotifyMachine(RESPONSE_UNDO_STATUS, mUnit, mPartition, status);
}

void cProgramFileMachineManager::mSetSnapshotEnable(bool enable) {
  if (enable == mSnapshotEnable) return;
  mSnapshotEnable = enable;
  mContext.core->Database()->SetAutomationPartitionSnapEnable(mUnit, mPartition, enable);
  mContext.core->NotifyMachine(RESPONSE_SNAPSHOT_ENABLE, mUnit, mPartition, enable ? 1 : 0);
}

void cProgramFileMachineManager::mReportEventCount() {
  const u32 events = mHeader.indexCount;
  if (events == mReportedEvents) return;
  mReportedEvents = events;
  mContext.core->Database()->SetAutomationPartitionEventCount(mUnit, mPartition, events);
  mContext.core->NotifyMachine(RESPONSE_AUTOMATION_EVENT_COUNT, mUnit, mPartition, events);
}

void cProgramFileMachineManager::mWake() {
  mContext.records->WakePartition(mUnit, mPartition, iAutomatedPartition::FLAG_TIMECODE_TICK);
}
