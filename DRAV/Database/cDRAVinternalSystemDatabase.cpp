#include "DRAV/Database/cDRAVinternalSystemDatabase.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "foundation/CorvathThread.h"
#include "DRAV/interface/TerminatedText.h"
#include "foundation/Errval.h"

namespace {

constexpr u32 kVersionMajor = 4;
constexpr u32 kVersionMinor = 2;
constexpr u32 kVersionBuild = 3;
constexpr char kVersionType = 'R';
constexpr const char* kVersionDate = "Sep 10 2003";
constexpr const char* kVersionTime = "12:02:00";

constexpr u32 kNoParameter = 65535;
constexpr IO_CARD_IDENTIFIER kNoCard = static_cast<IO_CARD_IDENTIFIER>(259);

// Copies a text the database holds into the caller's buffer, or an empty text when there
// is none (ERRVAL_NOT_FOUND).
ERRVAL CopyFound(const char* found, char* text, u32 size) {
  CopyTerminated(text, size, found ? found : "");
  return found ? ERRVAL_OK : ERRVAL_NOT_FOUND;
}

template <class T>
T Invalid() {
  return static_cast<T>(-1);
}

}  // namespace

class cDRAVinternalSystemDatabase::cLock {
 public:
  explicit cLock(void* mutex) : mMutex(mutex), mHeld(WaitForCorvathMutex(mutex, CORVATH_INFINITE)) {}
  ~cLock() {
    if (mHeld) ReleaseCorvathMutex(mMutex);
  }
  cLock(const cLock&) = delete;
  cLock& operator=(const cLock&) = delete;

 private:
  void* mMutex;
  bool mHeld;
};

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
      mSessionDirty(0) {
  for (UnitRecord& unit : mUnits) unit.io.groupId = Invalid<PARTITION_GROUP>();
  CopyTerminated(mSessionName, sizeof mSessionName, "New Session");
}

cDRAVinternalSystemDatabase::~cDRAVinternalSystemDatabase() {
  if (mMutex) DeleteCorvathMutex(mMutex);
}

ERRVAL cDRAVinternalSystemDatabase::Init() {
  if (!mMutex) mMutex = CreateCorvathMutex();
  return mMutex ? 0 : ERRVAL_SYNC_OBJECT;
}

// ---------------------------------------------------------------- validity helpers

bool cDRAVinternalSystemDatabase::mValidUnit(u32 unit) const {
  return unit < mUnitCount && unit < kUnits;
}

bool cDRAVinternalSystemDatabase::mValidPartition(u32 unit, u32 partition) const {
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
  if (!mIOCards || !mValidUnit(unit) || unit >= IOCardTable::kMaxUnits) return nullptr;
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

u32 cDRAVinternalSystemDatabase::UnitCount() {
  cLock lock(mMutex);
  return mUnitCount;
}
u32 cDRAVinternalSystemDatabase::VersionMajor() { return kVersionMajor; }
u32 cDRAVinternalSystemDatabase::VersionMinor() { return kVersionMinor; }
u32 cDRAVinternalSystemDatabase::VersionBuild() { return kVersionBuild; }
char cDRAVinternalSystemDatabase::BootPartition() {
  cLock lock(mMutex);
  return mBootPartition;
}
const char* cDRAVinternalSystemDatabase::VersionDate() { return kVersionDate; }
const char* cDRAVinternalSystemDatabase::VersionTime() { return kVersionTime; }
char cDRAVinternalSystemDatabase::VersionType() { return kVersionType; }

// ---------------------------------------------------------------- I/O cards

IO_CARD_IDENTIFIER cDRAVinternalSystemDatabase::DirectCardID() {
  cLock lock(mMutex);
  return mIOCards ? mIOCards->directCard.id : kNoCard;
}

const char* cDRAVinternalSystemDatabase::DirectCardName() {
  cLock lock(mMutex);
  return mIOCards ? mIOCards->directCard.name : nullptr;
}

u32 cDRAVinternalSystemDatabase::InputCardCount(u32 unit) {
  cLock lock(mMutex);
  if (!mIOCards || !mValidUnit(unit) || unit >= IOCardTable::kMaxUnits) return 0;
  return std::min(mIOCards->unitChoiceCount[unit], IOCardTable::kMaxUnitChoices);
}

u32 cDRAVinternalSystemDatabase::InputCardCount() {
  cLock lock(mMutex);
  return mIOCards ? std::min(mIOCards->inputCardCount, IOCardTable::kMaxInputCards) : 0;
}

u32 cDRAVinternalSystemDatabase::OutputCardCount() {
  cLock lock(mMutex);
  return mIOCards ? std::min(mIOCards->outputCardCount, IOCardTable::kMaxOutputCards) : 0;
}

ERRVAL cDRAVinternalSystemDatabase::InputCardName(u32 unit, u32 index, char* text, u32 size) {
  cLock lock(mMutex);
  const IOCardEntry* card = mUnitChoice(unit, index);
  return CopyFound(card ? card->name : nullptr, text, size);
}

ERRVAL cDRAVinternalSystemDatabase::InputCardName(u32 index, char* text, u32 size) {
  cLock lock(mMutex);
  const IOCardEntry* card = mInputCard(index);
  return CopyFound(card ? card->name : nullptr, text, size);
}

IO_CARD_IDENTIFIER cDRAVinternalSystemDatabase::InputCardID(u32 unit, u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mUnitChoice(unit, index);
  return card ? card->id : kNoCard;
}

IO_CARD_IDENTIFIER cDRAVinternalSystemDatabase::InputCardID(u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mInputCard(index);
  return card ? card->id : kNoCard;
}

const char* cDRAVinternalSystemDatabase::InputCardLongName(u32 unit, u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mUnitChoice(unit, index);
  return card ? card->longName : nullptr;
}

const char* cDRAVinternalSystemDatabase::OutputCardName(u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mOutputCard(index);
  return card ? card->name : nullptr;
}

const char* cDRAVinternalSystemDatabase::OutputCardLongName(u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mOutputCard(index);
  return card ? card->longName : nullptr;
}

// ---------------------------------------------------------------- algorithm table

u32 cDRAVinternalSystemDatabase::AlgorithmCount() {
  cLock lock(mMutex);
  return mAlgorithmCount;
}

s32 cDRAVinternalSystemDatabase::AlgorithmID(u32 index, PARTITION_TYPE* type,
                                              const char** name) {
  cLock lock(mMutex);
  if (index >= mAlgorithmCount) return -1;
  const DatabaseAlgorithmEntry& entry = mAlgorithms[index];
  if (type) *type = entry.type;
  if (name) *name = entry.name;
  return static_cast<s32>(entry.id);
}

bool cDRAVinternalSystemDatabase::AlgorithmWillRun(u32 index, PARTITION_TYPE type) {
  cLock lock(mMutex);
  if (index >= mAlgorithmCount) return false;
  const DatabaseAlgorithmEntry& entry = mAlgorithms[index];
  if (entry.type != type) return false;
  return (mDoubleSpeed ? entry.doubleSpeed : entry.normalSpeed) != 0;
}

// ---------------------------------------------------------------- clock

bool cDRAVinternalSystemDatabase::CurrentDoubleSpeed() {
  cLock lock(mMutex);
  return mDoubleSpeed != 0;
}
WORD_CLOCK_SOURCE cDRAVinternalSystemDatabase::CurrentWordclockSource() {
  cLock lock(mMutex);
  return mWordclockSource;
}
SAMPLE_RATE cDRAVinternalSystemDatabase::CurrentSampleRate() {
  cLock lock(mMutex);
  return mSampleRate;
}
bool cDRAVinternalSystemDatabase::CurrentLockStatus() {
  cLock lock(mMutex);
  return mLock != 0;
}
bool cDRAVinternalSystemDatabase::CurrentJitterStatus() {
  cLock lock(mMutex);
  return mJitter != 0;
}
u8 cDRAVinternalSystemDatabase::CurrentAESValid(u32 input) {
  cLock lock(mMutex);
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
  if (index >= (doubleSpeed ? kDoubleGroups : kNormalGroups)) return ERRVAL_UNDEFINED;
  const DatabasePartitionGroup& group = doubleSpeed ? mDoubleGroups[index] : mNormalGroups[index];
  if (id) *id = group.id;
  if (machineCount) *machineCount = group.machineCount;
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
  if (machine >= group.machineCount || machine >= std::size(group.machineMasks))
    return ERRVAL_UNDEFINED;
  if (mask) *mask = group.machineMasks[machine];
  return 0;
}

// ---------------------------------------------------------------- units and partitions

u32 cDRAVinternalSystemDatabase::CurrentPartitionCount(u32 unit) {
  cLock lock(mMutex);
  return mValidUnit(unit) ? std::min(mUnits[unit].io.machineCount, kPartitionsPerUnit) : 0;
}

PARTITION_GROUP cDRAVinternalSystemDatabase::CurrentPartitionGroup(u32 unit) {
  cLock lock(mMutex);
  return mValidUnit(unit) ? mUnits[unit].io.groupId : Invalid<PARTITION_GROUP>();
}

PARTITION_TYPE cDRAVinternalSystemDatabase::CurrentPartitionType(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p ? p->type : Invalid<PARTITION_TYPE>();
}

u32 cDRAVinternalSystemDatabase::CurrentPartitionTag(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p ? p->tag : 0;
}

u32 cDRAVinternalSystemDatabase::CurrentAlgorithmTag(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p ? p->algorithmTag : 0;
}

// The unit's first input selection entry: the card its channel 0 takes audio from.
u32 cDRAVinternalSystemDatabase::CurrentUnitInput(u32 unit) {
  cLock lock(mMutex);
  if (!mValidUnit(unit)) return 0;
  u32 first;
  std::memcpy(&first, &mUnits[unit].io.inputs, sizeof first);
  return first;
}

ERRVAL cDRAVinternalSystemDatabase::CurrentUnitInputs(u32 unit, UNIT_INPUT_REQUEST* out) {
  cLock lock(mMutex);
  if (!mValidUnit(unit) || !out) return ERRVAL_UNDEFINED;
  *out = mUnits[unit].io.inputs;
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::CurrentUnitOutputs(u32 unit, UNIT_OUTPUT_REQUEST* out) {
  cLock lock(mMutex);
  if (!mValidUnit(unit) || !out) return ERRVAL_UNDEFINED;
  *out = mUnits[unit].io.outputs;
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::GetSoftRowData(u32 unit, u32 partition, u32 slot,
                                                   SOFT_ROW_SLOT* out) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  if (!p || slot >= DatabasePartitionState::kSoftRowSlots || !out) return ERRVAL_UNDEFINED;
  *out = p->softRows[slot];
  return 0;
}

// ---------------------------------------------------------------- running algorithm

u32 cDRAVinternalSystemDatabase::CurrentAlgorithmParameterCount(u32 unit, u32 partition,
                                                                PARAMETER_TYPE type) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  u32 t = static_cast<u32>(type);
  if (!p || !p->algorithm.name || t >= DatabasePartitionState::kParameterTypes) return 0;
  return std::min(p->typedParameterCount[t], DatabasePartitionState::kMaxTypedParameters);
}

u32 cDRAVinternalSystemDatabase::CurrentAlgorithmParameterCount(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p && p->algorithm.name ? p->algorithm.parameterCount : 0;
}

ERRVAL cDRAVinternalSystemDatabase::ConvertAlgorithmParameterID(u32 unit, u32 partition,
                                                                PARAMETER_TYPE type, u32 number,
                                                                u32* id) {
  cLock lock(mMutex);
  if (id) *id = kNoParameter;
  const DatabasePartitionState* p = mPartition(unit, partition);
  u32 t = static_cast<u32>(type);
  if (!p || !p->algorithm.name || t >= DatabasePartitionState::kParameterTypes) return ERRVAL_NOT_FOUND;
  u32 count = std::min(p->typedParameterCount[t], DatabasePartitionState::kMaxTypedParameters);
  if (number >= count) return ERRVAL_NOT_FOUND;
  if (id) *id = p->typedParameterIds[t][number];
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::CurrentAlgorithmName(u32 unit, u32 partition, char* text,
                                                         u32 size) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return CopyFound(p ? p->algorithm.name : nullptr, text, size);
}

const char* cDRAVinternalSystemDatabase::CurrentAlgorithmParameterName(u32 unit, u32 partition,
                                                                       u32 index) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  if (!p || !p->algorithm.name || !p->algorithm.parameterNames) return nullptr;
  if (index >= p->algorithm.parameterCount) return nullptr;
  return p->algorithm.parameterNames + static_cast<size_t>(index) * p->algorithm.parameterNameStride;
}

s32 cDRAVinternalSystemDatabase::CurrentAlgorithmID(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p && p->algorithm.name ? p->algorithm.id : -1;
}

u32 cDRAVinternalSystemDatabase::CurrentAlgorithmVersion(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p && p->algorithm.name ? p->algorithm.version : 0;
}

// ---------------------------------------------------------------- shells

ERRVAL cDRAVinternalSystemDatabase::CurrentInputParameterName(u32 unit, u32 partition,
                                                              u32 index, char* text, u32 size) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  const u32 count =
      p ? std::min(p->inputParameterCount, DatabasePartitionState::kMaxShellParameters) : 0;
  return CopyFound(index < count ? p->inputParameterNames[index] : nullptr, text, size);
}

ERRVAL cDRAVinternalSystemDatabase::CurrentOutputParameterName(u32 unit, u32 partition,
                                                               u32 index, char* text, u32 size) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  const u32 count =
      p ? std::min(p->outputParameterCount, DatabasePartitionState::kMaxShellParameters) : 0;
  return CopyFound(index < count ? p->outputParameterNames[index] : nullptr, text, size);
}

u32 cDRAVinternalSystemDatabase::GetInputParameterID(u32 unit, u32 partition, u32 index) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  if (!p) return kNoParameter;
  u32 count = std::min(p->inputParameterCount, DatabasePartitionState::kMaxShellParameters);
  return index < count ? p->inputParameterIds[index] : kNoParameter;
}

u32 cDRAVinternalSystemDatabase::GetOutputParameterID(u32 unit, u32 partition, u32 index) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  if (!p) return kNoParameter;
  u32 count = std::min(p->outputParameterCount, DatabasePartitionState::kMaxShellParameters);
  return index < count ? p->outputParameterIds[index] : kNoParameter;
}

u32 cDRAVinternalSystemDatabase::CurrentInputParameterCount(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p ? std::min(p->inputParameterCount, DatabasePartitionState::kMaxShellParameters) : 0;
}

u32 cDRAVinternalSystemDatabase::CurrentOutputParameterCount(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p ? std::min(p->outputParameterCount, DatabasePartitionState::kMaxShellParameters) : 0;
}

// ---------------------------------------------------------------- partition state

bool cDRAVinternalSystemDatabase::CurrentPartitionCompareMode(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p && p->compareMode;
}

bool cDRAVinternalSystemDatabase::GetPartitionMute(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p && p->mute;
}

bool cDRAVinternalSystemDatabase::GetSystemMute() {
  cLock lock(mMutex);
  return mSystemMute != 0;
}

bool cDRAVinternalSystemDatabase::GetGlobalMix(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p && p->globalMix;
}

bool cDRAVinternalSystemDatabase::GetGlobalIO(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p && p->globalIO;
}

s32 cDRAVinternalSystemDatabase::CurrentBank(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  if (!p || p->bank == static_cast<s32>(DatabasePartitionState::kAlgorithmLoadFamily)) return -1;
  return p->bank;
}

bool cDRAVinternalSystemDatabase::CompareEnabled(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p && p->compareEnabled;
}

s32 cDRAVinternalSystemDatabase::CurrentPreset(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const DatabasePartitionState* p = mPartition(unit, partition);
  return p ? p->preset : -1;
}

// ---------------------------------------------------------------- automation

bool cDRAVinternalSystemDatabase::TimecodeAutomationEnabled() {
  cLock lock(mMutex);
  return mTimecodeAutomationEnabled != 0;
}

ERRVAL cDRAVinternalSystemDatabase::GetAutomationUndoStatus(u32 unit, u32 partition,
                                                            UNDO_STATUS* out) {
  cLock lock(mMutex);
  const AutomationPartition* a = mAutomation(unit, partition);
  if (!a || !out) return ERRVAL_UNDEFINED;
  *out = a->undoStatus;
  return 0;
}

s32 cDRAVinternalSystemDatabase::GetAutomationFlywheelCompensation() {
  cLock lock(mMutex);
  return mFlywheelCompensation;
}

bool cDRAVinternalSystemDatabase::GetAutomationSafeMode() {
  cLock lock(mMutex);
  return mSafeMode != 0;
}

TIMECODE_STATUS cDRAVinternalSystemDatabase::GetSessionOffset() {
  cLock lock(mMutex);
  return mSessionOffset;
}

TIMECODE_RATE cDRAVinternalSystemDatabase::GetSessionRate() {
  cLock lock(mMutex);
  return mSessionRate;
}

AUTOMATION_MASTER_STATE cDRAVinternalSystemDatabase::GetMasterState() {
  cLock lock(mMutex);
  return mMasterState;
}

ERRVAL cDRAVinternalSystemDatabase::GetAutomationPartitionState(u32 unit, u32 partition,
                                                                PARTITION_AUTOMATION_STATE* out) {
  cLock lock(mMutex);
  const AutomationPartition* a = mAutomation(unit, partition);
  if (!a || !out) return ERRVAL_UNDEFINED;
  *out = a->state;
  return 0;
}

s32 cDRAVinternalSystemDatabase::CurrentSessionBank() {
  cLock lock(mMutex);
  return mSessionBank;
}

s32 cDRAVinternalSystemDatabase::CurrentSession() {
  cLock lock(mMutex);
  return mSession;
}

ERRVAL cDRAVinternalSystemDatabase::GetCurrentSessionName(char* text, u32 size) {
  cLock lock(mMutex);
  if (!text || size == 0) return ERRVAL_UNDEFINED;
  CopyTerminated(text, size, mSessionName, sizeof mSessionName);
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::GetCurrentSessionNotes(char* text, u32 size) {
  cLock lock(mMutex);
  if (!text || size == 0) return ERRVAL_UNDEFINED;
  CopyTerminated(text, size, mSessionNotes, sizeof mSessionNotes);
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::GetAutomationDropInTimes(TIMECODE_STATUS* in,
                                                             TIMECODE_STATUS* out) {
  cLock lock(mMutex);
  if (in) *in = mDropIn;
  if (out) *out = mDropOut;
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::GetAutomationDropInEnable(bool* enabled) {
  cLock lock(mMutex);
  if (!enabled) return ERRVAL_UNDEFINED;
  *enabled = mDropInEnable != 0;
  return 0;
}

u32 cDRAVinternalSystemDatabase::GetAutomationPartitionEventCount(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const AutomationPartition* a = mAutomation(unit, partition);
  return a ? a->eventCount : 0;
}

bool cDRAVinternalSystemDatabase::CurrentSessionDirty() {
  cLock lock(mMutex);
  return mSessionDirty != 0;
}

bool cDRAVinternalSystemDatabase::GetAutomationPartitionSnapEnable(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const AutomationPartition* a = mAutomation(unit, partition);
  return a && a->snapEnable;
}

// ---------------------------------------------------------------- setters

void cDRAVinternalSystemDatabase::SetBootPartition(char drive) {
  cLock lock(mMutex);
  mBootPartition = drive;
}

void cDRAVinternalSystemDatabase::SetSampleRate(SAMPLE_RATE rate) {
  cLock lock(mMutex);
  mSampleRate = rate;
}

void cDRAVinternalSystemDatabase::SetLockStatus(bool locked) {
  cLock lock(mMutex);
  mLock = locked ? 1 : 0;
}

void cDRAVinternalSystemDatabase::SetJitterStatus(bool jitter) {
  cLock lock(mMutex);
  mJitter = jitter ? 1 : 0;
}

void cDRAVinternalSystemDatabase::SetWordclockSource(WORD_CLOCK_SOURCE source, bool doubleSpeed) {
  cLock lock(mMutex);
  mWordclockSource = source;
  mDoubleSpeed = doubleSpeed ? 1 : 0;
}

void cDRAVinternalSystemDatabase::SetAESValid(u32 input, u8 valid) {
  cLock lock(mMutex);
  if (input < kAESInputs) mAESValid[input] = valid;
}

void cDRAVinternalSystemDatabase::SetSystemMute(bool mute) {
  cLock lock(mMutex);
  mSystemMute = mute ? 1 : 0;
}

void cDRAVinternalSystemDatabase::SetPartitionMute(u32 unit, u32 partition, bool mute) {
  cLock lock(mMutex);
  if (unit < kUnits && partition < kPartitionsPerUnit) mPartitions[unit][partition].mute = mute;
}

void cDRAVinternalSystemDatabase::SetUnitCount(u32 count) {
  cLock lock(mMutex);
  mUnitCount = std::min(count, kUnits);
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
  p = state;
  for (auto& name : p.inputParameterNames) name[sizeof name - 1] = '\0';
  for (auto& name : p.outputParameterNames) name[sizeof name - 1] = '\0';
}

void cDRAVinternalSystemDatabase::SetIOCardTable(const IOCardTable* table) {
  cLock lock(mMutex);
  mIOCards = table;
}

void cDRAVinternalSystemDatabase::SetAlgorithmTable(const DatabaseAlgorithmEntry* entries,
                                                    u32 count) {
  cLock lock(mMutex);
  mAlgorithmCount = entries ? std::min(count, kMaxAlgorithms) : 0;
  for (u32 i = 0; i < mAlgorithmCount; ++i) mAlgorithms[i] = entries[i];
}

void cDRAVinternalSystemDatabase::SetPartitionGroup(bool doubleSpeed, u32 index,
                                                    const DatabasePartitionGroup& group) {
  cLock lock(mMutex);
  if (index >= (doubleSpeed ? kDoubleGroups : kNormalGroups)) return;
  DatabasePartitionGroup& g = doubleSpeed ? mDoubleGroups[index] : mNormalGroups[index];
  g = group;
  g.name[sizeof g.name - 1] = '\0';
  g.description[sizeof g.description - 1] = '\0';
  g.information.text[sizeof g.information.text - 1] = '\0';
}

void cDRAVinternalSystemDatabase::SetTimecodeAutomationEnabled(bool enabled) {
  cLock lock(mMutex);
  mTimecodeAutomationEnabled = enabled ? 1 : 0;
}

void cDRAVinternalSystemDatabase::SetAutomationUndoStatus(u32 unit, u32 partition,
                                                          UNDO_STATUS status) {
  cLock lock(mMutex);
  if (unit < kUnits && partition < kPartitionsPerUnit)
    mAutomationPartitions[unit][partition].undoStatus = status;
}

void cDRAVinternalSystemDatabase::SetAutomationPartitionState(u32 unit, u32 partition,
                                                              PARTITION_AUTOMATION_STATE state) {
  cLock lock(mMutex);
  if (unit < kUnits && partition < kPartitionsPerUnit)
    mAutomationPartitions[unit][partition].state = state;
}

void cDRAVinternalSystemDatabase::SetAutomationPartitionEventCount(u32 unit, u32 partition,
                                                                   u32 count) {
  cLock lock(mMutex);
  if (unit < kUnits && partition < kPartitionsPerUnit)
    mAutomationPartitions[unit][partition].eventCount = count;
}

void cDRAVinternalSystemDatabase::SetAutomationPartitionSnapEnable(u32 unit, u32 partition,
                                                                   bool enabled) {
  cLock lock(mMutex);
  if (unit < kUnits && partition < kPartitionsPerUnit)
    mAutomationPartitions[unit][partition].snapEnable = enabled ? 1 : 0;
}

void cDRAVinternalSystemDatabase::SetAutomationFlywheelCompensation(s32 frames) {
  cLock lock(mMutex);
  mFlywheelCompensation = frames;
}

void cDRAVinternalSystemDatabase::SetAutomationSafeMode(bool safe) {
  cLock lock(mMutex);
  mSafeMode = safe ? 1 : 0;
}

void cDRAVinternalSystemDatabase::SetSessionOffset(TIMECODE_STATUS offset) {
  cLock lock(mMutex);
  mSessionOffset = offset;
}

void cDRAVinternalSystemDatabase::SetSessionRate(TIMECODE_RATE rate) {
  cLock lock(mMutex);
  mSessionRate = rate;
}

void cDRAVinternalSystemDatabase::SetMasterState(AUTOMATION_MASTER_STATE state) {
  cLock lock(mMutex);
  mMasterState = state;
}

void cDRAVinternalSystemDatabase::SetCurrentSession(s32 bank, s32 session) {
  cLock lock(mMutex);
  mSessionBank = bank;
  mSession = session;
}

void cDRAVinternalSystemDatabase::SetCurrentSessionName(const char* name) {
  cLock lock(mMutex);
  CopyTerminated(mSessionName, sizeof mSessionName, name ? name : "");
}

void cDRAVinternalSystemDatabase::SetCurrentSessionNotes(const char* notes) {
  cLock lock(mMutex);
  CopyTerminated(mSessionNotes, sizeof mSessionNotes, notes ? notes : "");
}

void cDRAVinternalSystemDatabase::SetAutomationDropInTimes(TIMECODE_STATUS in,
                                                           TIMECODE_STATUS out) {
  cLock lock(mMutex);
  mDropIn = in;
  mDropOut = out;
}

void cDRAVinternalSystemDatabase::SetAutomationDropInEnable(bool enabled) {
  cLock lock(mMutex);
  mDropInEnable = enabled ? 1 : 0;
}

void cDRAVinternalSystemDatabase::SetCurrentSessionDirty(bool dirty) {
  cLock lock(mMutex);
  mSessionDirty = dirty ? 1 : 0;
}
