#pragma once
// A system database whose contents a test writes: units with their partitions, groups,
// mutes, compare, algorithm and parameter names, soft rows, bank data and the timecode
// automation fields. Every getter reads the script; what the script leaves out reads as
// the core's invalid value.
#include "DRAV/interface/PresetRecords.h"
#include "DRAV/interface/SoftRowSlot.h"
#include "DRAV/interface/UnitRequests.h"
#include "DRAV/interface/iDRAVsystemDatabase.h"
#include "platform/enums/Errval.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class cCommand;

struct SCRIPTED_PARTITION {
  PARTITION_TYPE type = PARTITION_TYPE_STEREO;
  u32 tag = 1;
  u32 algorithmTag = 1;
  s32 algorithmId = -1;
  std::string algorithmName;
  u32 algorithmVersion = 0;
  std::vector<std::string> standardParameters;  // names, by number
  u32 voiceParameters = 0;
  u32 inputParameters = 0;   // input shell parameters, three a channel
  u32 outputParameters = 0;
  s32 bank = -1;
  s32 preset = -1;
  bool mute = false;
  bool compareMode = false;
  bool compareEnabled = true;
  bool globalMix = false;
  bool globalIO = false;
  PARTITION_AUTOMATION_STATE automationState = PARTITION_NOT_AUTOMATED;
  UNDO_STATUS undoStatus = UNDO_NONE;
  bool snapEnable = false;
  u32 eventCount = 0;  // automation events of the machine
  std::array<SOFT_ROW_SLOT, SOFT_ROW_SLOT_COUNT> softRows{};
};

struct SCRIPTED_UNIT {
  PARTITION_GROUP group = 0;
  UNIT_INPUT_REQUEST inputs{};
  bool inputsReadable = false;
  std::vector<SCRIPTED_PARTITION> partitions;
};

struct SCRIPTED_ALGORITHM {
  s32 id = -1;
  std::string name;
  PARTITION_TYPE type = PARTITION_TYPE_STEREO;
  bool willRun = true;
};

struct SCRIPTED_GROUP {
  PARTITION_GROUP id = 0;
  u32 machineCount = 0;
  std::string name;
  std::vector<std::string> machineNames;  // 33-byte names in the information block
  u8 firstMask = 0;
  u8 secondMask = 0;
  bool available = true;
  std::vector<u8> machineMasks{};  // the unit inputs each machine takes
};

class cScriptedSystemDatabase : public iDRAVsystemDatabase {
 public:
  std::vector<SCRIPTED_UNIT> units;
  std::vector<SCRIPTED_GROUP> groups;        // normal speed
  std::vector<SCRIPTED_GROUP> doubleGroups;  // double speed
  // Both speeds' groups as the core lists them: ids, names, machine names and masks.
  void LoadCoreGroups();
  std::vector<SCRIPTED_ALGORITHM> algorithms;  // the algorithm table, by index
  bool doubleSpeed = false;
  bool systemMute = false;
  WORD_CLOCK_SOURCE wordclockSource = WORD_CLOCK_INTERNAL_48K;
  SAMPLE_RATE sampleRate = 48000;
  bool locked = true;
  bool timecodeAutomation = false;
  AUTOMATION_MASTER_STATE masterState = AUTOMATION_MASTER_STATE{};
  TIMECODE_STATUS dropIn = 0, dropOut = 0;
  bool dropInEnable = false;
  TIMECODE_STATUS sessionOffset = 0;
  TIMECODE_RATE sessionRate = TIMECODE_RATE{};
  s32 flywheel = 0;
  bool sessionDirty = false;
  // The floppy job the core keeps for a client: floppyJob when its owner is the one asked.
  FLOPPY_JOB_RECORD floppyJob;
  // Input cards (the same for every unit): short and long names.
  std::vector<std::string> inputCards;
  std::vector<std::string> inputCardLongNames;
  s32 currentSessionBank = -1;
  s32 currentSession = -1;
  // Bank data by bank number, answered to bank queries by AnswerBankQuery.
  std::map<u32, BankDataStructure> banks;

  // A unit of `count` stereo machines in group 0, whose tags count from 1.
  void AddUnit(u32 count);
  SCRIPTED_PARTITION* Partition(u32 unit, u32 partition);
  // Fills a bank query from `banks` and answers 0, or 5 for a bank the script lacks; false
  // for another command.
  bool AnswerBankQuery(cCommand* command, ERRVAL* result);
  // A text the script does not hold: empty, and not found.
  static ERRVAL NotFound(char* text, u32 size) {
    if (text && size) text[0] = '\0';
    return ERRVAL_NOT_FOUND;
  }

  u32 UnitCount() override { return static_cast<u32>(units.size()); }
  u32 VersionMajor() override { return 2; }
  u32 VersionMinor() override { return 5; }
  u32 VersionBuild() override { return 17; }
  char BootPartition() override { return 'D'; }
  const char* VersionDate() override { return "Dec 14 2026"; }
  const char* VersionTime() override { return "12:00:00"; }
  char VersionType() override { return 'B'; }
  IO_CARD_IDENTIFIER DirectCardID() override { return IO_CARD_NONE; }
  const char* DirectCardName() override { return ""; }
  u32 InputCardCount(u32) override { return static_cast<u32>(inputCards.size()); }
  u32 InputCardCount() override { return 0; }
  u32 OutputCardCount() override { return 0; }
  ERRVAL InputCardName(u32 unit, u32 index, char* text, u32 size) override;
  ERRVAL InputCardName(u32, char* text, u32 size) override { return NotFound(text, size); }
  IO_CARD_IDENTIFIER InputCardID(u32, u32) override { return IO_CARD_NONE; }
  IO_CARD_IDENTIFIER InputCardID(u32) override { return IO_CARD_NONE; }
  u32 AlgorithmCount() override { return static_cast<u32>(algorithms.size()); }
  s32 AlgorithmID(u32 index, PARTITION_TYPE* type, const char** name) override;
  bool CurrentDoubleSpeed() override { return doubleSpeed; }
  WORD_CLOCK_SOURCE CurrentWordclockSource() override { return wordclockSource; }
  SAMPLE_RATE CurrentSampleRate() override { return sampleRate; }
  bool CurrentLockStatus() override { return locked; }
  bool CurrentJitterStatus() override { return false; }
  u8 CurrentAESValid(u32) override { return 0; }
  ERRVAL PartitionGroupInfo(bool doubleSpeed, u32 index, PARTITION_GROUP* id, u32* machineCount,
                            char* name, u32 nameSize, char* description, u32 descriptionSize,
                            PartitionGroupInformation* information, u8* firstMask,
                            u8* secondMask, bool* available) override;
  ERRVAL PartitionGroupMachineMask(bool doubleSpeed, u32 index, u32 machine, u8* mask) override;
  ERRVAL GetSoftRowData(u32 unit, u32 partition, u32 slot, SOFT_ROW_SLOT* out) override;
  const char* InputCardLongName(u32, u32 index) override {
    return index < inputCardLongNames.size() ? inputCardLongNames[index].c_str() : nullptr;
  }
  const char* OutputCardName(u32) override { return ""; }
  const char* OutputCardLongName(u32) override { return ""; }
  u32 CurrentPartitionCount(u32 unit) override;
  PARTITION_GROUP CurrentPartitionGroup(u32 unit) override;
  PARTITION_TYPE CurrentPartitionType(u32 unit, u32 partition) override;
  u32 CurrentPartitionTag(u32 unit, u32 partition) override;
  u32 CurrentAlgorithmTag(u32 unit, u32 partition) override;
  u32 CurrentUnitInput(u32) override { return 0; }
  ERRVAL CurrentUnitInputs(u32 unit, UNIT_INPUT_REQUEST* request) override;
  ERRVAL CurrentUnitOutputs(u32, UNIT_OUTPUT_REQUEST*) override { return ERRVAL_UNDEFINED; }
  u32 CurrentAlgorithmParameterCount(u32 unit, u32 partition, PARAMETER_TYPE type) override;
  u32 CurrentAlgorithmParameterCount(u32 unit, u32 partition) override;
  ERRVAL ConvertAlgorithmParameterID(u32 unit, u32 partition, PARAMETER_TYPE type, u32 number,
                                     u32* index) override;
  ERRVAL CurrentAlgorithmName(u32 unit, u32 partition, char* text, u32 size) override;
  const char* CurrentAlgorithmParameterName(u32 unit, u32 partition, u32 index) override;
  s32 CurrentAlgorithmID(u32 unit, u32 partition) override;
  u32 CurrentAlgorithmVersion(u32 unit, u32 partition) override;
  ERRVAL CurrentInputParameterName(u32, u32, u32, char* text, u32 size) override {
    return NotFound(text, size);
  }
  ERRVAL CurrentOutputParameterName(u32, u32, u32, char* text, u32 size) override {
    return NotFound(text, size);
  }
  u32 GetInputParameterID(u32, u32, u32 index) override { return index; }
  u32 GetOutputParameterID(u32, u32, u32 index) override { return index; }
  bool CurrentPartitionCompareMode(u32 unit, u32 partition) override;
  bool GetPartitionMute(u32 unit, u32 partition) override;
  bool GetSystemMute() override { return systemMute; }
  bool GetGlobalMix(u32 unit, u32 partition) override;
  bool GetGlobalIO(u32 unit, u32 partition) override;
  s32 CurrentBank(u32 unit, u32 partition) override;
  bool CompareEnabled(u32 unit, u32 partition) override;
  s32 CurrentPreset(u32 unit, u32 partition) override;
  u32 CurrentInputParameterCount(u32 unit, u32 partition) override;
  u32 CurrentOutputParameterCount(u32 unit, u32 partition) override;
  // As the core's table: an algorithm runs only in machines of its own type.
  bool AlgorithmWillRun(u32 index, PARTITION_TYPE type) override {
    return index < algorithms.size() && algorithms[index].willRun && algorithms[index].type == type;
  }
  bool TimecodeAutomationEnabled() override { return timecodeAutomation; }
  ERRVAL GetAutomationUndoStatus(u32 unit, u32 partition, UNDO_STATUS* out) override;
  s32 GetAutomationFlywheelCompensation() override { return flywheel; }
  bool GetAutomationSafeMode() override { return false; }
  TIMECODE_STATUS GetSessionOffset() override { return sessionOffset; }
  TIMECODE_RATE GetSessionRate() override { return sessionRate; }
  AUTOMATION_MASTER_STATE GetMasterState() override { return masterState; }
  ERRVAL GetAutomationPartitionState(u32 unit, u32 partition,
                                     PARTITION_AUTOMATION_STATE* out) override;
  s32 CurrentSessionBank() override { return currentSessionBank; }
  s32 CurrentSession() override { return currentSession; }
  ERRVAL GetCurrentSessionName(char* text, u32 size) override;
  ERRVAL GetCurrentSessionNotes(char* text, u32 size) override;
  ERRVAL GetAutomationDropInTimes(TIMECODE_STATUS* in, TIMECODE_STATUS* out) override;
  ERRVAL GetAutomationDropInEnable(bool* enabled) override;
  u32 GetAutomationPartitionEventCount(u32 unit, u32 partition) override;
  bool CurrentSessionDirty() override { return sessionDirty; }
  bool GetAutomationPartitionSnapEnable(u32 unit, u32 partition) override;
  bool GetFloppyJob(u32 owner, FLOPPY_JOB_RECORD* out) override {
    if (owner == 0 || floppyJob.owner != owner || out == nullptr) return false;
    *out = floppyJob;
    return true;
  }
};
