// One accessor per system-database getter, each with its fixed answer when no database is
// attached (before connecting, after disconnecting, or after the core went away), and the
// accessors with built-in answers.
#include "DRAV/interface/TerminatedText.h"
#include "platform/enums/Errval.h"
#include "uisupport/cCoreAccess.h"
#include "uisupport/cDRAVuserInterface.h"

// Opens a core access for this interface and calls the reader only when that access yields a
// database. Otherwise it returns the given fallback untouched. The access object lives until the
// return, so the reader runs while it is still in scope. That is why lambdas capturing arguments
// by reference are fine: each one runs before mRead returns. The result is returned as R, so the
// reader's value must convert to the fallback's type.
template <class R, class F>
R cDRAVuserInterface::mRead(R fallback, F&& read) {
  cCoreAccess access(this);
  iDRAVsystemDatabase* database = access.Database();
  // A null database is the only case that selects the fallback. A reader that fails still returns
  // its own value.
  return database ? read(*database) : fallback;
}

namespace {
using Db = iDRAVsystemDatabase;
// A typed null, so that R deduces as const char* in the text accessors. A bare nullptr would
// deduce std::nullptr_t and could not hold the database's returned text.
constexpr const char* kNoText = nullptr;
}  // namespace

u32 cDRAVuserInterface::UnitCount() {
  return mRead(0u, [](Db& db) { return db.UnitCount(); });
}
u32 cDRAVuserInterface::VersionMajor() {
  return mRead(0u, [](Db& db) { return db.VersionMajor(); });
}
u32 cDRAVuserInterface::VersionMinor() {
  return mRead(0u, [](Db& db) { return db.VersionMinor(); });
}
u32 cDRAVuserInterface::VersionBuild() {
  // Unlike the other version parts, the build number falls back to 63 rather than 0 when no
  // database is attached.
  return mRead(63u, [](Db& db) { return db.VersionBuild(); });
}
char cDRAVuserInterface::BootPartition() {
  // Single-character answers use '?' as their no-database value.
  return mRead('?', [](Db& db) { return db.BootPartition(); });
}
const char* cDRAVuserInterface::VersionDate() {
  return mRead(kNoText, [](Db& db) { return db.VersionDate(); });
}
const char* cDRAVuserInterface::VersionTime() {
  return mRead(kNoText, [](Db& db) { return db.VersionTime(); });
}
char cDRAVuserInterface::VersionType() {
  return mRead('?', [](Db& db) { return db.VersionType(); });
}

u32 cDRAVuserInterface::InputCardCount(DSP_UNIT_ID unit) {
  return mRead(0u, [&](Db& db) { return db.InputCardCount(unit); });
}
u32 cDRAVuserInterface::OutputCardCount() {
  return mRead(0u, [](Db& db) { return db.OutputCardCount(); });
}
ERRVAL cDRAVuserInterface::InputCardName(DSP_UNIT_ID unit, u32 index, char* text, u32 size) {
  // The caller's buffer gets an empty terminated text before the read. With no database it then
  // holds that instead of stale contents, alongside ERRVAL_UNDEFINED.
  CopyTerminated(text, size, "");
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) { return db.InputCardName(unit, index, text, size); });
}
const char* cDRAVuserInterface::InputCardLongName(DSP_UNIT_ID unit, u32 index) {
  return mRead(kNoText, [&](Db& db) { return db.InputCardLongName(unit, index); });
}
const char* cDRAVuserInterface::OutputCardName(u32 index) {
  return mRead(kNoText, [&](Db& db) { return db.OutputCardName(index); });
}
const char* cDRAVuserInterface::OutputCardLongName(u32 index) {
  return mRead(kNoText, [&](Db& db) { return db.OutputCardLongName(index); });
}
IO_CARD_IDENTIFIER cDRAVuserInterface::InputCardID(DSP_UNIT_ID unit, u32 index) {
  // IO_CARD_NONE is returned when no database is attached.
  return mRead(IO_CARD_NONE, [&](Db& db) { return db.InputCardID(unit, index); });
}

u32 cDRAVuserInterface::AlgorithmCount() {
  return mRead(0u, [](Db& db) { return db.AlgorithmCount(); });
}
s32 cDRAVuserInterface::AlgorithmID(u32 index, PARTITION_TYPE* type, const char** name) {
  // When no database is attached, -1 is returned and neither type nor name is written. Callers
  // must not read those outputs after a -1.
  return mRead(-1, [&](Db& db) { return db.AlgorithmID(index, type, name); });
}
bool cDRAVuserInterface::AlgorithmWillRun(u32 index, PARTITION_TYPE type) {
  return mRead(false, [&](Db& db) { return db.AlgorithmWillRun(index, type); });
}

bool cDRAVuserInterface::CurrentDoubleSpeed() {
  return mRead(false, [](Db& db) { return db.CurrentDoubleSpeed(); });
}
WORD_CLOCK_SOURCE cDRAVuserInterface::CurrentWordclockSource() {
  // With no database this reports WORD_CLOCK_INTERNAL_44K1, which matches the 44100 fallback of
  // CurrentSampleRate.
  return mRead(WORD_CLOCK_INTERNAL_44K1, [](Db& db) { return db.CurrentWordclockSource(); });
}
SAMPLE_RATE cDRAVuserInterface::CurrentSampleRate() {
  return mRead(SAMPLE_RATE{44100}, [](Db& db) { return db.CurrentSampleRate(); });
}
bool cDRAVuserInterface::CurrentLockStatus() {
  return mRead(false, [](Db& db) { return db.CurrentLockStatus(); });
}
bool cDRAVuserInterface::CurrentJitterStatus() {
  return mRead(false, [](Db& db) { return db.CurrentJitterStatus(); });
}
u8 cDRAVuserInterface::CurrentAESValid(u32 input) {
  // u8{0} makes R deduce as u8 rather than int, so the database's answer is returned in the
  // declared type.
  return mRead(u8{0}, [&](Db& db) { return db.CurrentAESValid(input); });
}

ERRVAL cDRAVuserInterface::PartitionGroupInfo(bool doubleSpeed, u32 index, PARTITION_GROUP* id,
                                              u32* machineCount, char* name, u32 nameSize,
                                              char* description, u32 descriptionSize,
                                              PartitionGroupInformation* information,
                                              u8* firstMask, u8* secondMask, bool* available) {
  // Every output pointer is passed straight through. With no database none of them is written, so
  // callers should check for ERRVAL_UNDEFINED before using them.
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) {
    return db.PartitionGroupInfo(doubleSpeed, index, id, machineCount, name, nameSize,
                                 description, descriptionSize, information, firstMask,
                                 secondMask, available);
  });
}
ERRVAL cDRAVuserInterface::PartitionGroupMachineMask(bool doubleSpeed, u32 index, u32 machine,
                                                     u8* mask) {
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) {
    return db.PartitionGroupMachineMask(doubleSpeed, index, machine, mask);
  });
}
ERRVAL cDRAVuserInterface::GetSoftRowData(DSP_UNIT_ID unit, u32 partition, u32 slot,
                                          SOFT_ROW_SLOT* data) {
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) { return db.GetSoftRowData(unit, partition, slot, data); });
}

u32 cDRAVuserInterface::CurrentPartitionCount(DSP_UNIT_ID unit) {
  return mRead(0u, [&](Db& db) { return db.CurrentPartitionCount(unit); });
}
PARTITION_GROUP cDRAVuserInterface::CurrentPartitionGroup(DSP_UNIT_ID unit) {
  // The sentinel is -1 cast to the enum. Callers compare against that cast, not against any named
  // group.
  return mRead(static_cast<PARTITION_GROUP>(-1),
               [&](Db& db) { return db.CurrentPartitionGroup(unit); });
}
PARTITION_TYPE cDRAVuserInterface::CurrentPartitionType(DSP_UNIT_ID unit, u32 partition) {
  return mRead(static_cast<PARTITION_TYPE>(-1),
               [&](Db& db) { return db.CurrentPartitionType(unit, partition); });
}
u32 cDRAVuserInterface::CurrentPartitionTag(DSP_UNIT_ID unit, u32 partition) {
  return mRead(0u, [&](Db& db) { return db.CurrentPartitionTag(unit, partition); });
}
u32 cDRAVuserInterface::CurrentAlgorithmTag(DSP_UNIT_ID unit, u32 partition) {
  return mRead(0u, [&](Db& db) { return db.CurrentAlgorithmTag(unit, partition); });
}
u32 cDRAVuserInterface::CurrentUnitInput(DSP_UNIT_ID unit) {
  return mRead(0u, [&](Db& db) { return db.CurrentUnitInput(unit); });
}
ERRVAL cDRAVuserInterface::CurrentUnitInputs(DSP_UNIT_ID unit, UNIT_INPUT_REQUEST* request) {
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) { return db.CurrentUnitInputs(unit, request); });
}
ERRVAL cDRAVuserInterface::CurrentUnitOutputs(DSP_UNIT_ID unit, UNIT_OUTPUT_REQUEST* request) {
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) { return db.CurrentUnitOutputs(unit, request); });
}

u32 cDRAVuserInterface::CurrentAlgorithmParameterCount(DSP_UNIT_ID unit, u32 partition,
                                                       PARAMETER_TYPE type) {
  return mRead(0u,
               [&](Db& db) { return db.CurrentAlgorithmParameterCount(unit, partition, type); });
}
u32 cDRAVuserInterface::CurrentAlgorithmParameterCount(DSP_UNIT_ID unit, u32 partition) {
  return mRead(0u, [&](Db& db) { return db.CurrentAlgorithmParameterCount(unit, partition); });
}
ERRVAL cDRAVuserInterface::ConvertAlgorithmParameterID(DSP_UNIT_ID unit, u32 partition,
                                                       PARAMETER_TYPE type, u32 number,
                                                       u32* index) {
  // A non-null index is set to 0xFFFF before the lookup, so with no database the caller still gets
  // that value next to ERRVAL_NOT_FOUND. This accessor returns ERRVAL_NOT_FOUND for a missing
  // database, not ERRVAL_UNDEFINED.
  if (index) *index = 0xFFFF;
  return mRead(ERRVAL_NOT_FOUND, [&](Db& db) {
    return db.ConvertAlgorithmParameterID(unit, partition, type, number, index);
  });
}
ERRVAL cDRAVuserInterface::CurrentAlgorithmName(DSP_UNIT_ID unit, u32 partition, char* text,
                                                u32 size) {
  CopyTerminated(text, size, "");
  return mRead(ERRVAL_UNDEFINED,
               [&](Db& db) { return db.CurrentAlgorithmName(unit, partition, text, size); });
}
const char* cDRAVuserInterface::CurrentAlgorithmParameterName(DSP_UNIT_ID unit, u32 partition,
                                                              u32 index) {
  return mRead(kNoText,
               [&](Db& db) { return db.CurrentAlgorithmParameterName(unit, partition, index); });
}
const char* cDRAVuserInterface::CurrentAlgorithmParameterName(DSP_UNIT_ID unit, u32 partition,
                                                              PARAMETER_TYPE type, u32 number) {
  // Resolves the type-and-number pair to a flat index, then reuses the index-based name lookup.
  // Both calls go to the same database within one access.
  return mRead(kNoText, [&](Db& db) -> const char* {
    u32 index;
    // Any nonzero result from the conversion ends the lookup with nullptr, so an unconverted index
    // is never passed to the name lookup.
    if (db.ConvertAlgorithmParameterID(unit, partition, type, number, &index)) return nullptr;
    return db.CurrentAlgorithmParameterName(unit, partition, index);
  });
}
s32 cDRAVuserInterface::CurrentAlgorithmID(DSP_UNIT_ID unit, u32 partition) {
  // Algorithm IDs use -1 for no database, as AlgorithmID does.
  return mRead(-1, [&](Db& db) { return db.CurrentAlgorithmID(unit, partition); });
}
u32 cDRAVuserInterface::CurrentAlgorithmVersion(DSP_UNIT_ID unit, u32 partition) {
  return mRead(0u, [&](Db& db) { return db.CurrentAlgorithmVersion(unit, partition); });
}
ERRVAL cDRAVuserInterface::CurrentInputParameterName(DSP_UNIT_ID unit, u32 partition, u32 index,
                                                     char* text, u32 size) {
  CopyTerminated(text, size, "");
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) {
    return db.CurrentInputParameterName(unit, partition, index, text, size);
  });
}
ERRVAL cDRAVuserInterface::CurrentOutputParameterName(DSP_UNIT_ID unit, u32 partition, u32 index,
                                                      char* text, u32 size) {
  CopyTerminated(text, size, "");
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) {
    return db.CurrentOutputParameterName(unit, partition, index, text, size);
  });
}
u32 cDRAVuserInterface::CurrentInputParameterCount(DSP_UNIT_ID unit, u32 partition) {
  return mRead(0u, [&](Db& db) { return db.CurrentInputParameterCount(unit, partition); });
}
u32 cDRAVuserInterface::CurrentOutputParameterCount(DSP_UNIT_ID unit, u32 partition) {
  return mRead(0u, [&](Db& db) { return db.CurrentOutputParameterCount(unit, partition); });
}

bool cDRAVuserInterface::CurrentPartitionCompareMode(DSP_UNIT_ID unit, u32 partition) {
  // Compare mode reads as off when no database is attached. Contrast CompareEnabled below.
  return mRead(false, [&](Db& db) { return db.CurrentPartitionCompareMode(unit, partition); });
}
bool cDRAVuserInterface::CurrentPartitionMute(DSP_UNIT_ID unit, u32 partition) {
  // The Current* name maps to the database's Get* call. The same holds for the system mute, global
  // mix and global IO accessors.
  return mRead(false, [&](Db& db) { return db.GetPartitionMute(unit, partition); });
}
bool cDRAVuserInterface::CurrentSystemMute() {
  return mRead(false, [](Db& db) { return db.GetSystemMute(); });
}
bool cDRAVuserInterface::CurrentGlobalMix(DSP_UNIT_ID unit, u32 partition) {
  return mRead(false, [&](Db& db) { return db.GetGlobalMix(unit, partition); });
}
bool cDRAVuserInterface::CurrentGlobalIO(DSP_UNIT_ID unit, u32 partition) {
  return mRead(false, [&](Db& db) { return db.GetGlobalIO(unit, partition); });
}
s32 cDRAVuserInterface::CurrentBank(DSP_UNIT_ID unit, u32 partition) {
  // Bank and preset report -1 without a database, unlike the session bank and session, which
  // report 0.
  return mRead(-1, [&](Db& db) { return db.CurrentBank(unit, partition); });
}
s32 cDRAVuserInterface::CurrentPreset(DSP_UNIT_ID unit, u32 partition) {
  return mRead(-1, [&](Db& db) { return db.CurrentPreset(unit, partition); });
}
bool cDRAVuserInterface::CompareEnabled(DSP_UNIT_ID unit, u32 partition) {
  // This is the one boolean accessor that falls back to true, so compare stays enabled when no
  // database is attached.
  return mRead(true, [&](Db& db) { return db.CompareEnabled(unit, partition); });
}

// ---------------------------------------------------------------- automation

bool cDRAVuserInterface::TimecodeAutomationEnabled() {
  // Automation reads as disabled without a database.
  return mRead(false, [](Db& db) { return db.TimecodeAutomationEnabled(); });
}

ERRVAL cDRAVuserInterface::GetCurrentSessionOffset(TIMECODE_STATUS* offset) {
  // The default is written to a local first. The lambda overwrites it and reports ERRVAL_OK, and
  // the result goes to the caller only afterwards, if the pointer is non-null. With no database, a
  // non-null offset receives 0 and the call returns ERRVAL_UNDEFINED.
  TIMECODE_STATUS value = 0;
  ERRVAL result = mRead(ERRVAL_UNDEFINED, [&](Db& db) {
    value = db.GetSessionOffset();
    return ERRVAL_OK;
  });
  if (offset) *offset = value;
  return result;
}

ERRVAL cDRAVuserInterface::GetCurrentSessionTimecodeRate(TIMECODE_RATE* rate) {
  // Same pattern as the session offset, with TIMECODE_RATE_30 as the value written when no
  // database is attached.
  TIMECODE_RATE value = TIMECODE_RATE_30;
  ERRVAL result = mRead(ERRVAL_UNDEFINED, [&](Db& db) {
    value = db.GetSessionRate();
    return ERRVAL_OK;
  });
  if (rate) *rate = value;
  return result;
}

ERRVAL cDRAVuserInterface::GetAutomationMasterState(AUTOMATION_MASTER_STATE* state) {
  // A non-null state receives AUTOMATION_STOP when no database is attached.
  AUTOMATION_MASTER_STATE value = AUTOMATION_STOP;
  ERRVAL result = mRead(ERRVAL_UNDEFINED, [&](Db& db) {
    value = db.GetMasterState();
    return ERRVAL_OK;
  });
  if (state) *state = value;
  return result;
}

ERRVAL cDRAVuserInterface::GetAutomationPartitionState(DSP_UNIT_ID unit, u32 partition,
                                                       PARTITION_AUTOMATION_STATE* state) {
  // The default is written through the pointer before the read, because the database call fills
  // state itself. With no database, a non-null state ends up as PARTITION_NOT_AUTOMATED.
  if (state) *state = PARTITION_NOT_AUTOMATED;
  return mRead(ERRVAL_UNDEFINED,
               [&](Db& db) { return db.GetAutomationPartitionState(unit, partition, state); });
}

ERRVAL cDRAVuserInterface::GetAutomationUndoStatus(DSP_UNIT_ID unit, u32 partition,
                                                   UNDO_STATUS* status) {
  // status is left unwritten when no database is attached, and the error is ERRVAL_NOT_FOUND
  // rather than ERRVAL_UNDEFINED.
  return mRead(ERRVAL_NOT_FOUND,
               [&](Db& db) { return db.GetAutomationUndoStatus(unit, partition, status); });
}

ERRVAL cDRAVuserInterface::GetFlywheelCompensation(int* frames) {
  // With no database, a non-null frames receives 0 together with ERRVAL_UNDEFINED.
  int value = 0;
  ERRVAL result = mRead(ERRVAL_UNDEFINED, [&](Db& db) {
    value = db.GetAutomationFlywheelCompensation();
    return ERRVAL_OK;
  });
  if (frames) *frames = value;
  return result;
}

ERRVAL cDRAVuserInterface::GetAutomationSafeMode(bool* safe) {
  // Safe mode reads as false when no database is attached, and only a non-null pointer is written.
  bool value = false;
  ERRVAL result = mRead(ERRVAL_UNDEFINED, [&](Db& db) {
    value = db.GetAutomationSafeMode();
    return ERRVAL_OK;
  });
  if (safe) *safe = value;
  return result;
}

s32 cDRAVuserInterface::CurrentSessionBank() {
  return mRead(0, [](Db& db) { return db.CurrentSessionBank(); });
}
s32 cDRAVuserInterface::CurrentSession() {
  return mRead(0, [](Db& db) { return db.CurrentSession(); });
}

ERRVAL cDRAVuserInterface::GetWorkingSessionName(char* text, u32 size) {
  // The working session name and notes are pre-cleared in the same way as the card and algorithm
  // names.
  CopyTerminated(text, size, "");
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) { return db.GetCurrentSessionName(text, size); });
}

ERRVAL cDRAVuserInterface::GetWorkingSessionNotes(char* text, u32 size) {
  CopyTerminated(text, size, "");
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) { return db.GetCurrentSessionNotes(text, size); });
}

ERRVAL cDRAVuserInterface::GetAutomationDropInTimes(TIMECODE_STATUS* in, TIMECODE_STATUS* out) {
  // Neither in nor out is written when no database is attached.
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) { return db.GetAutomationDropInTimes(in, out); });
}

ERRVAL cDRAVuserInterface::GetAutomationDropInEnable(bool* enabled) {
  // enabled is not written when no database is attached.
  return mRead(ERRVAL_UNDEFINED, [&](Db& db) { return db.GetAutomationDropInEnable(enabled); });
}

u32 cDRAVuserInterface::GetAutomationEventCount(DSP_UNIT_ID unit, u32 partition) {
  // Maps to the database's per-partition event count. It returns 0 without a database.
  return mRead(0u, [&](Db& db) { return db.GetAutomationPartitionEventCount(unit, partition); });
}

bool cDRAVuserInterface::CurrentAutomationSessionDirty() {
  return mRead(false, [](Db& db) { return db.CurrentSessionDirty(); });
}

bool cDRAVuserInterface::CurrentAutomationPartitionSnapEnable(DSP_UNIT_ID unit, u32 partition) {
  return mRead(false,
               [&](Db& db) { return db.GetAutomationPartitionSnapEnable(unit, partition); });
}

bool cDRAVuserInterface::GetOwnFloppyJob(FLOPPY_JOB_RECORD* job) {
  // Does not use mRead, because it needs the access's client tag as well as its database.
  cCoreAccess access(this);
  iDRAVsystemDatabase* database = access.Database();
  // Short-circuit order matters. The database is checked first, then a zero client tag yields
  // false without calling GetFloppyJob. Only with both present is the job fetched under that tag.
  return database != nullptr && access.ClientTag() != 0 && database->GetFloppyJob(access.ClientTag(), job);
}

// ---------------------------------------------------------------- built-in answers

u32 cDRAVuserInterface::GetPresetBankCount(PARTITION_TYPE type) {
  // A fixed table that needs no database. The five- and four-channel types share 23 banks, and any
  // other type, including unknown values, gets 0.
  switch (type) {
    case PARTITION_TYPE_STEREO: return 20;
    case PARTITION_TYPE_FIVE_CHANNEL:
    case PARTITION_TYPE_FOUR_CHANNEL: return 23;
    case PARTITION_TYPE_EIGHT_CHANNEL: return 1;
    default: return 0;
  }
}

// Fixed counts: 7 groups at double speed and 10 otherwise.
u32 cDRAVuserInterface::PartitionGroupCount(bool doubleSpeed) { return doubleSpeed ? 7 : 10; }

// Always two choices, matching the two entries in each table below.
u32 cDRAVuserInterface::CurrentSampleRateCount() { return 2; }

SAMPLE_RATE cDRAVuserInterface::CurrentSampleRateChoice(u32 index) {
  static constexpr SAMPLE_RATE kNormal[] = {44100, 48000};
  static constexpr SAMPLE_RATE kDouble[] = {88200, 96000};
  // An out-of-range index returns 0. For example, index 2 is not less than 2, so 0 is returned.
  if (index >= CurrentSampleRateCount()) return 0;
  // The table is chosen by CurrentDoubleSpeed, which goes through mRead. With no database it reads
  // false, so the normal rates are offered. For example, at double speed index 1 gives 96000, and
  // without a database it gives 48000.
  return CurrentDoubleSpeed() ? kDouble[index] : kNormal[index];
}
