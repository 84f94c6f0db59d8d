// The program layer on a partition of a simulated card: full loads with their sequence on
// the card, failed loads, a second load meanwhile, program round trips, compare mode,
// conversion and restored soft-row slots.
#include "DRAV/Partition/tests/ProgramLayerFixture.h"

namespace {

TEST_F(ProgramLayerTest, AlgorithmLoadMutesStopsDownloadsStartsAndUnmutesFourRoundsLater) {
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  card.ClearCalls();
  unit.TakeStops();
  const u32 muted = FakeTick();
  ASSERT_EQ(LoadAlgorithm(2), 0);
  ASSERT_NE(partition->GetRunningAlgorithm(), nullptr);
  EXPECT_EQ(partition->GetRunningAlgorithm()->GetAlgInitStruct()->id, 2u);
  EXPECT_TRUE(partition->IsRunning());

  // The old algorithm's chips stop at least 120 ms after the mute, 172 ms apart.
  const std::vector<u32> stops = unit.TakeStops();
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_GE(stops[0] - muted, 120u);
  EXPECT_EQ(stops[1] - stops[0], 172u);

  // Then each chip's program, the address patches, each chip's image in its own bank in
  // pieces of at most 24 bytes, and the start command. (The test algorithm's routing is
  // empty, so releasing and placing it changes no map on the card.)
  std::vector<std::string> order;
  for (const FennCall& call : card.Calls()) {
    std::string step = call.op == FennOp::StopBackground    ? "stop"
                       : call.op == FennOp::LoadChipProgram ? "program"
                       : call.op == FennOp::WriteZ80Memory  ? "image"
                       : call.op == FennOp::SendZ80Command && !call.data.empty()
                           ? "command " + std::to_string(call.data[0])
                           : "";
    if (!step.empty() && (order.empty() || order.back() != step)) order.push_back(step);
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"stop", "program", "command 5", "image", "command 1"}));
  for (const FennCall& call : CallsOf(FennOp::WriteZ80Memory)) {
    EXPECT_LE(call.args[3], 24);
    EXPECT_EQ(call.args[1], call.args[0]) << "chip c of the test machine sits on Z80 c, bank c";
  }
  for (u32 c = 0; c < 2; ++c) {
    for (u32 i = 0; i < 50; ++i) {
      ASSERT_EQ(card.Z80Byte(0, c, c, static_cast<u16>(0xE008 + i)), stereoB.chips[0][c].code[i]);
    }
    const auto commands = card.Z80Commands(0, c, c);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), std::vector<u8>{1}) << "the start command comes last";
  }

  // The unmute waits four rounds.
  EXPECT_TRUE(layer.IsUnmuteArmed());
  WaitRounds(6);
  EXPECT_FALSE(layer.IsUnmuteArmed());
  EXPECT_EQ(unit.mRecordFamily.load(), PROGRAM_FAMILY_ALGORITHM);
  EXPECT_EQ(unit.mRecordNumber.load(), 2u);
}

TEST_F(ProgramLayerTest, DatabaseStateListsTheTypedParametersOfTheRunningAlgorithm) {
  u32 voiceIndices[] = {7, 8, 9};
  ALG_PARAMETER_VIEW views[] = {{1, 3, voiceIndices}, {5, 1, voiceIndices}};  // type 5 is unknown
  stereoB.description.viewCount = 2;
  stereoB.description.views = views;
  Start(0);
  ASSERT_EQ(LoadAlgorithm(2), 0);
  EXPECT_EQ(system.TypedParameters(), (std::vector<u32>{0, 3, 7}));
}

TEST_F(ProgramLayerTest, FailedLoadsAnswerTheirErrorAndTheNextLoadItsOwn) {
  Start(0);
  cProgramStoreDouble::STORED wrongType;
  wrongType.info.valid = 1;
  wrongType.info.info.algorithmFamily = 1;
  {
    cCorvathFileStruct image;
    cFileObjectHeader header(FILE_OBJECT_ALGORITHM_PARAMETERS, 0, 0);
    ASSERT_EQ(header.WritePlaceholder(&image), 0);
    ASSERT_EQ(header.WriteHeader(&image), 0);
    wrongType.bytes.assign(image.GetData(), image.GetData() + image.GetSize());
  }
  store.Store(5, 1, wrongType);

  EXPECT_EQ(LoadProgram(5, 1), ERRVAL_NOT_FOUND);  // header of type 6
  EXPECT_FALSE(partition->IsRunning());
  EXPECT_EQ(LoadProgram(5, 2), ERRVAL_NOT_FOUND);  // no such program
  EXPECT_EQ(LoadAlgorithm(300), ERRVAL_NOT_FOUND);  // no such algorithm
  EXPECT_EQ(LoadAlgorithm(0x200), ERRVAL_ALGORITHM_WONT_RUN);  // a four-channel one

  ASSERT_EQ(LoadAlgorithm(1), 0);
  EXPECT_TRUE(partition->IsRunning());
}

TEST_F(ProgramLayerTest, FailedDownloadAnswersTheCardsError) {
  Start(0);
  FennFault fault{};
  fault.op = FennOp::WriteZ80Memory;
  card.InjectFault(fault);
  EXPECT_EQ(LoadAlgorithm(1), fault.error);
  EXPECT_FALSE(partition->IsRunning());
  EXPECT_EQ(partition->GetRunningAlgorithm(), nullptr);
}

TEST_F(ProgramLayerTest, SecondLoadDuringALoadIsRefusedAndTheFirstCompletes) {
  Start(0);
  const u32 gate = card.BlockCalls(FennOp::LoadChipProgram);
  std::thread first([&] { EXPECT_EQ(LoadAlgorithm(1), 0); });
  ASSERT_TRUE(card.WaitForBlockedCall(gate, 10000));
  EXPECT_EQ(partition->QueueLoad({PROGRAM_FAMILY_ALGORITHM, 2, 0, 0, 0}), ERRVAL_LOAD_UNDERWAY);
  card.ReleaseCalls(gate);
  first.join();
  EXPECT_EQ(partition->GetRunningAlgorithm()->GetAlgInitStruct()->id, 1u);
}

TEST_F(ProgramLayerTest, SavedProgramReloadsByteForByteAndTheSameAlgorithmStays) {
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  ASSERT_EQ(Save(7, 3), 0);
  EXPECT_EQ(partition->GetProgramFamily(), 7u);
  const std::vector<u8> saved = store.Stored(7, 3).bytes;
  ASSERT_GT(saved.size(), 0u);

  const cAlgorithm* before = partition->GetRunningAlgorithm();
  const u32 tag = before->GetAlgorithmTag();
  card.ClearCalls();
  ASSERT_EQ(LoadProgram(7, 3), 0);
  EXPECT_EQ(partition->GetRunningAlgorithm(), before);
  EXPECT_EQ(partition->GetRunningAlgorithm()->GetAlgorithmTag(), tag);
  EXPECT_TRUE(CallsOf(FennOp::StopBackground).empty());
  const auto notices = system.Notices();
  ASSERT_FALSE(notices.empty());

  ASSERT_EQ(Save(7, 4), 0);
  EXPECT_EQ(store.Stored(7, 4).bytes, saved);
}

TEST_F(ProgramLayerTest, AlgorithmOnlyLoadIsKeptRelativeToTheMachineType) {
  Start(1);  // five-channel machines number their algorithms from 256
  ASSERT_EQ(LoadAlgorithm(0x100), 0);
  EXPECT_EQ(unit.mRecordFamily.load(), PROGRAM_FAMILY_ALGORITHM);
  EXPECT_EQ(unit.mRecordNumber.load(), 0u);
  EXPECT_EQ(partition->GetProgramNumber(), 0u);
  // The unit restore asks for what the record holds, and gets 0x100 again.
  EXPECT_EQ(partition->QueueLoad({PROGRAM_FAMILY_ALGORITHM, 0, 0, 0, 0}), 0);
  EXPECT_EQ(partition->GetRunningAlgorithm()->GetAlgInitStruct()->id, 0x100u);
  EXPECT_TRUE(store.HasTemp("ALG", 0, 0x80));
}

TEST_F(ProgramLayerTest, FiveChannelProgramLoadsOntoAFourChannelMachine) {
  Start(1);
  ASSERT_EQ(LoadAlgorithm(0x100), 0);
  ASSERT_EQ(Save(9, 0), 0);
  partition.reset();
  Start(3);
  ASSERT_EQ(LoadProgram(9, 0), 0);
  EXPECT_EQ(partition->GetRunningAlgorithm()->GetAlgInitStruct()->id, 0x200u);
}

TEST_F(ProgramLayerTest, CompareKeepsTheEditedProgramAndBringsItBack) {
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  ASSERT_EQ(Save(7, 3), 0);
  cSetCompareModeCommand on(0, partition->GetTag(), true);
  ASSERT_EQ(Run(on), 0);
  EXPECT_TRUE(partition->GetCompareMode());
  EXPECT_TRUE(store.HasTemp("CMP", 0, 0));
  cSetCompareModeCommand off(0, partition->GetTag(), false);
  ASSERT_EQ(Run(off), 0);
  EXPECT_FALSE(partition->GetCompareMode());
  EXPECT_TRUE(layer.IsBackupArmed());
}

TEST_F(ProgramLayerTest, RestoredSlotNamingAMissingParameterComesBackEmpty) {
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  ASSERT_EQ(Save(7, 3), 0);
  cProgramStoreDouble::STORED stored = store.Stored(7, 3);
  // The soft-row block ends the object: slot 0 names parameter 200 of 48, slot 1 parameter 5.
  SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT];
  for (SOFT_ROW_SLOT& slot : slots) slot = {SOFT_ROW_EMPTY_OWNER, 0, 0};
  slots[0] = {TARGET_ALGORITHM, 0, 200};
  slots[1] = {TARGET_ALGORITHM, 0, 5};
  WriteSoftRows(slots, stored.bytes.data() + stored.bytes.size() - SOFT_ROW_BLOCK_BYTES);
  store.Store(7, 3, stored);
  ASSERT_EQ(LoadProgram(7, 3), 0);
  EXPECT_EQ(partition->GetSoftRowSlot(0).ownerClass, SOFT_ROW_EMPTY_OWNER);
  EXPECT_EQ(partition->GetSoftRowSlot(1).parameterIndex, 5u);
}

TEST_F(ProgramLayerTest, OlderProgramIsConvertedWithTheNewestApplicableRecord) {
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT];
  for (SOFT_ROW_SLOT& slot : slots) slot = {SOFT_ROW_EMPTY_OWNER, 0, 0};
  slots[0] = {TARGET_ALGORITHM, 0, 0};  // mapped to 1 by the record
  slots[1] = {TARGET_ALGORITHM, 0, 2};  // not in the record: emptied
  partition->SetSoftRows(slots);
  ASSERT_EQ(Save(7, 3), 0);
  cProgramStoreDouble::STORED stored = store.Stored(7, 3);

  ALG_CONVERSION_ENTRY entries[] = {{0, 1, CONVERSION_COPY, 0.0}};
  ALG_CONVERSION_RECORD records[] = {{0, 1, entries}, {1, 1, entries}, {5, 0, nullptr}};
  stereo.description.familyVersion = 2;
  stereo.description.conversionCount = 2;  // the last applicable of these is records[1]
  stereo.description.conversions = records;
  stored.familyVersion = 1;
  store.Store(7, 3, stored);

  ASSERT_EQ(LoadProgram(7, 3), 0);
  EXPECT_EQ(partition->GetSoftRowSlot(0).parameterIndex, 1u);
  EXPECT_EQ(partition->GetSoftRowSlot(1).ownerClass, SOFT_ROW_EMPTY_OWNER);

  // No record that applies: the stored lists are taken as they are.
  stereo.description.conversionCount = 1;
  ASSERT_EQ(LoadProgram(7, 3), 0);
  EXPECT_EQ(partition->GetSoftRowSlot(0).parameterIndex, 0u);
  EXPECT_EQ(partition->GetSoftRowSlot(1).parameterIndex, 2u);
}

}  // namespace
