/*
 * Holds the system database's state and its plain accessors. The constructor sets defaults and
 * leaves the mutex null; Init creates the mutex that each cLock waits on, so Init comes before any
 * method that takes the lock. Getters take the lock and resolve indexes through the validity
 * helpers, which bound each index by both a stored count and an array capacity, then return a copy
 * or a fallback. Setters take the same lock, bound indexes by capacity alone, clamp counts and
 * force terminators into copied text.
 */
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"

#include <algorithm>
#include <iterator>

#include "DRAV/Database/SystemDatabaseInternals.h"

using namespace system_database;

namespace {

// Fixed build values, returned by the version getters without the lock since nothing writes them.
constexpr u32 kVersionMajor = 4;
constexpr u32 kVersionMinor = 2;
constexpr u32 kVersionBuild = 3;
constexpr char kVersionType = 'R';
constexpr const char* kVersionDate = "Sep 10 2003";
constexpr const char* kVersionTime = "12:02:00";

}  // namespace

// The mutex stays null until Init; the session bank and session start at -1.
cDRAVinternalSystemDatabase::cDRAVinternalSystemDatabase()
    : mMutex(nullptr),
      mBootPartition('?'),
      mDoubleSpeed(0),
      mLock(1),
      mJitter(0),
      mSystemMute(0),
      mSampleRate(static_cast<SAMPLE_RATE>(48000)),
      mWordclockSource(static_cast<WORD_CLOCK_SOURCE>(1)),
      mAESValid{},
      mUnitCount(0),
      mIOCards(nullptr),
      mAlgorithmCount(0),
      mAlgorithms{},
      mUnits{},
      mPartitions{},
      mNormalGroups{},
      mDoubleGroups{},
      mTimecodeAutomationEnabled(0),
      mAutomationPartitions{},
      mFlywheelCompensation(0),
      mSafeMode(0),
      mSessionOffset(0),
      mSessionRate(static_cast<TIMECODE_RATE>(3)),
      mMasterState(static_cast<AUTOMATION_MASTER_STATE>(0)),
      mSessionBank(-1),
      mSession(-1),
      mSessionName{},
      mSessionNotes{},
      mDropIn(0),
      mDropOut(0),
      mDropInEnable(0),
      mSessionDirty(0),
      mFloppyJobs{},
      mFloppyJobWritten{},
      mFloppyJobWrites(0) {
  // Value-initialization leaves each unit's groupId at 0, which could pass for a real group. So
  // every unit starts with the invalid group that CurrentPartitionGroup also returns for an
  // unknown unit.
  for (UnitRecord& unit : mUnits) unit.io.groupId = Invalid<PARTITION_GROUP>();
  // The default name is copied within sizeof mSessionName and terminated.
  CopyTerminated(mSessionName, sizeof mSessionName, "New Session");
}

cDRAVinternalSystemDatabase::~cDRAVinternalSystemDatabase() {
  // Only a mutex that Init created is deleted; copying is deleted, so one object owns it.
  if (mMutex) DeleteCorvathMutex(mMutex);
}

ERRVAL cDRAVinternalSystemDatabase::Init() {
  // A second Init keeps the existing mutex; the result is 0 only when a mutex exists.
  if (!mMutex) mMutex = CreateCorvathMutex();
  return mMutex ? 0 : ERRVAL_SYNC_OBJECT;
}

// ---------------------------------------------------------------- validity helpers

bool cDRAVinternalSystemDatabase::mValidUnit(u32 unit) const {
  // Both bounds are checked: mUnitCount says how many units exist, and kUnits keeps the index
  // inside mUnits even if the count were larger.
  return unit < mUnitCount && unit < kUnits;
}

bool cDRAVinternalSystemDatabase::mValidPartition(u32 unit, u32 partition) const {
  // A partition counts only below the unit's machineCount, e.g. with machineCount 2, partitions 0
  // and 1 resolve and 2 gives null, though mPartitions has 4 rows.
  return mValidUnit(unit) && partition < mUnits[unit].io.machineCount &&
         partition < kPartitionsPerUnit;
}

const DatabasePartitionState* cDRAVinternalSystemDatabase::mPartition(u32 unit,
                                                                       u32 partition) const {
  return mValidPartition(unit, partition) ? &mPartitions[unit][partition] : nullptr;
}

cDRAVinternalSystemDatabase::AutomationPartition* cDRAVinternalSystemDatabase::mAutomation(
    u32 unit, u32 partition) {
  return mValidPartition(unit, partition) ? &mAutomationPartitions[unit][partition] : nullptr;
}

const IOCardEntry* cDRAVinternalSystemDatabase::mUnitChoice(u32 unit, u32 index) const {
  // The card table has its own unit capacity, checked apart from kUnits; a missing table gives
  // null.
  if (!mIOCards || !mValidUnit(unit) || unit >= IOCardTable::kMaxUnits) return nullptr;
  // A stored count above the table's capacity reads as the capacity; the input and output card
  // helpers below clamp the same way.
  u32 count = std::min(mIOCards->unitChoiceCount[unit], IOCardTable::kMaxUnitChoices);
  return index < count ? &mIOCards->unitChoices[unit][index] : nullptr;
}

const IOCardEntry* cDRAVinternalSystemDatabase::mInputCard(u32 index) const {
  if (!mIOCards) return nullptr;
  u32 count = std::min(mIOCards->inputCardCount, IOCardTable::kMaxInputCards);
  return index < count ? &mIOCards->inputCards[index] : nullptr;
}

const IOCardEntry* cDRAVinternalSystemDatabase::mOutputCard(u32 index) const {
  if (!mIOCards) return nullptr;
  u32 count = std::min(mIOCards->outputCardCount, IOCardTable::kMaxOutputCards);
  return index < count ? &mIOCards->outputCards[index] : nullptr;
}

// ---------------------------------------------------------------- versions

u32 cDRAVinternalSystemDatabase::UnitCount() { return mRead(mUnitCount); }
u32 cDRAVinternalSystemDatabase::VersionMajor() { return kVersionMajor; }
u32 cDRAVinternalSystemDatabase::VersionMinor() { return kVersionMinor; }
u32 cDRAVinternalSystemDatabase::VersionBuild() { return kVersionBuild; }
// '?' from the constructor until SetBootPartition runs.
char cDRAVinternalSystemDatabase::BootPartition() { return mRead(mBootPartition); }
const char* cDRAVinternalSystemDatabase::VersionDate() { return kVersionDate; }
const char* cDRAVinternalSystemDatabase::VersionTime() { return kVersionTime; }
char cDRAVinternalSystemDatabase::VersionType() { return kVersionType; }

// ---------------------------------------------------------------- clock

bool cDRAVinternalSystemDatabase::CurrentDoubleSpeed() { return mRead(mDoubleSpeed) != 0; }
WORD_CLOCK_SOURCE cDRAVinternalSystemDatabase::CurrentWordclockSource() {
  return mRead(mWordclockSource);
}
SAMPLE_RATE cDRAVinternalSystemDatabase::CurrentSampleRate() { return mRead(mSampleRate); }
bool cDRAVinternalSystemDatabase::CurrentLockStatus() { return mRead(mLock) != 0; }
bool cDRAVinternalSystemDatabase::CurrentJitterStatus() { return mRead(mJitter) != 0; }
u8 cDRAVinternalSystemDatabase::CurrentAESValid(u32 input) {
  cLock lock(mMutex);
  // An input at or past kAESInputs reads as 0, the same as a cleared flag.
  return input < kAESInputs ? mAESValid[input] : 0;
}

// ---------------------------------------------------------------- partition groups

ERRVAL cDRAVinternalSystemDatabase::PartitionGroupInfo(bool doubleSpeed, u32 index,
                                                        PARTITION_GROUP* id, u32* machineCount,
                                                        char* name, u32 nameSize,
                                                        char* description, u32 descriptionSize,
                                                        PartitionGroupInformation* information,
                                                        u8* firstMask, u8* secondMask,
                                                        bool* available) {
  cLock lock(mMutex);
  // doubleSpeed picks both the table and its size, e.g. index 8 is valid among the 10 normal
  // groups but not among the 7 double-speed ones.
  if (index >= (doubleSpeed ? kDoubleGroups : kNormalGroups)) return ERRVAL_UNDEFINED;
  const DatabasePartitionGroup& group = doubleSpeed ? mDoubleGroups[index] : mNormalGroups[index];
  // Every output pointer is optional and skipped when null, so a caller can ask for only the
  // fields it needs.
  if (id) *id = group.id;
  if (machineCount) *machineCount = group.machineCount;
  // The copy is bounded by both the caller's size and the stored field's size.
  if (name) CopyTerminated(name, nameSize, group.name, sizeof group.name);
  if (description)
    CopyTerminated(description, descriptionSize, group.description, sizeof group.description);
  if (information) *information = group.information;
  if (firstMask) *firstMask = group.firstMask;
  if (secondMask) *secondMask = group.secondMask;
  if (available) *available = group.available != 0;
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::PartitionGroupMachineMask(bool doubleSpeed, u32 index,
                                                               u32 machine, u8* mask) {
  cLock lock(mMutex);
  if (index >= (doubleSpeed ? kDoubleGroups : kNormalGroups)) return ERRVAL_UNDEFINED;
  const DatabasePartitionGroup& group = doubleSpeed ? mDoubleGroups[index] : mNormalGroups[index];
  // machine must lie below the group's machineCount and below the size of machineMasks, so a
  // stored count larger than the array cannot index past it.
  if (machine >= group.machineCount || machine >= std::size(group.machineMasks))
    return ERRVAL_UNDEFINED;
  if (mask) *mask = group.machineMasks[machine];
  return 0;
}

// ---------------------------------------------------------------- setters

void cDRAVinternalSystemDatabase::SetBootPartition(char drive) { mWrite(mBootPartition, drive); }

void cDRAVinternalSystemDatabase::SetSampleRate(SAMPLE_RATE rate) { mWrite(mSampleRate, rate); }

// Flags are stored as 1 or 0; their getters test for nonzero.
void cDRAVinternalSystemDatabase::SetLockStatus(bool locked) { mWrite(mLock, locked ? 1 : 0); }

void cDRAVinternalSystemDatabase::SetJitterStatus(bool jitter) { mWrite(mJitter, jitter ? 1 : 0); }

void cDRAVinternalSystemDatabase::SetWordclockSource(WORD_CLOCK_SOURCE source, bool doubleSpeed) {
  cLock lock(mMutex);
  mWordclockSource = source;
  // Both values change under one lock, so a reader never sees a new source with the old speed.
  mDoubleSpeed = doubleSpeed ? 1 : 0;
}

void cDRAVinternalSystemDatabase::SetAESValid(u32 input, u8 valid) {
  cLock lock(mMutex);
  if (input < kAESInputs) mAESValid[input] = valid;
}

void cDRAVinternalSystemDatabase::SetSystemMute(bool mute) { mWrite(mSystemMute, mute ? 1 : 0); }

void cDRAVinternalSystemDatabase::SetPartitionMute(u32 unit, u32 partition, bool mute) {
  cLock lock(mMutex);
  // Setters bound unit and partition by capacity only, not by mUnitCount or machineCount, so a
  // machine can be written before the getters report it.
  if (unit < kUnits && partition < kPartitionsPerUnit) mPartitions[unit][partition].mute = mute;
}

void cDRAVinternalSystemDatabase::SetUnitCount(u32 count) {
  // A larger count is clamped, e.g. 5 becomes 3.
  mWrite(mUnitCount, std::min(count, kUnits));
}

void cDRAVinternalSystemDatabase::SetUnitIO(u32 unit, const DatabaseUnitIO& io) {
  cLock lock(mMutex);
  if (unit < kUnits) mUnits[unit].io = io;
}

void cDRAVinternalSystemDatabase::SetCurrentProgram(u32 unit, u32 partition, s32 bank, s32 preset) {
  cLock lock(mMutex);
  if (unit >= kUnits || partition >= kPartitionsPerUnit) return;
  mPartitions[unit][partition].bank = bank;
  mPartitions[unit][partition].preset = preset;
}

void cDRAVinternalSystemDatabase::SetPartitionState(u32 unit, u32 partition,
                                                    const DatabasePartitionState& state) {
  cLock lock(mMutex);
  if (unit >= kUnits || partition >= kPartitionsPerUnit) return;
  DatabasePartitionState& p = mPartitions[unit][partition];
  // The whole state is copied, then the last byte of each shell parameter name is forced to a
  // terminator, so mShellParameterName always hands CopyFound a terminated name.
  p = state;
  for (auto& name : p.inputParameterNames) name[sizeof name - 1] = '\0';
  for (auto& name : p.outputParameterNames) name[sizeof name - 1] = '\0';
}

void cDRAVinternalSystemDatabase::SetIOCardTable(const IOCardTable* table) {
  cLock lock(mMutex);
  // The pointer is kept, not copied; the card helpers read the caller's table through it on each
  // call.
  mIOCards = table;
}

void cDRAVinternalSystemDatabase::SetAlgorithmTable(const DatabaseAlgorithmEntry* entries,
                                                    u32 count) {
  cLock lock(mMutex);
  // A null table gives a count of 0, and a larger count is clamped to kMaxAlgorithms; entries past
  // the new count keep their old contents but lie outside it.
  mAlgorithmCount = entries ? std::min(count, kMaxAlgorithms) : 0;
  for (u32 i = 0; i < mAlgorithmCount; ++i) mAlgorithms[i] = entries[i];
}

void cDRAVinternalSystemDatabase::SetPartitionGroup(bool doubleSpeed, u32 index,
                                                    const DatabasePartitionGroup& group) {
  cLock lock(mMutex);
  if (index >= (doubleSpeed ? kDoubleGroups : kNormalGroups)) return;
  DatabasePartitionGroup& g = doubleSpeed ? mDoubleGroups[index] : mNormalGroups[index];
  g = group;
  // Each stored text gets a terminator in its last byte, so the copies in PartitionGroupInfo end
  // within the field.
  g.name[sizeof g.name - 1] = '\0';
  g.description[sizeof g.description - 1] = '\0';
  g.information.text[sizeof g.information.text - 1] = '\0';
}
