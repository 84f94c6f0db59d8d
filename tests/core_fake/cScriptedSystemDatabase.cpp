/*
 * Answers the system database's queries from the tables a test fills in. Most per-machine getters
 * go through Partition, which checks both unit and partition against the tables and gives null
 * when either is out of range, so a machine the script lacks reads as a fallback value (0, -1,
 * false, an empty text or an error code). LoadCoreGroups copies the core's partition group rows
 * into the two group tables, which PartitionGroupInfo and PartitionGroupMachineMask then read back
 * by speed. Texts go through CopyText, which cuts them to the caller's buffer.
 */
#include "tests/core_fake/cScriptedSystemDatabase.h"

#include <cstdio>

#include "DRAV/Unit/PartitionGroupRecords.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/TerminatedText.h"
#include "platform/enums/Errval.h"

#include <cstdio>
#include <cstring>

namespace {

// Copies at most size - 1 characters and then terminates; a null buffer or a zero size writes
// nothing. Example: size 4 and the text "hello" leave "hel" and a terminator.
void CopyText(char* to, u32 size, const std::string& text) {
  if (to == nullptr || size == 0) return;
  const size_t length = std::min<size_t>(text.size(), size - 1);
  std::memcpy(to, text.data(), length);
  to[length] = '\0';
}

}  // namespace

void cScriptedSystemDatabase::LoadCoreGroups() {
  // The normal-speed table is filled first (speed false), then the double-speed one; each is
  // cleared first, so a second call replaces the tables rather than adding to them.
  for (bool speed : {false, true}) {
    std::vector<SCRIPTED_GROUP>& table = speed ? doubleGroups : groups;
    table.clear();
    // The loop ends at the first index for which GetPartitionGroupRow gives null, so each table
    // holds the rows in their index order.
    for (u32 index = 0; const PARTITION_GROUP_ROW* row = GetPartitionGroupRow(speed, index); ++index) {
      const DatabasePartitionGroup record = MakeDatabasePartitionGroup(*row);
      SCRIPTED_GROUP group;
      group.id = record.id;
      group.machineCount = record.machineCount;
      group.name = record.name;
      for (u32 i = 0; i < record.machineCount; ++i) {
        // Machine names lie back to back in the information text, machine i starting at i *
        // PARTITION_GROUP_MACHINE_NAME_SIZE; strnlen stops at the slot size, so a name that fills
        // its slot without a terminator still ends at the slot's end.
        const char* name = record.information.text + i * PARTITION_GROUP_MACHINE_NAME_SIZE;
        group.machineNames.emplace_back(name, strnlen(name, PARTITION_GROUP_MACHINE_NAME_SIZE));
        group.machineMasks.push_back(record.machineMasks[i]);
      }
      group.firstMask = record.firstMask;
      group.secondMask = record.secondMask;
      group.available = record.available != 0;
      table.push_back(group);
    }
  }
}

// Partition i gets tag i + 1, so a unit of three has tags 1, 2 and 3, and every soft row slot is
// marked SOFT_ROW_EMPTY_OWNER; all other fields keep their SCRIPTED_PARTITION defaults, and the
// unit keeps group 0 with its inputs unreadable.
void cScriptedSystemDatabase::AddUnit(u32 count) {
  SCRIPTED_UNIT unit;
  for (u32 i = 0; i < count; ++i) {
    SCRIPTED_PARTITION partition;
    partition.tag = i + 1;
    for (auto& slot : partition.softRows) slot.ownerClass = SOFT_ROW_EMPTY_OWNER;
    unit.partitions.push_back(partition);
  }
  units.push_back(unit);
}

// The pointer goes into units, so it stays valid only until units or that unit's partitions vector
// grows, as AddUnit makes units do.
SCRIPTED_PARTITION* cScriptedSystemDatabase::Partition(u32 unit, u32 partition) {
  if (unit >= units.size() || partition >= units[unit].partitions.size()) return nullptr;
  return &units[unit].partitions[partition];
}

// Only CMD_GET_BANK_DATA is handled: the command is taken as a cGetBankDataCommand and its
// bankData target gets the scripted entry. The return value says whether the command was answered,
// and *result holds the outcome; for any other command *result is not written.
bool cScriptedSystemDatabase::AnswerBankQuery(cCommand* command, ERRVAL* result) {
  if (command->code != CMD_GET_BANK_DATA) return false;
  auto* query = static_cast<cGetBankDataCommand*>(command);
  auto found = banks.find(query->bank);
  if (found == banks.end()) {
    *result = ERRVAL_NOT_FOUND;
  } else {
    *query->bankData = found->second;
    *result = 0;
  }
  return true;
}

ERRVAL cScriptedSystemDatabase::PartitionGroupInfo(bool speed, u32 index, PARTITION_GROUP* id,
                                                   u32* machineCount, char* name, u32 nameSize,
                                                   char* description, u32 descriptionSize,
                                                   PartitionGroupInformation* information,
                                                   u8* firstMask, u8* secondMask,
                                                   bool* available) {
  // True speed picks the double-speed table; an index past its end gives ERRVAL_UNDEFINED and
  // writes no output.
  const std::vector<SCRIPTED_GROUP>& table = speed ? doubleGroups : groups;
  if (index >= table.size()) return ERRVAL_UNDEFINED;
  const SCRIPTED_GROUP& group = table[index];
  // Each out pointer is optional, and a null one is skipped.
  if (id) *id = group.id;
  if (machineCount) *machineCount = group.machineCount;
  CopyText(name, nameSize, group.name);
  // The description buffer also gets the group name, as SCRIPTED_GROUP holds no description of its
  // own.
  CopyText(description, descriptionSize, group.name);
  if (information) {
    *information = PartitionGroupInformation{};
    // The information block is zeroed first, then at most four machine names go into their
    // fixed-size slots, each cut and terminated by CopyText.
    for (size_t i = 0; i < group.machineNames.size() && i < 4; ++i) {
      CopyText(information->text + i * PARTITION_GROUP_MACHINE_NAME_SIZE, PARTITION_GROUP_MACHINE_NAME_SIZE,
               group.machineNames[i]);
    }
  }
  if (firstMask) *firstMask = group.firstMask;
  if (secondMask) *secondMask = group.secondMask;
  if (available) *available = group.available;
  return 0;
}

ERRVAL cScriptedSystemDatabase::PartitionGroupMachineMask(bool speed, u32 index, u32 machine,
                                                          u8* mask) {
  const std::vector<SCRIPTED_GROUP>& table = speed ? doubleGroups : groups;
  // Both the group index and the machine index are checked against this speed's table; either out
  // of range gives ERRVAL_UNDEFINED.
  if (index >= table.size() || machine >= table[index].machineMasks.size()) return ERRVAL_UNDEFINED;
  if (mask) *mask = table[index].machineMasks[machine];
  return 0;
}

ERRVAL cScriptedSystemDatabase::GetSoftRowData(u32 unit, u32 partition, u32 slot,
                                               SOFT_ROW_SLOT* out) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  // A missing partition or a slot at or past SOFT_ROW_SLOT_COUNT gives ERRVAL_UNDEFINED and leaves
  // *out unwritten; out must point to a slot that can take the copy.
  if (p == nullptr || slot >= SOFT_ROW_SLOT_COUNT) return ERRVAL_UNDEFINED;
  *out = p->softRows[slot];
  return 0;
}

u32 cScriptedSystemDatabase::CurrentPartitionCount(u32 unit) {
  // An unknown unit reads as having no partitions.
  return unit < units.size() ? static_cast<u32>(units[unit].partitions.size()) : 0;
}

PARTITION_GROUP cScriptedSystemDatabase::CurrentPartitionGroup(u32 unit) {
  // An unknown unit gives -1 cast to PARTITION_GROUP.
  return unit < units.size() ? units[unit].group : static_cast<PARTITION_GROUP>(-1);
}

PARTITION_TYPE cScriptedSystemDatabase::CurrentPartitionType(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p ? p->type : static_cast<PARTITION_TYPE>(-1);
}

u32 cScriptedSystemDatabase::CurrentPartitionTag(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p ? p->tag : 0;
}

u32 cScriptedSystemDatabase::CurrentAlgorithmTag(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p ? p->algorithmTag : 0;
}

u32 cScriptedSystemDatabase::CurrentAlgorithmParameterCount(u32 unit, u32 partition,
                                                            PARAMETER_TYPE type) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  if (p == nullptr) return 0;
  // Voice parameters are a scripted count, while standard parameters are counted by the names in
  // standardParameters.
  return type == PARAMETER_TYPE_VOICE ? p->voiceParameters
                                      : static_cast<u32>(p->standardParameters.size());
}

u32 cScriptedSystemDatabase::CurrentAlgorithmParameterCount(u32 unit, u32 partition) {
  // The total adds both types: three standard names and two voice parameters give 5.
  return CurrentAlgorithmParameterCount(unit, partition, PARAMETER_TYPE_STANDARD) +
         CurrentAlgorithmParameterCount(unit, partition, PARAMETER_TYPE_VOICE);
}

u32 cScriptedSystemDatabase::CurrentInputParameterCount(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p == nullptr ? 0 : p->inputParameters;
}

u32 cScriptedSystemDatabase::CurrentOutputParameterCount(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p == nullptr ? 0 : p->outputParameters;
}

ERRVAL cScriptedSystemDatabase::ConvertAlgorithmParameterID(u32 unit, u32 partition,
                                                            PARAMETER_TYPE type, u32 number,
                                                            u32* index) {
  *index = 65535;
  // *index already holds 65535 when this check fails, so a refused call still leaves it set. A
  // number at or past the count of its type gives ERRVAL_NOT_FOUND.
  if (number >= CurrentAlgorithmParameterCount(unit, partition, type)) return ERRVAL_NOT_FOUND;
  *index = type == PARAMETER_TYPE_VOICE
               ? CurrentAlgorithmParameterCount(unit, partition, PARAMETER_TYPE_STANDARD) + number
               : number;
  return 0;
}

ERRVAL cScriptedSystemDatabase::CurrentAlgorithmName(u32 unit, u32 partition, char* text,
                                                     u32 size) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  // The buffer goes to CopyTerminated either way, with an empty text when the partition is
  // missing; only the returned code tells the two cases apart.
  CopyTerminated(text, size, p ? p->algorithmName.c_str() : "");
  return p ? ERRVAL_OK : ERRVAL_NOT_FOUND;
}

const char* cScriptedSystemDatabase::CurrentAlgorithmParameterName(u32 unit, u32 partition,
                                                                   u32 index) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  // The index counts standard parameters only, so a voice index or one out of range gives an empty
  // string. The pointer refers to the partition's own string and lasts only while that string and
  // its vector stay unchanged.
  return p && index < p->standardParameters.size() ? p->standardParameters[index].c_str() : "";
}

s32 cScriptedSystemDatabase::CurrentAlgorithmID(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p ? p->algorithmId : -1;
}

u32 cScriptedSystemDatabase::CurrentAlgorithmVersion(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p ? p->algorithmVersion : 0;
}

bool cScriptedSystemDatabase::CurrentPartitionCompareMode(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  // Flag getters such as this one read false for a missing partition.
  return p && p->compareMode;
}

bool cScriptedSystemDatabase::GetPartitionMute(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p && p->mute;
}

bool cScriptedSystemDatabase::GetGlobalMix(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p && p->globalMix;
}

bool cScriptedSystemDatabase::GetGlobalIO(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p && p->globalIO;
}

s32 cScriptedSystemDatabase::CurrentBank(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  // Bank, and likewise preset and algorithm id, read -1 for a missing partition.
  return p ? p->bank : -1;
}

bool cScriptedSystemDatabase::CompareEnabled(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  // Reads false for a missing partition, even though a scripted partition starts with compare
  // enabled.
  return p && p->compareEnabled;
}

s32 cScriptedSystemDatabase::CurrentPreset(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p ? p->preset : -1;
}

ERRVAL cScriptedSystemDatabase::GetAutomationUndoStatus(u32 unit, u32 partition,
                                                        UNDO_STATUS* out) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  // The automation getters give ERRVAL_UNDEFINED for a missing partition and leave *out unwritten.
  if (p == nullptr) return ERRVAL_UNDEFINED;
  *out = p->undoStatus;
  return 0;
}

ERRVAL cScriptedSystemDatabase::GetAutomationPartitionState(u32 unit, u32 partition,
                                                            PARTITION_AUTOMATION_STATE* out) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  if (p == nullptr) return ERRVAL_UNDEFINED;
  *out = p->automationState;
  return 0;
}

ERRVAL cScriptedSystemDatabase::GetCurrentSessionName(char* text, u32 size) {
  // Session name and notes always come back empty; no scripted field feeds them.
  CopyText(text, size, "");
  return 0;
}

ERRVAL cScriptedSystemDatabase::GetCurrentSessionNotes(char* text, u32 size) {
  CopyText(text, size, "");
  return 0;
}

// Returns the scripted drop-in and drop-out times; both pointers must be non-null.
ERRVAL cScriptedSystemDatabase::GetAutomationDropInTimes(TIMECODE_STATUS* in,
                                                         TIMECODE_STATUS* out) {
  *in = dropIn;
  *out = dropOut;
  return 0;
}

ERRVAL cScriptedSystemDatabase::GetAutomationDropInEnable(bool* enabled) {
  *enabled = dropInEnable;
  return 0;
}

bool cScriptedSystemDatabase::GetAutomationPartitionSnapEnable(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p && p->snapEnable;
}

u32 cScriptedSystemDatabase::GetAutomationPartitionEventCount(u32 unit, u32 partition) {
  const SCRIPTED_PARTITION* p = Partition(unit, partition);
  return p ? p->eventCount : 0;
}

s32 cScriptedSystemDatabase::AlgorithmID(u32 index, PARTITION_TYPE* type, const char** name) {
  // An index out of range gives -1 and writes neither out pointer; the name points into
  // algorithms, so it lasts only while that table stays unchanged.
  if (index >= algorithms.size()) return -1;
  if (type != nullptr) *type = algorithms[index].type;
  if (name != nullptr) *name = algorithms[index].name.c_str();
  return algorithms[index].id;
}

ERRVAL cScriptedSystemDatabase::InputCardName(u32, u32 index, char* text, u32 size) {
  // The unit is ignored, as every unit shares inputCards. A missing index clears the buffer
  // through NotFound; otherwise snprintf copies the name, cut to size.
  if (index >= inputCards.size()) return NotFound(text, size);
  std::snprintf(text, size, "%s", inputCards[index].c_str());
  return 0;
}

ERRVAL cScriptedSystemDatabase::CurrentUnitInputs(u32 unit, UNIT_INPUT_REQUEST* request) {
  // Inputs are answered only for a unit the script marks readable; otherwise the result is
  // ERRVAL_UNDEFINED and *request is left as it was.
  if (unit >= units.size() || !units[unit].inputsReadable) return ERRVAL_UNDEFINED;
  *request = units[unit].inputs;
  return 0;
}
