/*
 * Checks that each command record in Commands.h, once built through its constructor, fills the
 * shared cCommand header and its own parameters as the core expects. BuildCases makes one Case per
 * command number. Each Case holds the record behind a shared_ptr to cCommand, the header values
 * expected, the mark expected (read through MarkOf) and an optional lambda that casts back to the
 * concrete record with As and checks its parameters. The first test walks all cases, the second
 * checks the order of the header fields, and the third checks where the parameters of four marked
 * records begin.
 */
#include "DRAV/interface/Commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace {

// Storage of the sender that pointer parameters refer to.
BankDataStructure bankData;
// Like bankData, these objects are only handed to constructors and compared by address afterwards,
// so the checks prove that a record keeps the sender's pointer; their contents are never read.
SessionBankDataStructure sessionBankData;
AutomationEventDataBlock eventData;
UNIT_INPUT_REQUEST storedInputs;
UNIT_OUTPUT_REQUEST storedOutputs;
u32 firstWord;
u32 secondWord;
TIMECODE_STATUS timecode;
// Points at firstWord under another type so cases 210 and 211 have a distinct, non-null address to
// pass and compare; the test only stores and compares it.
ParameterAttachmentStructure* const attachment =
    reinterpret_cast<ParameterAttachmentStructure*>(&firstWord);
// Cases compare name and comment with EXPECT_EQ on the pointer, not the text, so a record that
// copied the text into its own storage would fail.
const char* const name = "Plate";
const char* const comment = "Short and dense";

// The three non-zero entries sit at the first, third and last written positions (index 0 is -5,
// index 2 is 7, index 48 is 1234), so checks on values[0], values[2] and values[48] show that the
// array was copied whole and in order.
const s16 globals[GLOBAL_VALUE_COUNT] = {-5, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                         0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1234};

// Sets only valid and the algorithm id. Case 15 reads both back through the record's own preset
// member, which shows the preset was taken by value.
PresetInfoStructure Preset()
{
    PresetInfoStructure preset{};
    preset.valid = 1;
    preset.info.algorithmId = 0x121;
    return preset;
}

// The single non-zero field is the last slot of the channel array (byte 60 of the 96-byte
// request), so reading 5 back from the record's request shows the whole block was copied.
UNIT_INPUT_REQUEST InputRequest()
{
    UNIT_INPUT_REQUEST request{};
    request.channel[7] = 5;
    return request;
}

// Sets the first entry of the third array (byte 64), complementing InputRequest, which touches the
// middle array.
UNIT_OUTPUT_REQUEST OutputRequest()
{
    UNIT_OUTPUT_REQUEST request{};
    request.cardIdentifier[0] = IO_CARD_AES_2;
    return request;
}

// Expected mark of records that have no mark field: system, unit and parameter records; MarkOf
// returns the same value for them.
constexpr int NO_MARK = -1;

struct Case {
    std::string label;
    // make_shared of the derived type records that type's deleter, so the record is destroyed
    // correctly through this cCommand pointer even though cCommand declares no virtual destructor.
    std::shared_ptr<cCommand> record;
    COMMAND_TARGET target;
    COMMAND code;
    DSP_UNIT_ID unit;
    u32 partitionTag;
    u8 parameterFlag;
    u8 blocked;
    // Expected mark, or NO_MARK; compared with what MarkOf reads.
    int mark;
    // Empty for records without parameters (8, 9, 10, 300, 303); the test then checks the header
    // only.
    std::function<void(const cCommand&)> checkParameters;
};

// An unchecked downcast: each lambda must name the same record type that its case's Make built.
template <typename Record>
const Record& As(const cCommand& command)
{
    return static_cast<const Record&>(command);
}

// Builds the concrete record with the given constructor arguments and returns it already converted
// to the header type that Case stores.
template <typename Record, typename... Args>
std::shared_ptr<cCommand> Make(Args&&... args)
{
    return std::make_shared<Record>(std::forward<Args>(args)...);
}

// Brace entries follow Case's field order: label, record, target, code, unit, partition tag,
// parameter flag, blocked, mark, parameter check.
std::vector<Case> BuildCases()
{
    // Used in the unit column of every record expected to address no unit.
    const u32 none = DSP_UNIT_NONE;
    return {
        // System commands.
        {"0", Make<cSetWordclockSourceCommand>(WORD_CLOCK_AES_CARD_1, true), TARGET_SYSTEM,
         CMD_SET_WORDCLOCK_SOURCE, 0, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             // This case expects unit 0 in the header, while the other system records without a
             // unit argument expect none.
             EXPECT_EQ(WORD_CLOCK_AES_CARD_1, As<cSetWordclockSourceCommand>(c).source);
             // The bool argument true is stored and read back as the integer 1; the other flag
             // fields in this file are checked the same way.
             EXPECT_EQ(1, As<cSetWordclockSourceCommand>(c).doubleSpeed);
         }},
        {"1", Make<cGetSampleRateCommand>(), TARGET_SYSTEM, CMD_GET_SAMPLE_RATE, none, 0, 0, 0,
         NO_MARK, [](const cCommand& c) { EXPECT_EQ(0u, As<cGetSampleRateCommand>(c).sampleRate); }},
        {"2", Make<cAlgorithmInfoCommand>(0x121u), TARGET_SYSTEM, CMD_ALGORITHM_INFO, none, 0, 0,
         0, NO_MARK,
         [](const cCommand& c) {
             EXPECT_EQ(0x121u, As<cAlgorithmInfoCommand>(c).algorithmId);
             // Answer fields of query records start empty until the core fills them: sampleRate 0
             // here, description null, mute 0 in case 14, willRun 0 in case 15 and an empty
             // displayText in case 213.
             EXPECT_EQ(nullptr, As<cAlgorithmInfoCommand>(c).description);
         }},
        {"4", Make<cGetBankDataCommand>(2048u, &bankData, PARTITION_TYPE_FIVE_CHANNEL, REGISTER_USER),
         TARGET_SYSTEM, CMD_GET_BANK_DATA, none, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             const auto& r = As<cGetBankDataCommand>(c);
             EXPECT_EQ(2048u, r.bank);
             EXPECT_EQ(&bankData, r.bankData);
             EXPECT_EQ(PARTITION_TYPE_FIVE_CHANNEL, r.partitionType);
             EXPECT_EQ(REGISTER_USER, r.registerType);
         }},
        {"5", Make<cNameBankCommand>(2049u, name, REGISTER_SESSION), TARGET_SYSTEM, CMD_NAME_BANK,
         none, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             const auto& r = As<cNameBankCommand>(c);
             EXPECT_EQ(2049u, r.bank);
             EXPECT_EQ(name, r.name);
             EXPECT_EQ(REGISTER_SESSION, r.registerType);
         }},
        {"6", Make<cCommentBankCommand>(2050u, comment, REGISTER_USER), TARGET_SYSTEM,
         CMD_COMMENT_BANK, none, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             const auto& r = As<cCommentBankCommand>(c);
             EXPECT_EQ(2050u, r.bank);
             EXPECT_EQ(comment, r.comment);
             EXPECT_EQ(REGISTER_USER, r.registerType);
         }},
        {"7", Make<cCopyBankCommand>(3u, 2051u, PARTITION_TYPE_EIGHT_CHANNEL, REGISTER_CURRENT_SET, REGISTER_SESSION),
         TARGET_SYSTEM, CMD_COPY_BANK, none, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             const auto& r = As<cCopyBankCommand>(c);
             EXPECT_EQ(3u, r.sourceBank);
             EXPECT_EQ(2051u, r.destinationBank);
             EXPECT_EQ(PARTITION_TYPE_EIGHT_CHANNEL, r.partitionType);
             EXPECT_EQ(REGISTER_CURRENT_SET, r.sourceRegisterType);
             EXPECT_EQ(REGISTER_SESSION, r.destinationRegisterType);
         }},
        {"8", Make<cFormatFloppyCommand>(), TARGET_SYSTEM, CMD_FORMAT_FLOPPY, none, 0, 0, 0, NO_MARK, {}},
        {"9", Make<cFlushFloppyCommand>(), TARGET_SYSTEM, CMD_FLUSH_FLOPPY, none, 0, 0, 0, NO_MARK, {}},
        {"10", Make<cLoadFloppyCommand>(), TARGET_SYSTEM, CMD_LOAD_FLOPPY, none, 0, 0, 0, NO_MARK, {}},
        {"11", Make<cDeleteProgramCommand>(2052u, 9u, REGISTER_USER, true), TARGET_SYSTEM,
         CMD_DELETE_PROGRAM, none, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             const auto& r = As<cDeleteProgramCommand>(c);
             EXPECT_EQ(2052u, r.bank);
             EXPECT_EQ(9u, r.program);
             EXPECT_EQ(1, r.flag);
             EXPECT_EQ(REGISTER_USER, r.registerType);
             // The constructor takes registerType before the flag, yet the record must place flag
             // at the lower address; this ordering check is what catches a reordered member list.
             EXPECT_LT(static_cast<const void*>(&r.flag), static_cast<const void*>(&r.registerType));
         }},
        {"12", Make<cClearBankCommand>(8192u, REGISTER_CURRENT_SET), TARGET_SYSTEM, CMD_CLEAR_BANK,
         none, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             EXPECT_EQ(8192u, As<cClearBankCommand>(c).bank);
             EXPECT_EQ(REGISTER_CURRENT_SET, As<cClearBankCommand>(c).registerType);
         }},
        {"13", Make<cSetSystemMuteCommand>(true), TARGET_SYSTEM, CMD_SET_SYSTEM_MUTE, none, 0, 0, 0,
         NO_MARK, [](const cCommand& c) { EXPECT_EQ(1, As<cSetSystemMuteCommand>(c).mute); }},
        {"14", Make<cGetSystemMuteCommand>(), TARGET_SYSTEM, CMD_GET_SYSTEM_MUTE, none, 0, 0, 0,
         NO_MARK, [](const cCommand& c) { EXPECT_EQ(0, As<cGetSystemMuteCommand>(c).mute); }},
        {"15", Make<cCheckPresetRunStatusCommand>(Preset(), PARTITION_TYPE_FOUR_CHANNEL),
         TARGET_SYSTEM, CMD_CHECK_PRESET_RUN_STATUS, none, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             const auto& r = As<cCheckPresetRunStatusCommand>(c);
             EXPECT_EQ(1, r.preset.valid);
             EXPECT_EQ(0x121u, r.preset.info.algorithmId);
             EXPECT_EQ(PARTITION_TYPE_FOUR_CHANNEL, r.partitionType);
             EXPECT_EQ(0, r.willRun);
         }},
        {"16", Make<cGetStoredInputsCommand>(2u, 72u, true, &storedInputs), TARGET_SYSTEM,
         CMD_GET_STORED_INPUTS, 2, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             // The first constructor argument becomes the header's unit (2 here, 1 in case 17),
             // while group and doubleSpeed stay in the record and request keeps the caller's
             // pointer.
             const auto& r = As<cGetStoredInputsCommand>(c);
             EXPECT_EQ(&storedInputs, r.request);
             EXPECT_EQ(72u, r.group);
             EXPECT_EQ(1, r.doubleSpeed);
         }},
        {"17", Make<cGetStoredOutputsCommand>(1u, 4u, false, &storedOutputs), TARGET_SYSTEM,
         CMD_GET_STORED_OUTPUTS, 1, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             const auto& r = As<cGetStoredOutputsCommand>(c);
             EXPECT_EQ(&storedOutputs, r.request);
             EXPECT_EQ(4u, r.group);
             EXPECT_EQ(0, r.doubleSpeed);
         }},
        // Unit commands.
        {"100", Make<cPartitionUnitCommand>(1u, 33u), TARGET_UNIT, CMD_PARTITION_UNIT, 1, 0, 0, 1,
         NO_MARK, [](const cCommand& c) { EXPECT_EQ(33u, As<cPartitionUnitCommand>(c).group); }},
        {"101", Make<cUnitSelectInputCommand>(2u, InputRequest(), false), TARGET_UNIT,
         CMD_UNIT_SELECT_INPUT, 2, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             // The request is held by value, so channel[7] reads 5 from the record's own copy;
             // false arrives as flag 0.
             EXPECT_EQ(5u, As<cUnitSelectInputCommand>(c).request.channel[7]);
             EXPECT_EQ(0, As<cUnitSelectInputCommand>(c).flag);
         }},
        {"102", Make<cUnitSelectOutputCommand>(0u, OutputRequest(), true), TARGET_UNIT,
         CMD_UNIT_SELECT_OUTPUT, 0, 0, 0, 0, NO_MARK,
         [](const cCommand& c) {
             EXPECT_EQ(u32{IO_CARD_AES_2}, As<cUnitSelectOutputCommand>(c).request.cardIdentifier[0]);
             EXPECT_EQ(1, As<cUnitSelectOutputCommand>(c).flag);
         }},
        // Partition commands.
        {"200", Make<cLoadProgramCommand>(1u, 40u, 5u, 3u, REGISTER_USER), TARGET_PARTITION,
         CMD_LOAD_PROGRAM, 1, 40, 0, 0, 1,
         [](const cCommand& c) {
             // Partition records take the unit and the partition tag as their first two arguments,
             // and each expects mark 1. Across all cases, blockedWhileAutomated is expected to be
             // 1 only for 100 and for 207 to 209.
             const auto& r = As<cLoadProgramCommand>(c);
             EXPECT_EQ(5u, r.bank);
             EXPECT_EQ(3u, r.program);
             EXPECT_EQ(REGISTER_USER, r.registerType);
             // fromBackup 0 and recall 1 are not constructor arguments; this constructor sets them
             // itself.
             EXPECT_EQ(0, r.fromBackup);
             EXPECT_EQ(1, r.recall);
         }},
        {"201", Make<cSaveProgramCommand>(0u, 41u, 2053u, 4u, name, comment, REGISTER_SESSION, true),
         TARGET_PARTITION, CMD_SAVE_PROGRAM, 0, 41, 0, 0, 1,
         [](const cCommand& c) {
             const auto& r = As<cSaveProgramCommand>(c);
             EXPECT_EQ(2053u, r.bank);
             EXPECT_EQ(4u, r.program);
             EXPECT_EQ(REGISTER_SESSION, r.registerType);
             EXPECT_EQ(name, r.name);
             EXPECT_EQ(comment, r.comment);
             // true as the last argument arrives as flag 1, after name and comment kept as
             // pointers.
             EXPECT_EQ(1, r.flag);
         }},
        {"202", Make<cSetCompareModeCommand>(2u, 42u, true), TARGET_PARTITION, CMD_SET_COMPARE_MODE,
         2, 42, 0, 0, 1, [](const cCommand& c) { EXPECT_EQ(1, As<cSetCompareModeCommand>(c).compareOn); }},
        {"203", Make<cLoadRawAlgorithmCommand>(0u, 43u, 0x105u), TARGET_PARTITION,
         CMD_LOAD_RAW_ALGORITHM, 0, 43, 0, 0, 1,
         [](const cCommand& c) { EXPECT_EQ(0x105u, As<cLoadRawAlgorithmCommand>(c).algorithmId); }},
        {"204", Make<cSetSoftRowSlotCommand>(1u, 44u, 9u, SOFT_ROW_SLOT{TARGET_INPUT_SHELL, 0, 7}),
         TARGET_PARTITION, CMD_SET_SOFT_ROW_SLOT, 1, 44, 0, 0, 1,
         [](const cCommand& c) {
             const auto& r = As<cSetSoftRowSlotCommand>(c);
             EXPECT_EQ(9u, r.slot);
             // The brace list fills ownerClass, ownerWord and parameterIndex in that order.
             // ownerClass is compared as u32, so the enum is widened with u32{} to match it.
             EXPECT_EQ(u32{TARGET_INPUT_SHELL}, r.slotData.ownerClass);
             EXPECT_EQ(0u, r.slotData.ownerWord);
             EXPECT_EQ(7u, r.slotData.parameterIndex);
         }},
        {"205", Make<cSetPartitionMuteCommand>(1u, 45u, true), TARGET_PARTITION,
         CMD_SET_PARTITION_MUTE, 1, 45, 0, 0, 1,
         [](const cCommand& c) {
             // One bool argument sets both muteChange and mute, so both read 1.
             EXPECT_EQ(1, As<cSetPartitionMuteCommand>(c).muteChange);
             EXPECT_EQ(1, As<cSetPartitionMuteCommand>(c).mute);
         }},
        {"206", Make<cSetGlobalValuesCommand>(2u, 46u, globals), TARGET_PARTITION,
         CMD_SET_GLOBAL_VALUES, 2, 46, 0, 0, 1,
         [](const cCommand& c) {
             // Index 0 and the last written index 48 bracket the copied range of the globals
             // array.
             EXPECT_EQ(-5, As<cSetGlobalValuesCommand>(c).values[0]);
             EXPECT_EQ(1234, As<cSetGlobalValuesCommand>(c).values[48]);
         }},
        {"207", Make<cSetGlobalMixCommand>(0u, 47u, true), TARGET_PARTITION, CMD_SET_GLOBAL_MIX,
         0, 47, 0, 1, 1, [](const cCommand& c) { EXPECT_EQ(1, As<cSetGlobalMixCommand>(c).globalMix); }},
        {"208", Make<cSetGlobalIOCommand>(0u, 48u, false), TARGET_PARTITION, CMD_SET_GLOBAL_IO, 0,
         48, 0, 1, 1, [](const cCommand& c) { EXPECT_EQ(0, As<cSetGlobalIOCommand>(c).globalIO); }},
        {"209 I/O on, mix off", Make<cSetAllGlobalsCommand>(1u, 49u, true, false, globals),
         TARGET_PARTITION, CMD_SET_ALL_GLOBALS, 1, 49, 0, 1, 1,
         [](const cCommand& c) {
             // Argument order is I/O first, then mix, as the label says: true for globalIO and
             // false for globalMix read back as 1 and 0.
             const auto& r = As<cSetAllGlobalsCommand>(c);
             EXPECT_EQ(1, r.globalIO);
             EXPECT_EQ(0, r.globalMix);
             EXPECT_EQ(7, r.values[2]);
             EXPECT_EQ(1234, r.values[48]);
         }},
        // Parameter commands.
        {"210", Make<cParameterCommand>(CMD_ATTACH_PARAMETER, TARGET_ALGORITHM, 2u, 50u, 77u, 1u, 0u, 12u, attachment),
         TARGET_ALGORITHM, CMD_ATTACH_PARAMETER, 2, 50, 1, 0, NO_MARK,
         [](const cCommand& c) {
             // The attach constructor takes code, target, unit, partition tag, owner tag, object
             // tag, object index, parameter index and the attachment, and never sets driverTag, so
             // it stays 0.
             const auto& r = As<cParameterCommand>(c);
             EXPECT_EQ(77u, r.ownerTag);
             EXPECT_EQ(1u, r.objectTag);
             EXPECT_EQ(0u, r.objectIndex);
             EXPECT_EQ(12u, r.parameterIndex);
             EXPECT_EQ(attachment, r.attachment);
             EXPECT_EQ(0u, r.driverTag);
         }},
        {"211", Make<cParameterCommand>(CMD_DETACH_PARAMETER, TARGET_INPUT_SHELL, 0u, 51u, 1u, 90u, 2u, 3u, attachment),
         TARGET_INPUT_SHELL, CMD_DETACH_PARAMETER, 0, 51, 1, 0, NO_MARK,
         [](const cCommand& c) {
             const auto& r = As<cParameterCommand>(c);
             EXPECT_EQ(90u, r.objectTag);
             EXPECT_EQ(2u, r.objectIndex);
             EXPECT_EQ(attachment, r.attachment);
         }},
        {"212", Make<cParameterCommand>(CMD_SET_PARAMETER_VALUE, TARGET_SOFT_ROW, 1u, 52u, 1u, 1u, 0u, 8u, s16{-300}, 1u),
         TARGET_SOFT_ROW, CMD_SET_PARAMETER_VALUE, 1, 52, 1, 0, NO_MARK,
         [](const cCommand& c) {
             // The value constructor stores its last argument in the header's driverTag (1 here,
             // 66 in case 213); the value shares its storage with the attachment pointer.
             const auto& r = As<cParameterCommand>(c);
             EXPECT_EQ(8u, r.parameterIndex);
             EXPECT_EQ(-300, r.value);
             EXPECT_EQ(1u, r.driverTag);
         }},
        {"213", Make<cParameterCommand>(CMD_GET_PARAMETER_DISPLAY, TARGET_OUTPUT_SHELL, 2u, 53u, 1u, 91u, 0u, 4u, s16{250}, 66u),
         TARGET_OUTPUT_SHELL, CMD_GET_PARAMETER_DISPLAY, 2, 53, 1, 0, NO_MARK,
         [](const cCommand& c) {
             const auto& r = As<cParameterCommand>(c);
             EXPECT_EQ(250, r.value);
             EXPECT_EQ(66u, r.driverTag);
             // The constructor zeroes displayText, so the text the core writes for code 213 starts
             // from an empty string.
             EXPECT_STREQ("", r.displayText);
         }},
        // Automation commands.
        {"300", Make<cAutomationCreateSessionCommand>(), TARGET_AUTOMATION, CMD_CREATE_SESSION, none, 0, 0, 0, 1, {}},
        {"301", Make<cAutomationOpenSessionCommand>(4u, 6u), TARGET_AUTOMATION, CMD_OPEN_SESSION,
         none, 0, 0, 0, 1,
         [](const cCommand& c) {
             // Automation records expect unit none and mark 1 or 0 per command: 1 for 300 to 303,
             // 307, 308, 318, 319, 321, 327 and 328, and 0 for the rest.
             EXPECT_EQ(4u, As<cAutomationOpenSessionCommand>(c).bank);
             EXPECT_EQ(6u, As<cAutomationOpenSessionCommand>(c).session);
         }},
        {"302", Make<cAutomationSaveSessionCommand>(1u, 2u, name, comment), TARGET_AUTOMATION,
         CMD_SAVE_SESSION, none, 0, 0, 0, 1,
         [](const cCommand& c) {
             const auto& r = As<cAutomationSaveSessionCommand>(c);
             EXPECT_EQ(1u, r.bank);
             EXPECT_EQ(2u, r.session);
             EXPECT_EQ(name, r.name);
             EXPECT_EQ(comment, r.notes);
         }},
        {"303", Make<cAutomationExitSessionCommand>(), TARGET_AUTOMATION, CMD_EXIT_SESSION, none, 0, 0, 0, 1, {}},
        {"304", Make<cGetAutomationBankDataCommand>(7u, &sessionBankData), TARGET_AUTOMATION,
         CMD_GET_AUTOMATION_BANK_DATA, none, 0, 0, 0, 0,
         [](const cCommand& c) {
             EXPECT_EQ(7u, As<cGetAutomationBankDataCommand>(c).bank);
             EXPECT_EQ(&sessionBankData, As<cGetAutomationBankDataCommand>(c).bankData);
         }},
        {"305", Make<cNameAutomationBankCommand>(8u, name), TARGET_AUTOMATION,
         CMD_NAME_AUTOMATION_BANK, none, 0, 0, 0, 0,
         [](const cCommand& c) {
             EXPECT_EQ(8u, As<cNameAutomationBankCommand>(c).bank);
             EXPECT_EQ(name, As<cNameAutomationBankCommand>(c).name);
         }},
        {"306", Make<cCommentAutomationBankCommand>(9u, comment), TARGET_AUTOMATION,
         CMD_COMMENT_AUTOMATION_BANK, none, 0, 0, 0, 0,
         [](const cCommand& c) {
             EXPECT_EQ(9u, As<cCommentAutomationBankCommand>(c).bank);
             EXPECT_EQ(comment, As<cCommentAutomationBankCommand>(c).comment);
         }},
        {"307", Make<cDeleteSessionCommand>(3u, 5u), TARGET_AUTOMATION, CMD_DELETE_SESSION, none,
         0, 0, 0, 1,
         [](const cCommand& c) {
             EXPECT_EQ(3u, As<cDeleteSessionCommand>(c).bank);
             EXPECT_EQ(5u, As<cDeleteSessionCommand>(c).session);
         }},
        {"308", Make<cClearAutomationBankCommand>(2u), TARGET_AUTOMATION, CMD_CLEAR_AUTOMATION_BANK,
         none, 0, 0, 0, 1, [](const cCommand& c) { EXPECT_EQ(2u, As<cClearAutomationBankCommand>(c).bank); }},
        {"309", Make<cSetSessionOffsetCommand>(MakeTimecode(1, 0, 0, 0)), TARGET_AUTOMATION,
         CMD_SET_SESSION_OFFSET, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(1u, As<cSetSessionOffsetCommand>(c).offset); }},
        {"310", Make<cSetSessionRateCommand>(TIMECODE_RATE_25), TARGET_AUTOMATION,
         CMD_SET_SESSION_RATE, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(TIMECODE_RATE_25, As<cSetSessionRateCommand>(c).rate); }},
        {"311", Make<cSetAutomationMasterStateCommand>(AUTOMATION_DROP_IN), TARGET_AUTOMATION,
         CMD_SET_AUTOMATION_MASTER_STATE, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(AUTOMATION_DROP_IN, As<cSetAutomationMasterStateCommand>(c).state); }},
        {"312", Make<cSetAutomationPartitionState>(2u, 3u, PARTITION_TOUCH_PASS), TARGET_AUTOMATION,
         CMD_SET_AUTOMATION_PARTITION_STATE, 2, 0, 0, 0, 0,
         [](const cCommand& c) {
             // Here the unit goes to the header (2) and the partition index to the record (3);
             // cases 326 to 329 split them the same way.
             EXPECT_EQ(3u, As<cSetAutomationPartitionState>(c).partition);
             EXPECT_EQ(PARTITION_TOUCH_PASS, As<cSetAutomationPartitionState>(c).state);
         }},
        {"313", Make<cAutomationEstimateBackup>(1u, 9u, &firstWord, &secondWord), TARGET_AUTOMATION,
         CMD_ESTIMATE_AUTOMATION_BACKUP, none, 0, 0, 0, 0,
         [](const cCommand& c) {
             const auto& r = As<cAutomationEstimateBackup>(c);
             EXPECT_EQ(1u, r.bank);
             EXPECT_EQ(9u, r.session);
             // Both output pointers are kept exactly as the sender passed them, for the core to
             // write through.
             EXPECT_EQ(&firstWord, r.bytes);
             EXPECT_EQ(&secondWord, r.disks);
         }},
        {"314", Make<cAutomationRequestBackup>(2u, 8u), TARGET_AUTOMATION,
         CMD_REQUEST_AUTOMATION_BACKUP, none, 0, 0, 0, 0,
         [](const cCommand& c) {
             EXPECT_EQ(2u, As<cAutomationRequestBackup>(c).bank);
             EXPECT_EQ(8u, As<cAutomationRequestBackup>(c).session);
         }},
        {"315", Make<cAutomationContinueBackup>(true), TARGET_AUTOMATION,
         CMD_CONTINUE_AUTOMATION_BACKUP, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(1, As<cAutomationContinueBackup>(c).proceed); }},
        {"316", Make<cAutomationRequestRestore>(3u, 7u), TARGET_AUTOMATION,
         CMD_REQUEST_AUTOMATION_RESTORE, none, 0, 0, 0, 0,
         [](const cCommand& c) {
             EXPECT_EQ(3u, As<cAutomationRequestRestore>(c).bank);
             EXPECT_EQ(7u, As<cAutomationRequestRestore>(c).session);
         }},
        {"317", Make<cAutomationContinueRestore>(false), TARGET_AUTOMATION,
         CMD_CONTINUE_AUTOMATION_RESTORE, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(0, As<cAutomationContinueRestore>(c).proceed); }},
        {"318", Make<cAutomationUndoPassCommand>(1u, 2u), TARGET_AUTOMATION,
         CMD_UNDO_AUTOMATION_PASS, none, 0, 0, 0, 1,
         [](const cCommand& c) {
             // Undo, redo (319) and snapshot (321) keep their unit in the record's own field, not
             // in the header, whose unit stays none.
             EXPECT_EQ(1u, As<cAutomationUndoPassCommand>(c).passUnit);
             EXPECT_EQ(2u, As<cAutomationUndoPassCommand>(c).partition);
         }},
        {"319", Make<cAutomationRedoPassCommand>(2u, 3u), TARGET_AUTOMATION,
         CMD_REDO_AUTOMATION_PASS, none, 0, 0, 0, 1,
         [](const cCommand& c) {
             EXPECT_EQ(2u, As<cAutomationRedoPassCommand>(c).passUnit);
             EXPECT_EQ(3u, As<cAutomationRedoPassCommand>(c).partition);
         }},
        {"320", Make<cAutomationSetFlywheelCompensation>(s32{-30}), TARGET_AUTOMATION,
         CMD_SET_FLYWHEEL_COMPENSATION, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(-30, As<cAutomationSetFlywheelCompensation>(c).frames); }},
        {"321", Make<cAutomationSnapshotCommand>(0u, 1u, SNAPSHOT_TO_END), TARGET_AUTOMATION,
         CMD_AUTOMATION_SNAPSHOT, none, 0, 0, 0, 1,
         [](const cCommand& c) {
             const auto& r = As<cAutomationSnapshotCommand>(c);
             EXPECT_EQ(0u, r.snapshotUnit);
             EXPECT_EQ(1u, r.partition);
             EXPECT_EQ(SNAPSHOT_TO_END, r.type);
         }},
        {"322", Make<cAutomationSetWorkingSessionName>(name), TARGET_AUTOMATION,
         CMD_SET_WORKING_SESSION_NAME, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(name, As<cAutomationSetWorkingSessionName>(c).name); }},
        {"323", Make<cAutomationSetWorkingSessionNotes>(comment), TARGET_AUTOMATION,
         CMD_SET_WORKING_SESSION_NOTES, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(comment, As<cAutomationSetWorkingSessionNotes>(c).notes); }},
        {"324", Make<cAutomationSetDropInTimesCommand>(MakeTimecode(0, 1, 0, 0), MakeTimecode(0, 2, 0, 0)),
         TARGET_AUTOMATION, CMD_SET_DROP_IN_TIMES, none, 0, 0, 0, 0,
         [](const cCommand& c) {
             // MakeTimecode puts its first argument in the lowest byte and each later one a byte
             // higher: (0,1,0,0) gives 0x100, (0,2,0,0) gives 0x200, (1,0,0,0) in case 309 gives 1
             // and (0,0,1,0) in case 327 gives 0x10000.
             EXPECT_EQ(0x100u, As<cAutomationSetDropInTimesCommand>(c).in);
             EXPECT_EQ(0x200u, As<cAutomationSetDropInTimesCommand>(c).out);
         }},
        {"325", Make<cAutomationEnableDropInCommand>(true), TARGET_AUTOMATION, CMD_ENABLE_DROP_IN,
         none, 0, 0, 0, 0, [](const cCommand& c) { EXPECT_EQ(1, As<cAutomationEnableDropInCommand>(c).enable); }},
        {"326", Make<cGetAutomationEventDataCommand>(1u, 2u, 16u, &eventData), TARGET_AUTOMATION,
         CMD_GET_AUTOMATION_EVENT_DATA, 1, 0, 0, 0, 0,
         [](const cCommand& c) {
             const auto& r = As<cGetAutomationEventDataCommand>(c);
             EXPECT_EQ(2u, r.partition);
             EXPECT_EQ(16u, r.eventIndex);
             EXPECT_EQ(&eventData, r.eventData);
         }},
        {"327", Make<cChangeAutomationEventTimeCommand>(2u, 0u, 5u, MakeTimecode(0, 0, 1, 0)),
         TARGET_AUTOMATION, CMD_CHANGE_AUTOMATION_EVENT_TIME, 2, 0, 0, 0, 1,
         [](const cCommand& c) {
             const auto& r = As<cChangeAutomationEventTimeCommand>(c);
             EXPECT_EQ(0u, r.partition);
             EXPECT_EQ(5u, r.eventIndex);
             EXPECT_EQ(0x10000u, r.time);
         }},
        {"328", Make<cDeleteAutomationEventCommand>(0u, 3u, 6u), TARGET_AUTOMATION,
         CMD_DELETE_AUTOMATION_EVENT, 0, 0, 0, 0, 1,
         [](const cCommand& c) {
             EXPECT_EQ(3u, As<cDeleteAutomationEventCommand>(c).partition);
             EXPECT_EQ(6u, As<cDeleteAutomationEventCommand>(c).eventIndex);
         }},
        {"329", Make<cGetCurrentAutomationEventCommand>(1u, 1u, &firstWord), TARGET_AUTOMATION,
         CMD_GET_CURRENT_AUTOMATION_EVENT, 1, 0, 0, 0, 0,
         [](const cCommand& c) {
             EXPECT_EQ(1u, As<cGetCurrentAutomationEventCommand>(c).partition);
             // eventIndex is an output pointer here, so the record holds firstWord's address
             // rather than a number.
             EXPECT_EQ(&firstWord, As<cGetCurrentAutomationEventCommand>(c).eventIndex);
         }},
        {"330", Make<cCorrectAutomationTimecodeCommand>(&timecode), TARGET_AUTOMATION,
         CMD_CORRECT_AUTOMATION_TIMECODE, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(&timecode, As<cCorrectAutomationTimecodeCommand>(c).time); }},
        {"331", Make<cSetAutomationSafeModeCommand>(true), TARGET_AUTOMATION,
         CMD_SET_AUTOMATION_SAFE_MODE, none, 0, 0, 0, 0,
         [](const cCommand& c) { EXPECT_EQ(1, As<cSetAutomationSafeModeCommand>(c).safeMode); }},
    };
}

// Reads a mark only from record types that have one. A parameter command may use target 2, the
// partition, but cParameterCommand has no mark, so parameterFlag keeps it from being read as a
// cPartitionCommand.
int MarkOf(const cCommand& command)
{
    if (command.target == TARGET_AUTOMATION)
        return As<cAutomationCommand>(command).mark;
    if (command.target == TARGET_PARTITION && command.parameterFlag == 0)
        return As<cPartitionCommand>(command).mark;
    return NO_MARK;
}

} // namespace

// Checks every header field against the case's expectation, then runs the case's parameter check
// on the same record.
TEST(CommandRecord, EveryRecordFillsItsHeaderAndParameters)
{
    const std::vector<Case> cases = BuildCases();
    // 17 system, 3 unit, 10 partition, 4 parameter and 32 automation cases give 66.
    EXPECT_EQ(66u, cases.size()); // every command number has its record
    for (const Case& c : cases) {
        // Labels each failure with the command number so a failing case can be found among the 66.
        SCOPED_TRACE("record " + c.label);
        const cCommand& command = *c.record;
        EXPECT_EQ(c.target, command.target);
        EXPECT_EQ(c.code, command.code);
        EXPECT_EQ(c.unit, command.unit);
        EXPECT_EQ(c.partitionTag, command.partitionTag);
        EXPECT_EQ(c.parameterFlag, command.parameterFlag);
        EXPECT_EQ(c.blocked, command.blockedWhileAutomated);
        EXPECT_EQ(c.mark, MarkOf(command));
        // No constructor fills completionEvent, originatorTag or result; QueueCommand and the
        // executor set them later, so each record must start with null, 0 and 0.
        EXPECT_EQ(nullptr, command.completionEvent);
        EXPECT_EQ(0u, command.originatorTag);
        EXPECT_EQ(0, command.result);
        EXPECT_EQ(COMMAND_TIMEOUT_MS, command.timeout);
        // Pins COMMAND_TIMEOUT_MS itself to 60000 ms, so changing the constant fails here.
        EXPECT_EQ(60000u, command.timeout);
        // Only the value constructor of cParameterCommand sets driverTag, so just non-parameter
        // records are required to leave it 0.
        if (c.parameterFlag == 0) {
            EXPECT_EQ(0u, command.driverTag);
        }
        if (c.checkParameters)
            c.checkParameters(command);
    }
}

// Increasing addresses prove the header fields are declared in this order; they say nothing about
// padding between them.
TEST(CommandRecord, HeaderFieldsFollowEachOtherInOrder)
{
    const cCommand command(TARGET_SYSTEM, CMD_GET_SAMPLE_RATE);
    const void* fields[] = {&command.unit,          &command.partitionTag,  &command.target,
                            &command.parameterFlag, &command.code,          &command.completionEvent,
                            &command.originatorTag, &command.driverTag,     &command.result,
                            &command.timeout,       &command.blockedWhileAutomated};
    // Each field is compared with the one before it, so one swapped pair is reported by its index.
    for (size_t i = 1; i < std::size(fields); ++i)
        EXPECT_LT(fields[i - 1], fields[i]) << "field " << i;
}

// For four records with a one-byte mark, the first parameter must follow the mark, start at an
// offset from the record that is a multiple of 4, and lie at most 4 bytes past the mark; for
// example, a mark at byte 41 allows a first parameter at 44.
TEST(CommandRecord, ParametersStartOnA32BitBoundaryAfterTheMark)
{
    const cSetCompareModeCommand compare(0, 2, true);
    const cSetAllGlobalsCommand globals(0, 2, false, true, {});
    const cSetAutomationSafeModeCommand safeMode(false);
    const cAutomationContinueBackup backup(true);
    struct Case {
        const cCommand* record;
        const u8* mark;
        const void* firstParameter;
    };
    const Case cases[] = {
        {&compare, &compare.mark, &compare.compareOn},
        {&globals, &globals.mark, &globals.globalIO},
        {&safeMode, &safeMode.mark, &safeMode.safeMode},
        {&backup, &backup.mark, &backup.proceed},
    };
    for (const Case& c : cases) {
        const auto base = reinterpret_cast<const u8*>(c.record);
        const auto first = reinterpret_cast<const u8*>(c.firstParameter);
        EXPECT_GT(first, c.mark);
        EXPECT_EQ(0u, static_cast<size_t>(first - base) % 4);
        // Written as 4 + 1 so that a distance of exactly 4 passes, which covers a mark that itself
        // sits on a boundary.
        EXPECT_LT(static_cast<size_t>(first - c.mark), 4u + 1u);
    }
}

// Records travel between threads and may be copied into storage that outlives a timed-out
// sender, so they are plain data; fields that carry a pointer or handle are pointer-sized.
static_assert(std::is_trivially_copyable_v<cCommand>);
// Trivially copyable records may be copied byte by byte with memcpy, which the comment above
// relies on for records that outlive their sender.
static_assert(std::is_trivially_copyable_v<cParameterCommand>);
static_assert(std::is_trivially_copyable_v<cSetAllGlobalsCommand>);
static_assert(std::is_trivially_copyable_v<cCheckPresetRunStatusCommand>);
static_assert(std::is_trivially_copyable_v<cGetAutomationEventDataCommand>);
// Pointer-sized handle and pointer fields keep the record layout the same whatever pointer is
// stored in them.
static_assert(sizeof(cCommand::completionEvent) == sizeof(void*));
static_assert(sizeof(cParameterCommand::attachment) == sizeof(void*));
static_assert(sizeof(cGetBankDataCommand::bankData) == sizeof(void*));
// Without virtual functions the record carries no hidden table pointer, so its first bytes are the
// header fields in the order checked above.
static_assert(!std::is_polymorphic_v<cParameterCommand>);
