// One operation per request a user interface can make of the control core. Each builds
// its command record, shares it with the core (with copies of every buffer the core reads
// or fills through a pointer) and waits for it; answers are copied back on success.
#include <cstring>

#include "DRAV/interface/Commands.h"
#include "platform/enums/Errval.h"
#include "uisupport/cCoreAccess.h"
#include "uisupport/cDRAVuserInterface.h"
#include "uisupport/cSharedCommand.h"

// For commands that hold no pointers: the shared copy is sent and nothing is copied back.
template <class C>
ERRVAL cDRAVuserInterface::mSend(const C& command) {
  return SendCommand(cSharedCommand::Copy(command));
}

template <class C>
ERRVAL cDRAVuserInterface::mSendText(const C& command, const char* C::*field, const char* text) {
  // The shared copy keeps its own copy of text and the member pointer aims the command's field at
  // it, so the core never reads the caller's string; e.g. NameBank passes &cNameBankCommand::name.
  // As needs template because shared depends on C.
  auto shared = cSharedCommand::Copy(command);
  shared->template As<C>().*field = shared->KeepText(text);
  return SendCommand(shared);
}

// Callers treat tag 0 as no such partition and send nothing.
u32 cDRAVuserInterface::mPartitionTag(DSP_UNIT_ID unit, u32 partition) {
  return CurrentPartitionTag(unit, partition);
}

// ---------------------------------------------------------------- plain operations

ERRVAL cDRAVuserInterface::SetWordclockSource(WORD_CLOCK_SOURCE source, bool doubleSpeed) {
  return mSend(cSetWordclockSourceCommand(source, doubleSpeed));
}

ERRVAL cDRAVuserInterface::GetBankData(u32 bank, BankDataStructure* data, PARTITION_TYPE type,
                                       USER_REGISTER_TYPE registerType) {
  // Built with a null buffer, then pointed at a buffer the shared record keeps, which the core
  // fills; the answer reaches data only when the send succeeds and data is not null.
  auto shared = cSharedCommand::Copy(cGetBankDataCommand(bank, nullptr, type, registerType));
  auto& record = shared->As<cGetBankDataCommand>();
  record.bankData = shared->Keep(data);
  ERRVAL result = SendCommand(shared);
  if (result == 0 && data) *data = *record.bankData;
  return result;
}

ERRVAL cDRAVuserInterface::NameBank(u32 bank, const char* name, USER_REGISTER_TYPE registerType) {
  // The command is built without a name; mSendText points it at a kept copy of name.
  return mSendText(cNameBankCommand(bank, nullptr, registerType), &cNameBankCommand::name, name);
}

ERRVAL cDRAVuserInterface::CommentBank(u32 bank, const char* comment,
                                       USER_REGISTER_TYPE registerType) {
  return mSendText(cCommentBankCommand(bank, nullptr, registerType),
                   &cCommentBankCommand::comment, comment);
}

ERRVAL cDRAVuserInterface::CopyBank(u32 sourceBank, u32 destinationBank, PARTITION_TYPE type,
                                    USER_REGISTER_TYPE sourceType,
                                    USER_REGISTER_TYPE destinationType) {
  return mSend(cCopyBankCommand(sourceBank, destinationBank, type, sourceType, destinationType));
}

ERRVAL cDRAVuserInterface::FormatFloppy() { return mSend(cFormatFloppyCommand()); }
ERRVAL cDRAVuserInterface::FlushFloppy() { return mSend(cFlushFloppyCommand()); }
ERRVAL cDRAVuserInterface::LoadFloppy() { return mSend(cLoadFloppyCommand()); }

ERRVAL cDRAVuserInterface::DeleteProgram(u32 bank, u32 program, USER_REGISTER_TYPE registerType,
                                         bool flag) {
  return mSend(cDeleteProgramCommand(bank, program, registerType, flag));
}

ERRVAL cDRAVuserInterface::ClearBank(u32 bank, USER_REGISTER_TYPE registerType) {
  return mSend(cClearBankCommand(bank, registerType));
}

ERRVAL cDRAVuserInterface::SetSystemMute(bool mute) { return mSend(cSetSystemMuteCommand(mute)); }

ERRVAL cDRAVuserInterface::GetStoredUnitInputs(DSP_UNIT_ID unit, PARTITION_GROUP group,
                                               UNIT_INPUT_REQUEST* request) {
  // Same keep, send and copy-back steps as GetBankData; the current double-speed state is sent
  // with the request.
  auto shared = cSharedCommand::Copy(
      cGetStoredInputsCommand(unit, group, CurrentDoubleSpeed(), nullptr));
  auto& record = shared->As<cGetStoredInputsCommand>();
  record.request = shared->Keep(request);
  ERRVAL result = SendCommand(shared);
  if (result == 0 && request) *request = *record.request;
  return result;
}

ERRVAL cDRAVuserInterface::GetStoredUnitOutputs(DSP_UNIT_ID unit, PARTITION_GROUP group,
                                                UNIT_OUTPUT_REQUEST* request) {
  auto shared = cSharedCommand::Copy(
      cGetStoredOutputsCommand(unit, group, CurrentDoubleSpeed(), nullptr));
  auto& record = shared->As<cGetStoredOutputsCommand>();
  record.request = shared->Keep(request);
  ERRVAL result = SendCommand(shared);
  if (result == 0 && request) *request = *record.request;
  return result;
}

ERRVAL cDRAVuserInterface::PartitionUnit(DSP_UNIT_ID unit, PARTITION_GROUP group) {
  return mSend(cPartitionUnitCommand(unit, group));
}

ERRVAL cDRAVuserInterface::SelectUnitInputs(DSP_UNIT_ID unit, const UNIT_INPUT_REQUEST* request) {
  // A null request is refused because it is dereferenced to build the command.
  if (!request) return ERRVAL_UNDEFINED;
  return mSend(cUnitSelectInputCommand(unit, *request, false));
}

ERRVAL cDRAVuserInterface::SelectUnitOutputs(DSP_UNIT_ID unit,
                                             const UNIT_OUTPUT_REQUEST* request) {
  if (!request) return ERRVAL_UNDEFINED;
  return mSend(cUnitSelectOutputCommand(unit, *request, false));
}

// ---------------------------------------------------------------- automation

ERRVAL cDRAVuserInterface::CreateSession() { return mSend(cAutomationCreateSessionCommand()); }

ERRVAL cDRAVuserInterface::OpenSession(u32 bank, u32 session) {
  return mSend(cAutomationOpenSessionCommand(bank, session));
}

ERRVAL cDRAVuserInterface::SaveSession(u32 bank, u32 session, const char* name,
                                       const char* notes) {
  // Both texts are kept in the shared record, so each pointer the core reads stays valid while the
  // command runs.
  auto shared = cSharedCommand::Copy(cAutomationSaveSessionCommand(bank, session, nullptr, nullptr));
  auto& record = shared->As<cAutomationSaveSessionCommand>();
  record.name = shared->KeepText(name);
  record.notes = shared->KeepText(notes);
  return SendCommand(shared);
}

ERRVAL cDRAVuserInterface::ExitSession() { return mSend(cAutomationExitSessionCommand()); }

ERRVAL cDRAVuserInterface::GetAutomationBankData(u32 bank, SessionBankDataStructure* data) {
  auto shared = cSharedCommand::Copy(cGetAutomationBankDataCommand(bank, nullptr));
  auto& record = shared->As<cGetAutomationBankDataCommand>();
  record.bankData = shared->Keep(data);
  ERRVAL result = SendCommand(shared);
  if (result == 0 && data) *data = *record.bankData;
  return result;
}

ERRVAL cDRAVuserInterface::NameAutomationBank(u32 bank, const char* name) {
  return mSendText(cNameAutomationBankCommand(bank, nullptr),
                   &cNameAutomationBankCommand::name, name);
}

ERRVAL cDRAVuserInterface::CommentAutomationBank(u32 bank, const char* comment) {
  return mSendText(cCommentAutomationBankCommand(bank, nullptr),
                   &cCommentAutomationBankCommand::comment, comment);
}

ERRVAL cDRAVuserInterface::DeleteSession(u32 bank, u32 session) {
  return mSend(cDeleteSessionCommand(bank, session));
}

ERRVAL cDRAVuserInterface::ClearAutomationBank(u32 bank) {
  return mSend(cClearAutomationBankCommand(bank));
}

ERRVAL cDRAVuserInterface::SetCurrentSessionOffset(TIMECODE_STATUS offset) {
  return mSend(cSetSessionOffsetCommand(offset));
}

ERRVAL cDRAVuserInterface::SetCurrentSessionTimecodeRate(TIMECODE_RATE rate) {
  return mSend(cSetSessionRateCommand(rate));
}

ERRVAL cDRAVuserInterface::SetAutomationMasterState(AUTOMATION_MASTER_STATE state) {
  return mSend(cSetAutomationMasterStateCommand(state));
}

ERRVAL cDRAVuserInterface::SetAutomationPartitionState(DSP_UNIT_ID unit, u32 partition,
                                                       PARTITION_AUTOMATION_STATE state) {
  return mSend(cSetAutomationPartitionState(unit, partition, state));
}

ERRVAL cDRAVuserInterface::EstimateAutomationBackupSize(u32 bank, u32 session, u32* bytes,
                                                        u32* disks) {
  // Two answers, each kept and copied back on its own; either pointer may be null.
  auto shared = cSharedCommand::Copy(cAutomationEstimateBackup(bank, session, nullptr, nullptr));
  auto& record = shared->As<cAutomationEstimateBackup>();
  record.bytes = shared->Keep(bytes);
  record.disks = shared->Keep(disks);
  ERRVAL result = SendCommand(shared);
  if (result == 0) {
    if (bytes) *bytes = *record.bytes;
    if (disks) *disks = *record.disks;
  }
  return result;
}

ERRVAL cDRAVuserInterface::BackupSessionToFloppy(u32 bank, u32 session) {
  return mSend(cAutomationRequestBackup(bank, session));
}

ERRVAL cDRAVuserInterface::ContinueBackupToFloppy(bool proceed) {
  return mSend(cAutomationContinueBackup(proceed));
}

ERRVAL cDRAVuserInterface::RestoreSessionFromFloppy(u32 bank, u32 session) {
  return mSend(cAutomationRequestRestore(bank, session));
}

ERRVAL cDRAVuserInterface::ContinueRestoreFromFloppy(bool proceed) {
  return mSend(cAutomationContinueRestore(proceed));
}

ERRVAL cDRAVuserInterface::UndoAutomationPass(DSP_UNIT_ID unit, u32 partition) {
  return mSend(cAutomationUndoPassCommand(unit, partition));
}

ERRVAL cDRAVuserInterface::RedoAutomationPass(DSP_UNIT_ID unit, u32 partition) {
  return mSend(cAutomationRedoPassCommand(unit, partition));
}

ERRVAL cDRAVuserInterface::SetFlywheelCompensation(int frames) {
  return mSend(cAutomationSetFlywheelCompensation(frames));
}

ERRVAL cDRAVuserInterface::DoAutomationSnapshot(DSP_UNIT_ID unit, u32 partition,
                                                AUTOMATION_SNAPSHOT_TYPE type) {
  return mSend(cAutomationSnapshotCommand(unit, partition, type));
}

ERRVAL cDRAVuserInterface::SetWorkingSessionName(const char* name) {
  return mSendText(cAutomationSetWorkingSessionName(nullptr),
                   &cAutomationSetWorkingSessionName::name, name);
}

ERRVAL cDRAVuserInterface::SetWorkingSessionNotes(const char* notes) {
  return mSendText(cAutomationSetWorkingSessionNotes(nullptr),
                   &cAutomationSetWorkingSessionNotes::notes, notes);
}

ERRVAL cDRAVuserInterface::SetAutomationDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out) {
  return mSend(cAutomationSetDropInTimesCommand(in, out));
}

ERRVAL cDRAVuserInterface::SetAutomationDropInEnable(bool enable) {
  return mSend(cAutomationEnableDropInCommand(enable));
}

ERRVAL cDRAVuserInterface::GetAutomationEventData(DSP_UNIT_ID unit, u32 partition, u32 event,
                                                  AutomationEventDataBlock* data) {
  auto shared =
      cSharedCommand::Copy(cGetAutomationEventDataCommand(unit, partition, event, nullptr));
  auto& record = shared->As<cGetAutomationEventDataCommand>();
  record.eventData = shared->Keep(data);
  ERRVAL result = SendCommand(shared);
  if (result == 0 && data) *data = *record.eventData;
  return result;
}

ERRVAL cDRAVuserInterface::ChangeAutomationEventTime(DSP_UNIT_ID unit, u32 partition, u32 event,
                                                     TIMECODE_STATUS time) {
  return mSend(cChangeAutomationEventTimeCommand(unit, partition, event, time));
}

ERRVAL cDRAVuserInterface::DeleteAutomationEvent(DSP_UNIT_ID unit, u32 partition, u32 event) {
  return mSend(cDeleteAutomationEventCommand(unit, partition, event));
}

ERRVAL cDRAVuserInterface::CurrentAutomationEvent(DSP_UNIT_ID unit, u32 partition, u32* event) {
  // The event index the core writes is copied back only on success.
  auto shared = cSharedCommand::Copy(cGetCurrentAutomationEventCommand(unit, partition, nullptr));
  auto& record = shared->As<cGetCurrentAutomationEventCommand>();
  record.eventIndex = shared->Keep(event);
  ERRVAL result = SendCommand(shared);
  if (result == 0 && event) *event = *record.eventIndex;
  return result;
}

ERRVAL cDRAVuserInterface::CorrectTimecode(TIMECODE_STATUS* time) {
  auto shared = cSharedCommand::Copy(cCorrectAutomationTimecodeCommand(nullptr));
  auto& record = shared->As<cCorrectAutomationTimecodeCommand>();
  // time is kept in the shared record, and the core's corrected value replaces *time only on
  // success.
  record.time = shared->Keep(time);
  ERRVAL result = SendCommand(shared);
  if (result == 0 && time) *time = *record.time;
  return result;
}

ERRVAL cDRAVuserInterface::SetAutomationSafeMode(bool safe) {
  return mSend(cSetAutomationSafeModeCommand(safe));
}

// ---------------------------------------------------------------- partition operations

ERRVAL cDRAVuserInterface::LoadProgram(DSP_UNIT_ID unit, u32 partition, u32 bank, u32 program,
                                       USER_REGISTER_TYPE registerType) {
  // Partition operations address the partition by its current tag rather than its index.
  u32 tag = mPartitionTag(unit, partition);
  if (!tag) return ERRVAL_UNDEFINED;
  return mSend(cLoadProgramCommand(unit, tag, bank, program, registerType));
}

ERRVAL cDRAVuserInterface::SaveProgram(DSP_UNIT_ID unit, u32 partition, u32 bank, u32 program,
                                       const char* name, const char* comment,
                                       USER_REGISTER_TYPE registerType, bool flag,
                                       bool emptySlotOnly) {
  u32 tag = mPartitionTag(unit, partition);
  if (!tag) return ERRVAL_UNDEFINED;
  // Only after the tag check: with tag 0 the command is never built or sent.
  auto shared = cSharedCommand::Copy(cSaveProgramCommand(unit, tag, bank, program, nullptr, nullptr,
                                                         registerType, flag, emptySlotOnly));
  auto& record = shared->As<cSaveProgramCommand>();
  record.name = shared->KeepText(name);
  record.comment = shared->KeepText(comment);
  return SendCommand(shared);
}

ERRVAL cDRAVuserInterface::SetCompareMode(DSP_UNIT_ID unit, u32 partition, bool compare) {
  u32 tag = mPartitionTag(unit, partition);
  if (!tag) return ERRVAL_UNDEFINED;
  return mSend(cSetCompareModeCommand(unit, tag, compare));
}

ERRVAL cDRAVuserInterface::LoadRawAlgorithm(DSP_UNIT_ID unit, u32 partition, u32 algorithmId) {
  u32 tag = mPartitionTag(unit, partition);
  if (!tag) return ERRVAL_UNDEFINED;
  return mSend(cLoadRawAlgorithmCommand(unit, tag, algorithmId));
}

ERRVAL cDRAVuserInterface::SetSoftRowSlot(DSP_UNIT_ID unit, u32 partition, u32 slot,
                                          const SOFT_ROW_SLOT* data) {
  // Every refusal here, missing database or partition included, returns ERRVAL_OUT_OF_RANGE.
  if (slot >= SOFT_ROW_SLOT_COUNT || !data) return ERRVAL_OUT_OF_RANGE;
  SOFT_ROW_SLOT converted = *data;  // the caller's record stays as it is
  u32 tag;
  {
    // access lives only in this block, so the database is used while it is held and mSend runs
    // after it ends.
    cCoreAccess access(this);
    iDRAVsystemDatabase* database = access.Database();
    if (!database) return ERRVAL_OUT_OF_RANGE;
    tag = database->CurrentPartitionTag(unit, partition);
    // Shell owners carry a shell-relative index, turned into a parameter ID of the same unit and
    // partition; other owner classes keep theirs unchanged.
    if (converted.ownerClass == TARGET_INPUT_SHELL)
      converted.parameterIndex = database->GetInputParameterID(unit, partition, data->parameterIndex);
    else if (converted.ownerClass == TARGET_OUTPUT_SHELL)
      converted.parameterIndex =
          database->GetOutputParameterID(unit, partition, data->parameterIndex);
  }
  // Checked after the block, so the conversion above also runs when the tag is 0.
  if (!tag) return ERRVAL_OUT_OF_RANGE;
  return mSend(cSetSoftRowSlotCommand(unit, tag, slot, converted));
}

ERRVAL cDRAVuserInterface::SetPartitionMute(DSP_UNIT_ID unit, u32 partition, bool mute) {
  u32 tag = mPartitionTag(unit, partition);
  if (!tag) return ERRVAL_UNDEFINED;
  return mSend(cSetPartitionMuteCommand(unit, tag, mute));
}

ERRVAL cDRAVuserInterface::SetGlobalMix(DSP_UNIT_ID unit, u32 partition, bool globalMix) {
  u32 tag = mPartitionTag(unit, partition);
  if (!tag) return ERRVAL_UNDEFINED;
  return mSend(cSetGlobalMixCommand(unit, tag, globalMix));
}

ERRVAL cDRAVuserInterface::SetGlobalIO(DSP_UNIT_ID unit, u32 partition, bool globalIO) {
  u32 tag = mPartitionTag(unit, partition);
  if (!tag) return ERRVAL_UNDEFINED;
  return mSend(cSetGlobalIOCommand(unit, tag, globalIO));
}

// ---------------------------------------------------------------- parameter operations

// Attach (210) addressed to the running algorithm's owner: -1 without a partition or an
// algorithm.
ERRVAL cDRAVuserInterface::mAttachParameter(COMMAND_TARGET target, DSP_UNIT_ID unit,
                                            u32 partition, u32 parameterIndex,
                                            ParameterAttachmentStructure* record) {
  // Both tags are read in one access of the database, then the command goes out with MATCH_ANY_TAG
  // and object index 0.
  u32 partitionTag;
  u32 algorithmTag;
  {
    cCoreAccess access(this);
    iDRAVsystemDatabase* database = access.Database();
    if (!database) return ERRVAL_UNDEFINED;
    partitionTag = database->CurrentPartitionTag(unit, partition);
    algorithmTag = database->CurrentAlgorithmTag(unit, partition);
  }
  // Either tag being 0 (no partition or no algorithm) refuses.
  if (!partitionTag || !algorithmTag) return ERRVAL_UNDEFINED;
  return mSend(cParameterCommand(CMD_ATTACH_PARAMETER, target, unit, partitionTag, algorithmTag, MATCH_ANY_TAG, 0,
                                 parameterIndex, record));
}

ERRVAL cDRAVuserInterface::AttachAlgorithmParameter(DSP_UNIT_ID unit, u32 partition,
                                                    PARAMETER_TYPE type, u32 number,
                                                    ParameterAttachmentStructure* record) {
  u32 parameterIndex;
  {
    cCoreAccess access(this);
    iDRAVsystemDatabase* database = access.Database();
    if (!database) return ERRVAL_UNDEFINED;
    ERRVAL converted =
        database->ConvertAlgorithmParameterID(unit, partition, type, number, &parameterIndex);
    // A nonzero conversion error is returned as it is, before any attach.
    if (converted) return converted;
  }
  // Calls the overload taking the already converted index, which attaches to TARGET_ALGORITHM.
  return AttachAlgorithmParameter(unit, partition, parameterIndex, record);
}

ERRVAL cDRAVuserInterface::AttachAlgorithmParameter(DSP_UNIT_ID unit, u32 partition,
                                                    u32 parameterIndex,
                                                    ParameterAttachmentStructure* record) {
  return mAttachParameter(TARGET_ALGORITHM, unit, partition, parameterIndex, record);
}

ERRVAL cDRAVuserInterface::mAttachShellParameter(COMMAND_TARGET target, DSP_UNIT_ID unit,
                                                 u32 partition, u32 index,
                                                 ParameterAttachmentStructure* record) {
  u32 parameterIndex;
  {
    cCoreAccess access(this);
    iDRAVsystemDatabase* database = access.Database();
    // A missing database gives ERRVAL_NOT_FOUND here; TARGET_INPUT_SHELL uses the input table and
    // any other target the output one.
    if (!database) return ERRVAL_NOT_FOUND;
    parameterIndex = target == TARGET_INPUT_SHELL
                         ? database->GetInputParameterID(unit, partition, index)
                         : database->GetOutputParameterID(unit, partition, index);
  }
  return mAttachParameter(target, unit, partition, parameterIndex, record);
}

ERRVAL cDRAVuserInterface::AttachIOinputParameter(DSP_UNIT_ID unit, u32 partition, u32 index,
                                                  ParameterAttachmentStructure* record) {
  return mAttachShellParameter(TARGET_INPUT_SHELL, unit, partition, index, record);
}

ERRVAL cDRAVuserInterface::AttachIOoutputParameter(DSP_UNIT_ID unit, u32 partition, u32 index,
                                                   ParameterAttachmentStructure* record) {
  return mAttachShellParameter(TARGET_OUTPUT_SHELL, unit, partition, index, record);
}

ERRVAL cDRAVuserInterface::AttachSoftRowParameter(DSP_UNIT_ID unit, u32 partition, u32 slot,
                                                  ParameterAttachmentStructure* record) {
  // The slot number goes through as the parameter index, with no conversion.
  return mAttachParameter(TARGET_SOFT_ROW, unit, partition, slot, record);
}

namespace {
// A parameter command addressed by the attachment record's own address fields.
cParameterCommand AddressedBy(const ParameterAttachmentStructure& record, COMMAND code,
                              s16 value, u32 driverTag) {
  // Every address field comes from the attachment record, so the command reaches the owner that
  // the attach named.
  return cParameterCommand(code, static_cast<COMMAND_TARGET>(record.ownerClass), record.unit,
                           record.partitionTag, record.algorithmTag, record.objectTag,
                           record.objectIndex, record.parameterIndex, value, driverTag);
}
}  // namespace

ERRVAL cDRAVuserInterface::DetachParameter(ParameterAttachmentStructure* record) {
  if (!record) return ERRVAL_UNDEFINED;
  const ParameterAttachmentStructure& r = *record;
  // Detach hands over the record itself rather than a value and a driver tag.
  return mSend(cParameterCommand(CMD_DETACH_PARAMETER, static_cast<COMMAND_TARGET>(r.ownerClass),
                                 r.unit, r.partitionTag, r.algorithmTag, r.objectTag,
                                 r.objectIndex, r.parameterIndex, record));
}

ERRVAL cDRAVuserInterface::AdjustLinearParameter(ParameterAttachmentStructure* record, s16 value,
                                                 bool asCore) {
  if (!record) return ERRVAL_UNDEFINED;
  // asCore sends under CORE_ORIGINATOR_TAG instead of the attachment's own driver tag.
  u32 driverTag = asCore ? CORE_ORIGINATOR_TAG : record->driverTag;
  return mSend(AddressedBy(*record, CMD_SET_PARAMETER_VALUE, value, driverTag));
}

ERRVAL cDRAVuserInterface::GetParameterDisplay(ParameterAttachmentStructure* record, s16 value,
                                               char* text) {
  if (!record) return ERRVAL_UNDEFINED;
  auto shared = cSharedCommand::Copy(
      AddressedBy(*record, CMD_GET_PARAMETER_DISPLAY, value, record->driverTag));
  ERRVAL result = SendCommand(shared);
  if (result == 0 && text) {
    const char* display = shared->As<cParameterCommand>().displayText;
    // Cut to PARAMETER_DISPLAY_TEXT_SIZE - 1 characters and always terminated, so text needs
    // PARAMETER_DISPLAY_TEXT_SIZE bytes; were the size 16, a 20-character display would come back
    // as 15 characters and a zero.
    size_t length = strnlen(display, PARAMETER_DISPLAY_TEXT_SIZE - 1);
    std::memcpy(text, display, length);
    text[length] = '\0';
  }
  return result;
}

bool cDRAVuserInterface::PresetWillRun(const PresetInfoStructure* preset, PARTITION_TYPE type) {
  if (!preset) return false;
  // A null preset or any send failure reads as will not run; otherwise the core's willRun answer
  // is read from the shared record.
  auto shared = cSharedCommand::Copy(cCheckPresetRunStatusCommand(*preset, type));
  if (SendCommand(shared) != 0) return false;
  return shared->As<cCheckPresetRunStatusCommand>().willRun != 0;
}
