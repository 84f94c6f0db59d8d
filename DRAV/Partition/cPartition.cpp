/*
 * Builds, starts and ends a partition, and keeps the state that it mirrors to the system database,
 * the unit and the automation engine. The constructor only fills fields. Startup creates the four
 * sync objects, starts and builds both shells, stores the state, launches the command and
 * background threads and, last, attaches to the automation engine. Close runs once, from the
 * destructor or earlier from a derived destructor: it unmutes, ends the threads, detaches,
 * releases the automation lists and shuts the algorithm down. Mute, globals, soft rows and program
 * identity are set here and copied out as they change.
 */
#include "DRAV/Partition/cPartition.h"

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Database/DatabaseRecords.h"
#include "DRAV/IO/cIOShell.h"
#include "DRAV/Mixer/cCardMixer.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

// One tag, drawn from the system here, serves as partition tag, object tag and database tag. Both
// shells share the unit's card mixer. The sync handles stay null until Startup creates them.
cPartition::cPartition(const PARTITION_SETUP& setup)
    : mSystem(setup.system),
      mUnitLink(setup.unit),
      mIndex(setup.index),
      mTag(setup.system->CreateParameterTag()),
      mAutomation(setup.automation),
      mAutomationFlag(setup.automationFlag),
      mInputShell(setup.mixer),
      mOutputShell(setup.mixer),
      mCardMixer(setup.mixer),
      mDescriptor(setup.descriptor),
      mDSPBaseAddress(setup.dspBaseAddress),
      mDoubleSpeed(setup.doubleSpeed),
      mLoader(setup.loader) {
  // Fills the inherited cParameterOwner fields, so this partition is identified as owner class 2
  // with its unit, index and tag.
  mOwnerClass = OWNER_CLASS;
  mDRAV = setup.system;
  mPartition = this;
  mUnit = setup.unit->GetUnitID();
  mPartitionTag = mTag;
  mPartitionIndex = setup.index;
  mObjectTag = mTag;
  for (SOFT_ROW_SLOT& slot : mSoftRows) slot = SOFT_ROW_SLOT{SOFT_ROW_EMPTY, 0, 0};
  // Bus row r starts on bus r; mInitialBusses later replaces the rows that the descriptor covers.
  for (u32 row = 0; row < SHELL_MAX_BUSSES; ++row) {
    mInputBusses[row] = row;
    mOutputBusses[row] = row;
  }
  for (auto& value : mGlobals) value.store(0);
}

cPartition::~cPartition() {
  // Close runs first so that no thread still waits on the event or mutexes freed below.
  Close();
  DeleteCorvathEvent(mLoadDoneEvent);
  DeleteCorvathMutex(mLoadLock);
  DeleteCorvathMutex(mAssignmentLock);
  DeleteCorvathMutex(mPostGate);
}

void cPartition::Close() {
  if (mClosed) return;
  mClosed = true;
  // A muted partition is unmuted first, so the mixer channels it muted are released, and the
  // database record and the UIs see it unmuted.
  if (IsMuted()) mUnmuteForDeletion();
  mEndThreads();
  // mStarted is set only as Startup's last step, so a partition whose start failed never detaches.
  if (mStarted != 0 && mAutomation != nullptr) mAutomation->DetachPartition(mUnit, mIndex);
  mReleaseAutomationLists();
  if (mLoader != nullptr) mLoader->ShutdownAlgorithm(*this);
}

ERRVAL cPartition::Startup(void* threadStarted, void* backgroundStarted) {
  mLoadDoneEvent = CreateCorvathEvent();
  mLoadLock = CreateCorvathMutex();
  mAssignmentLock = CreateCorvathMutex();
  mPostGate = CreateCorvathMutex();
  // All four are checked together; whatever was created is still freed by the destructor.
  if (mLoadDoneEvent == nullptr || mLoadLock == nullptr || mAssignmentLock == nullptr ||
      mPostGate == nullptr) {
    ErrorMessage(ERRVAL_SYNC_OBJECT, "Partition startup creating objects\n");
    return ERRVAL_SYNC_OBJECT;
  }
  // The shells are built before StoreState, so the first database record already carries the
  // shells' parameter ids and names.
  const ERRVAL shells = mStartShells();
  if (shells != 0) return shells;
  StoreState();

  if (!mThreadBlock.LaunchCorvathThread(&cPartition::PartitionThread, this,
                                        CORVATH_PRIORITY_ABOVE_NORMAL, threadStarted,
                                        "Partition Thread")) {
    ErrorMessage(ERRVAL_NO_RESOURCE, "Launching partition thread\n");
    return ERRVAL_NO_RESOURCE;
  }
  if (!mBackgroundBlock.LaunchCorvathThread(&cPartition::BackgroundThread, this,
                                            CORVATH_PRIORITY_NORMAL, backgroundStarted,
                                            "Partition Background Thread")) {
    ErrorMessage(ERRVAL_NO_RESOURCE, "Launching partition background thread\n");
    return ERRVAL_NO_RESOURCE;
  }
  // The request pointer is published while holding the automation record's lock, so a reader that
  // takes the same lock sees either null or the attached request.
  if (mAutomation != nullptr) {
    PARTITION_AUTOMATION_REQUEST* request = mAutomation->AttachPartition(mUnit, mIndex, this);
    GrabAutomationRecord();
    mAutomationRequest = request;
    ReleaseAutomationRecord();
  }
  mStarted = 1;
  return 0;
}

ERRVAL cPartition::mStartShells() {
  // Both shells are started before either is built, and their busses are assigned only after both
  // are built.
  ERRVAL err = mInputShell.Startup(mSystem, mUnit, this, true);
  if (err != 0) {
    ErrorMessage(err, "Starting input shell\n");
    return err;
  }
  err = mOutputShell.Startup(mSystem, mUnit, this, false);
  if (err != 0) {
    ErrorMessage(err, "Starting output shell\n");
    return err;
  }
  err = mBuildShell(true);
  if (err == 0) err = mBuildShell(false);
  if (err != 0) {
    ErrorMessage(err, "Building IO shells\n");
    return err;
  }
  mInitialBusses();
  // The tail of a cascade takes its first input from the head, not from a bus.
  if (mDescriptor[MD_KIND] == MACHINE_CASCADE_TAIL) mInputShell.SetCoefficient(0, 0, 0.0);
  return 0;
}

// Builds a shell whose parameters use the automation record's list of that shell: list A
// for the input shell, list B for the output shell. Their changes then reach the engine
// (MIDI controllers 64 + i and 88 + i out, recorded in a pass) and what the engine delivers
// reaches them (controllers in, played-back values). The record's lock is held while the
// parameters write their first values into the slots, as a machine thread may read them.
ERRVAL cPartition::mBuildShell(bool input) {
  cShellMixer& shell = input ? mInputShell : mOutputShell;
  const u32 type = mDescriptor[input ? MD_INPUT_SHELL_TYPE : MD_OUTPUT_SHELL_TYPE];
  const u32* description = &mDescriptor[input ? MD_INPUT_SHELL : MD_OUTPUT_SHELL];
  // Without an automation engine, the shell's parameters get no slots and no dirty marks.
  if (mAutomation == nullptr) return shell.BuildShell(type, description, nullptr, nullptr);
  const SHELL_TYPE_ROW* row = FindShellType(type);
  u8* dirty = nullptr;
  // An unknown shell type (no row) still takes a list, of 0 slots.
  PARAMETER_AUTOMATION_SLOT* slots =
      mAutomation->SetList(mUnit, mIndex, row != nullptr ? row->parameterCount : 0, input, &dirty);
  // This is marked as soon as a list is taken, so mReleaseAutomationLists clears it even when the
  // build below fails.
  mShellListsTaken = true;
  GrabAutomationRecord();
  const ERRVAL err = shell.BuildShell(type, description, slots, dirty);
  ReleaseAutomationRecord();
  return err;
}

// The partition goes: its shells' lists and its soft rows no longer name anything, so no
// controller reaches, and no pass records, slots that the next partition has not taken.
void cPartition::mReleaseAutomationLists() {
  if (mAutomation == nullptr || !mShellListsTaken) return;
  mAutomation->ClearList(mUnit, mIndex, true);
  mAutomation->ClearList(mUnit, mIndex, false);
  mAutomation->ClearGlobalSlots(mUnit, mIndex);
}

// The machine's shells start on the unit inputs and outputs its descriptor names.
void cPartition::mInitialBusses() {
  // Example: first input 4 with count 2 puts rows 0 and 1 on busses 4 and 5; rows from 2 up keep
  // the identity busses set by the constructor.
  const u32 firstInput = mDescriptor[MD_FIRST_UNIT_INPUT];
  const u32 firstOutput = mDescriptor[MD_FIRST_UNIT_OUTPUT];
  for (u32 row = 0; row < SHELL_MAX_BUSSES; ++row) {
    if (row < mDescriptor[MD_UNIT_INPUT_COUNT]) mInputBusses[row] = firstInput + row;
    if (row < mDescriptor[MD_UNIT_OUTPUT_COUNT]) mOutputBusses[row] = firstOutput + row;
  }
  mApplyBusses(true);
  mApplyBusses(false);
}

// Takes the requested bus numbers into a shell when they differ from its current ones.
void cPartition::mApplyBusses(bool input) {
  cShellMixer& shell = input ? mInputShell : mOutputShell;
  u32 busses[SHELL_MAX_BUSSES];
  // The requested busses are copied under the assignment lock, which is released before any shell
  // work, so the unit thread writing new requests waits only for the copy.
  WaitForCorvathMutex(mAssignmentLock, CORVATH_INFINITE);
  std::copy(std::begin(input ? mInputBusses : mOutputBusses),
            std::end(input ? mInputBusses : mOutputBusses), busses);
  ReleaseCorvathMutex(mAssignmentLock);
  bool changed = false;
  for (u32 row = 0; row < SHELL_MAX_BUSSES; ++row) changed |= shell.GetBus(row) != busses[row];
  // Unchanged busses leave the shell and its parameters untouched.
  if (!changed) return;
  shell.AssignBusses(busses, mDescriptor[input ? MD_INPUT_BUS_MASK : MD_OUTPUT_BUS_MASK]);
  // After a reassignment every shell parameter is marked dirty, so its values are sent again for
  // the new busses.
  if (shell.GetShell() != nullptr) shell.GetShell()->DirtyAllParameters();
}

void cPartition::mUnmuteForDeletion() {
  // Unlike SetMute, this also notifies the UIs, with word 0.
  ApplyMute(false);
  mMute.store(0);
  mSystem->StorePartitionMute(mUnit, mIndex, false);
  SendNotification(RESPONSE_PARTITION_MUTE, 0);
}

void cPartition::SetMute(bool mute) {
  // The shells are muted first, then the mark, then the database record; no notification is sent
  // from here.
  ApplyMute(mute);
  mMute.store(mute ? 1 : 0);
  mSystem->StorePartitionMute(mUnit, mIndex, mute);
}

void cPartition::ApplyMute(bool mute) {
  const u32 inputMask = mDescriptor[MD_INPUT_MUTE_MASK];
  const u32 outputMask = mDescriptor[MD_OUTPUT_MUTE_MASK];
  if (mute) {
    mInputShell.Mute(MUTE_PARTITION, inputMask);
    mOutputShell.Mute(MUTE_PARTITION, outputMask);
  } else {
    mInputShell.Unmute(MUTE_PARTITION, inputMask);
    mOutputShell.Unmute(MUTE_PARTITION, outputMask);
  }
}

void cPartition::SendNotification(u32 type, u32 word, u32 originatorTag) {
  // The response carries unit, partition index and originator (0 unless given); the value travels
  // in word 0.
  cAsynchronousDatabaseResponse response(static_cast<DATABASE_RESPONSE_TYPE>(type), mUnit, mIndex,
                                         originatorTag);
  response.SetWord(0, word);
  mSystem->SendNotification(&response);
}

u32 cPartition::GetChipCount() const {
  // The descriptor's count is capped: a word of 6 gives 4 chips.
  return std::min(mDescriptor[MD_CHIP_COUNT], MACHINE_MAX_CHIPS);
}

void cPartition::SetCurrentProgram(u32 family, u32 number) {
  // Family and number are stored before the valid mark, so a reader that sees the mark, as
  // mFillState does, also sees this program.
  mProgramFamily.store(family);
  mProgramNumber.store(number);
  mProgramValid.store(1);
}

void cPartition::ResetSoftRows() {
  for (SOFT_ROW_SLOT& slot : mSoftRows) slot = SOFT_ROW_SLOT{SOFT_ROW_EMPTY, 0, 0};
  if (mAutomation != nullptr) mAutomation->ClearGlobalSlots(mUnit, mIndex);
}

void cPartition::SetSoftRows(const SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT]) {
  // Stored slots come from files, floppies included: only those naming an existing
  // parameter are taken.
  for (u32 i = 0; i < SOFT_ROW_SLOT_COUNT; ++i) {
    // Empty slots are dropped before the existence check; any slot naming a parameter that does
    // not exist becomes empty.
    const bool kept = slots[i].ownerClass != SOFT_ROW_EMPTY && mSoftRowTargetExists(slots[i]);
    mSoftRows[i] = kept ? slots[i] : SOFT_ROW_SLOT{SOFT_ROW_EMPTY, 0, 0};
  }
  // The engine receives the filtered slots, not the stored ones.
  if (mAutomation != nullptr) mAutomation->SetGlobalSlots(mUnit, mIndex, mSoftRows);
}

void cPartition::GrabAutomationRecord() {
  // Without an engine, grab and release do nothing, so callers can pair them without checking.
  if (mAutomation != nullptr) mAutomation->GrabRecord(mUnit, mIndex);
}

void cPartition::ReleaseAutomationRecord() {
  if (mAutomation != nullptr) mAutomation->ReleaseRecord(mUnit, mIndex);
}

s16 cPartition::GetGlobal(u32 index) {
  // An index out of range reads 0, and SetGlobal ignores it.
  return index < PARTITION_GLOBAL_COUNT ? mGlobals[index].load() : 0;
}

void cPartition::SetGlobal(u32 index, s16 value) {
  if (index >= PARTITION_GLOBAL_COUNT) return;
  mGlobals[index].store(value);
  // While automated, only the partition's own value changes; otherwise the unit receives the whole
  // set, each value reinterpreted as u16, so -1 is sent as 65535.
  if (IsAutomated()) return;
  u16 values[PARTITION_GLOBAL_COUNT];
  for (u32 i = 0; i < PARTITION_GLOBAL_COUNT; ++i) values[i] = static_cast<u16>(mGlobals[i].load());
  mUnitLink->SetPartitionGlobals(mIndex, values);
}

void cPartition::StoreState() {
  auto state = std::make_unique<DatabasePartitionState>();
  mFillState(state.get());
  mSystem->StorePartitionState(mUnit, mIndex, *state);
}

void cPartition::mFillState(DatabasePartitionState* state) {
  // Zeroing first leaves every field not set below at 0 or null, such as the parameter-name
  // pointer when there is no table.
  std::memset(state, 0, sizeof *state);
  cAlgorithm* algorithm = GetRunningAlgorithm();
  state->tag = mTag;
  state->type = static_cast<PARTITION_TYPE>(mDescriptor[MD_TYPE]);
  state->algorithmTag = algorithm != nullptr ? algorithm->GetAlgorithmTag() : 0;
  const bool valid = IsProgramValid();
  // Without a valid program, bank and preset are both -1.
  state->bank = valid ? static_cast<s32>(GetProgramFamily()) : -1;
  state->preset = valid ? static_cast<s32>(GetProgramNumber()) : -1;
  state->compareMode = mCompareMode.load();
  state->compareEnabled = mProgramValid.load();
  state->mute = mMute.load();
  state->globalMix = mGlobalMix.load();
  state->globalIO = mGlobalIO.load();
  if (algorithm != nullptr && algorithm->GetAlgInitStruct() != nullptr) {
    const ALG_INIT_STRUCT* description = algorithm->GetAlgInitStruct();
    state->algorithm.name = description->name;
    state->algorithm.id = static_cast<s32>(description->id);
    state->algorithm.version = description->familyVersion;
    state->algorithm.parameterCount = description->parameterCount;
    if (description->parameterTable != nullptr) {
      // The names point into the algorithm's own table; the reader steps from one name to the next
      // by the size of a PARAMETER_INIT_STRUCT.
      state->algorithm.parameterNames = description->parameterTable[0].shortName;
      state->algorithm.parameterNameStride = sizeof(PARAMETER_INIT_STRUCT);
    }
    // The parameters each typed parameter number addresses.
    for (u32 v = 0; v < description->viewCount && description->views != nullptr; ++v) {
      const ALG_PARAMETER_VIEW& view = description->views[v];
      // Views with a type beyond the state's range, or without indices, are skipped; longer views
      // are cut to kMaxTypedParameters ids.
      if (view.parameterType >= DatabasePartitionState::kParameterTypes || view.indices == nullptr)
        continue;
      const u32 count = std::min(view.count, DatabasePartitionState::kMaxTypedParameters);
      state->typedParameterCount[view.parameterType] = count;
      for (u32 i = 0; i < count; ++i)
        state->typedParameterIds[view.parameterType][i] = static_cast<u16>(view.indices[i]);
    }
  } else {
    // With no algorithm, or one without an init struct, the id is -1 and all other algorithm
    // fields stay zero.
    state->algorithm.id = -1;
  }
  const auto shellNames = [](cShellMixer& shell, u32* count, u16* ids, char (*names)[9]) {
    u32 map[DatabasePartitionState::kMaxShellParameters];
    *count = shell.GetParameterMap(map, DatabasePartitionState::kMaxShellParameters);
    SHORT_NAME all[3 * SHELL_MAX_BUSSES * 2] = {};
    // Names are fetched only when all of the shell's parameters fit the local array; otherwise
    // they stay zero, as does any name whose map index lies beyond it.
    if (shell.GetParameterCount() <= std::size(all)) shell.FetchParameterNames(all);
    for (u32 i = 0; i < *count; ++i) {
      ids[i] = static_cast<u16>(map[i]);
      if (map[i] < std::size(all)) std::memcpy(names[i], all[map[i]], sizeof(SHORT_NAME));
    }
  };
  shellNames(mInputShell, &state->inputParameterCount, state->inputParameterIds,
             state->inputParameterNames);
  shellNames(mOutputShell, &state->outputParameterCount, state->outputParameterIds,
             state->outputParameterNames);
  // The soft-row slots are copied as they stand, empty slots included.
  std::copy(std::begin(mSoftRows), std::end(mSoftRows), state->softRows);
}
