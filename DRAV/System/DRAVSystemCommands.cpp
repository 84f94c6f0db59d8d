// System commands (target 0), run on the command thread.
#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/UnitRecord.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/SystemCommands.h"
#include "platform/enums/Errval.h"

namespace {
// Automation master states in which bank and program edits are refused.
constexpr u32 kMasterStateWrite = 2;
constexpr u32 kMasterStateDropIn = 3;
}  // namespace

// Only copy, delete and clear check this and return ERRVAL_AUTOMATION_WRITING; naming and
// commenting a bank are allowed while recording.
bool cDRAV::mRefusedWhileRecording() const {
  const u32 state = mAutomation.GetMasterState();
  return state == kMasterStateWrite || state == kMasterStateDropIn;
}

// The command code picks the concrete command type that each case casts to; an unknown code gives
// ERRVAL_UNKNOWN_COMMAND. Bank edits that succeed notify the user interfaces with automation
// false.
ERRVAL cDRAV::mSystemCommand(cCommand* command) {
  switch (command->code) {
    case CMD_SET_WORDCLOCK_SOURCE:
      return mSetWordclockSource(command);
    case CMD_GET_SAMPLE_RATE:
      static_cast<cGetSampleRateCommand*>(command)->sampleRate = mSampleRate.load();
      return 0;
    case CMD_ALGORITHM_INFO: {
      auto* info = static_cast<cAlgorithmInfoCommand*>(command);
      // On a miss the description is left null and the answer is ERRVAL_NOT_FOUND.
      info->description = mAlgorithms.FindAlgorithm(info->algorithmId);
      return info->description != nullptr ? 0 : ERRVAL_NOT_FOUND;
    }
    case CMD_GET_BANK_DATA: {
      auto* bank = static_cast<cGetBankDataCommand*>(command);
      return mPresets.GetBankData(bank->bank, bank->bankData, bank->partitionType,
                                  bank->registerType);
    }
    case CMD_NAME_BANK: {
      auto* bank = static_cast<cNameBankCommand*>(command);
      const ERRVAL result = mPresets.NameBank(bank->bank, bank->name, bank->registerType);
      if (result == 0) BroadcastBankChange(bank->bank, false);
      return result;
    }
    case CMD_COMMENT_BANK: {
      auto* bank = static_cast<cCommentBankCommand*>(command);
      const ERRVAL result = mPresets.CommentBank(bank->bank, bank->comment, bank->registerType);
      if (result == 0) BroadcastBankChange(bank->bank, false);
      return result;
    }
    case CMD_COPY_BANK: {
      if (mRefusedWhileRecording()) return ERRVAL_AUTOMATION_WRITING;
      auto* copy = static_cast<cCopyBankCommand*>(command);
      const ERRVAL result =
          mPresets.CopyBank(copy->sourceBank, copy->destinationBank, copy->partitionType,
                            copy->sourceRegisterType, copy->destinationRegisterType);
      if (result == 0) BroadcastBankChange(copy->destinationBank, false);
      return result;
    }
    // The job's notices name the client that asked for it.
    case CMD_FORMAT_FLOPPY:
      // The floppy jobs only queue a request with the preset library; their outcome arrives later
      // as notices.
      return mPresets.RequestFloppyFormat(command->originatorTag);
    case CMD_FLUSH_FLOPPY:
      return mPresets.RequestFloppyFlush(command->originatorTag);
    case CMD_LOAD_FLOPPY:
      return mPresets.RequestFloppyLoad(command->originatorTag);
    case CMD_DELETE_PROGRAM: {
      if (mRefusedWhileRecording()) return ERRVAL_AUTOMATION_WRITING;
      auto* program = static_cast<cDeleteProgramCommand*>(command);
      const ERRVAL result = mPresets.DeleteProgram(program->bank, program->program,
                                                   program->registerType, program->flag);
      if (result == 0) BroadcastBankChange(program->bank, false);
      return result;
    }
    case CMD_CLEAR_BANK: {
      if (mRefusedWhileRecording()) return ERRVAL_AUTOMATION_WRITING;
      auto* bank = static_cast<cClearBankCommand*>(command);
      const ERRVAL result = mPresets.ClearBank(bank->bank, bank->registerType);
      if (result == 0) BroadcastBankChange(bank->bank, false);
      return result;
    }
    case CMD_SET_SYSTEM_MUTE:
      return mSetSystemMute(static_cast<cSetSystemMuteCommand*>(command)->mute);
    case CMD_GET_SYSTEM_MUTE:
      // Read without the system-state mutex.
      static_cast<cGetSystemMuteCommand*>(command)->mute = mSystemState.systemMute;
      return 0;
    case CMD_CHECK_PRESET_RUN_STATUS: {
      auto* check = static_cast<cCheckPresetRunStatusCommand*>(command);
      // Only valid == 1 is checked against the algorithms at the card's current speed; any other
      // value is passed through as it is, for example valid 0 gives willRun 0.
      check->willRun = check->preset.valid;
      if (check->preset.valid == 1) {
        check->willRun = mAlgorithms.FindPresetAlgorithm(&check->preset, check->partitionType,
                                                         GetDoublespeed() ? 1 : 0)
                             ? 1
                             : 0;
      }
      return 0;
    }
    case CMD_GET_STORED_INPUTS:
      // The member pointer picks which part of the stored unit record answers the command.
      return mAnswerStoredRequest(static_cast<cGetStoredInputsCommand*>(command), &UNIT_RECORD::inputs);
    case CMD_GET_STORED_OUTPUTS:
      return mAnswerStoredRequest(static_cast<cGetStoredOutputsCommand*>(command), &UNIT_RECORD::outputs);
    default:
      return ERRVAL_UNKNOWN_COMMAND;
  }
}

// At the stored speed, only the word clock changes, and it is stored only if the I/O manager
// accepts the request. A speed change is refused while automation is active; otherwise it updates
// the record and reruns the whole power-up restore at the new speed.
ERRVAL cDRAV::mSetWordclockSource(cCommand* command) {
  auto* clock = static_cast<cSetWordclockSourceCommand*>(command);
  const bool active = mAutomation.IsAutomationActive();
  // Compared with the stored speed, not with the card's GetDoublespeed.
  if (clock->doubleSpeed == mSystemState.doubleSpeed) {
    const ERRVAL result = mIOmanager.RequestWordclockSource(clock->source, clock->doubleSpeed);
    if (result == 0) {
      mSetStoredWordclock(clock->source, clock->doubleSpeed);
      if (active) mSystemDatabase.SetCurrentSessionDirty(true);
    }
    return result;
  }
  if (active) return ERRVAL_AUTOMATION_ACTIVE;
  // The restore runs at the new speed from the record in memory (saved once ready).
  WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
  mSystemState.wordclockSource = clock->source;
  mSystemState.doubleSpeed = clock->doubleSpeed;
  // Before the state is ready the change lives only in memory.
  if (IsSystemStateReady()) mWriteSavedState(mSystemState);
  ReleaseCorvathMutex(mSystemStateMutex);
  // The restore's own result is the answer, not 0 regardless.
  return mPowerupRestore(nullptr, false);
}

// Always answers 0. The units mute first, then the database and the user interfaces are told, and
// the value is saved last (only once the state is ready).
ERRVAL cDRAV::mSetSystemMute(u8 mute) {
  // Every card's mixer mutes (or releases) all its channels for the system mute.
  mRequestMuteOnUnits(MUTE_SYSTEM, mute != 0);
  mSystemDatabase.SetSystemMute(mute != 0);
  BroadcastValue(RESPONSE_SYSTEM_MUTE, mute);
  mSetStoredSystemMute(mute);
  return 0;
}

void cDRAV::BroadcastBankChange(u32 bank, bool automation) {
  cAsynchronousDatabaseResponse response(RESPONSE_BANK_CHANGE);
  // Payload: the bank as a word at offset 0 and the automation flag as a byte at offset 4.
  response.SetWord(0, bank);
  response.SetByte(4, automation ? 1 : 0);
  SendToUIs(&response);
}
