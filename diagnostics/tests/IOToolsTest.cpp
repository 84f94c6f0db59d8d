// The IOTOOLS table on the simulated backplane: the four board tests, the board tools with
// their dialog reads, PEEKIO and POKEIO.
#include "diagnostics/card/IOBoardTools.h"
#include "diagnostics/tests/CardFixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class IOTools : public CardFixture {
 protected:
  // Failures drains the console's failure queue; PopFailure returning 0 ends the drain, so each
  // call empties the queue for the next check.
  std::vector<u32> Failures() {
    std::vector<u32> ids;
    for (u32 id = console->Failures().PopFailure(); id != 0; id = console->Failures().PopFailure()) ids.push_back(id);
    return ids;
  }
  template <typename T>
  T& Command(const char* keyword) {
    // Casts the table row found by keyword to its concrete tool type, so the test can call its
    // register reads and see its fields.
    return *dynamic_cast<T*>(commands->Find(keyword));
  }
};

// One board test: its keyword, the slot the backplane search finds it in, its control register,
// the board name used in messages, and the failure id it records.
struct BoardRow {
  const char* test;
  u32 slot;
  u32 control;
  const char* name;
  u32 id;
};

const BoardRow kBoards[] = {
    {"IOAESBDTEST", 1, 0x220, "AES", 1},
    {"IOAINBDTEST", 2, 0x401, "Analog In", 2},
    {"IOAOUTBDTEST", 3, 0x601, "Analog Out", 3},
    {"IOCLOCKBDTEST", 0, 0x001, "Clock", 4},
};

TEST_F(IOTools, BoardTestsPassFailOnAStuckBitAndNameAMissingBoard) {
  for (const BoardRow& row : kBoards) {
    SCOPED_TRACE(row.test);
    OpenCard();
    const std::string line = std::string(row.test) + " 0";
    // The clock row starts from 0x00, while the other boards get 0x5A preset. The check after the
    // pass then shows that the test leaves the control byte as it found it, bit 0 aside, which the
    // 0xFE mask ignores.
    const u8 kept = row.slot == 0 ? 0x00 : 0x5A;
    if (row.slot != 0) api->SetBackplaneLatch(row.control, kept);
    EXPECT_THAT(RunIn("IOTOOLS", line), HasSubstr("Passed.\r\n"));
    EXPECT_EQ(Failures(), std::vector<u32>{});
    EXPECT_EQ(api->BackplaneLatch(row.control) & 0xFE, kept & 0xFE);

    // A stuck bit on the control register makes the written 0x04 read back as 0x00, so the run
    // fails and records the board's id.
    ASSERT_TRUE(api->Describe("stuck backplane:" + std::to_string(row.control) + " 0x04 0"));
    EXPECT_THAT(RunIn("IOTOOLS", line), HasSubstr("Failed: wrote 0x04, read back: 0x00"));
    EXPECT_EQ(Failures(), std::vector<u32>{row.id});

    // With the board's slot emptied the search fails, no backplane write is made, and the failure
    // id is still recorded.
    api->SetSlotId(row.slot, FENN_EMPTY_SLOT_ID);
    api->ClearCalls();
    EXPECT_THAT(RunIn("IOTOOLS", line), HasSubstr("Error: no IO " + std::string(row.name) + " board found\r\n"));
    EXPECT_TRUE(CallsOf(FennOp::WriteIOBackplane).empty());
    EXPECT_EQ(Failures(), std::vector<u32>{row.id});

    OpenCard();
    // The slot search reads slots 0 to the board's; the next read is the control register's.
    api->InjectFault({FennOp::ReadIOBackplane, -1, FennFaultMode::OnNthCall, row.slot + 2});
    EXPECT_THAT(RunIn("IOTOOLS", line), HasSubstr("Error reading from the IO " + std::string(row.name) +
                                                  " board Crtl reg\r\n" +
                                                  ErrvalDisplayText(ERRVAL_FENNOC_COMMAND_TIMEOUT)));
    api->InjectFault({FennOp::WriteIOBackplane, -1, FennFaultMode::OnNthCall, 2});
    EXPECT_THAT(RunIn("IOTOOLS", line), HasSubstr("Error writing to the IO " + std::string(row.name) + " board Crtl reg\r\n"));
    // Each of the two failing runs records the board's id once.
    EXPECT_EQ(Failures(), (std::vector<u32>{row.id, row.id}));
  }
}

TEST_F(IOTools, ClockTestNeverWalksBitZero) {
  OpenCard();
  api->SetJitterFree(true);
  api->SetBackplaneLatch(0x001, 0x40);
  api->ClearCalls();
  EXPECT_THAT(RunIn("IOTOOLS", "IOCLOCKBDTEST 0"), HasSubstr("Passed.\r\n"));
  const auto writes = CallsOf(FennOp::WriteIOBackplane);
  // With the latch at 0x40, the walk writes bits 1 to 7 (0x02 first), then writes the found 0x40
  // back with bit 0 set, which gives 0x41.
  ASSERT_EQ(writes.size(), 8u);  // seven bits and the byte found
  EXPECT_EQ(writes.front().args, (std::vector<s64>{0x001, 0x02}));
  EXPECT_EQ(writes.back().args, (std::vector<s64>{0x001, 0x41}));
}

TEST_F(IOTools, BoardToolsWriteTheirRegisters) {
  OpenCard();
  api->SetSlotId(1, FENN_EMPTY_SLOT_ID);
  api->SetSlotId(3, 0x33);
  // With slot 1 emptied and slot 3 given 0x33, the AES tool finds the board in slot 3, and
  // register 2 lands at 0x640.
  EXPECT_THAT(RunIn("IOTOOLS", "IOAESBDTOOL 0 2 41"), HasSubstr("Wrote 0x41 to AES board Lock Reg register\r\n"));
  EXPECT_EQ(api->BackplaneLatch(0x640), 0x41);
  api->ClearCalls();
  // Register ids from 0 to 12 are accepted; 13 is refused before any backplane write.
  EXPECT_THAT(RunIn("IOTOOLS", "IOAESBDTOOL 0 13 55"), HasSubstr("RegisterID must be less than 13\r\n"));
  EXPECT_TRUE(CallsOf(FennOp::WriteIOBackplane).empty());

  RunIn("IOTOOLS", "IOAINBDTOOL 0 7");
  EXPECT_EQ(api->BackplaneLatch(0x401), 0x07);
  api->SetSlotId(2, FENN_EMPTY_SLOT_ID);
  api->ClearCalls();
  EXPECT_THAT(RunIn("IOTOOLS", "IOAINBDTOOL 0 7"), HasSubstr("Error: no IO Analog In board found\r\n"));
  EXPECT_TRUE(CallsOf(FennOp::WriteIOBackplane).empty());
  api->InjectFault({FennOp::SetIOMaster, -1, FennFaultMode::OnNthCall, 1});
  // A failing SetIOMaster call is reported with its error number and the card index.
  EXPECT_THAT(RunIn("IOTOOLS", "IOAOUTBDTOOL 0 3"), HasSubstr("Error: 65540 selecting card 0 as the IO MasterIOTOOLS>"));
}

TEST_F(IOTools, DialogReadsFillTheIdAndDataFields) {
  OpenCard();
  api->SetBackplaneLatch(0x240, 0x3C);
  auto& aes = Command<cIOAESBdTool>("IOAESBDTOOL");
  // The dialog read fills m_Id from the board's id and m_Data from the register, here the 0x3C
  // preset at 0x240.
  EXPECT_EQ(aes.ReadRegister(0, 2), ERRVAL_OK);
  EXPECT_EQ(aes.m_Id, 0x33);
  EXPECT_EQ(aes.m_Data, 0x3C);
  api->SetJitterFree(true);
  auto& clock = Command<cIOBoardTool>("IOCLOCKBDTOOL");
  EXPECT_EQ(clock.ReadRegisters(0), ERRVAL_OK);
  EXPECT_EQ(clock.m_Id, 0x02);
  EXPECT_EQ(clock.m_Data & 0x01, 0x01);
  api->SetSlotId(0, FENN_EMPTY_SLOT_ID);
  api->ClearCalls();
  // With slot 0 empty the search reads five slots and finds nothing, so no register read follows
  // and the error is printed.
  EXPECT_EQ(clock.ReadRegisters(0), ERRVAL_UNDEFINED);
  EXPECT_EQ(CallsOf(FennOp::ReadIOBackplane).size(), 5u);  // the search only
  EXPECT_THAT(driver.TakeText(), HasSubstr("Error: no IO Clock board found\r\n"));
}

TEST_F(IOTools, PeekAndPokeAnyBackplaneAddress) {
  OpenCard();
  // PEEKIO prints the address as four hex digits and the byte as two.
  EXPECT_THAT(RunIn("IOTOOLS", "PEEKIO 0 0200"), HasSubstr("0200: 33\r\n"));
  // The value 1FF is stored as the byte 0xFF, and the card given becomes the IO master.
  RunIn("IOTOOLS", "POKEIO 0 221 1FF");
  EXPECT_EQ(api->BackplaneLatch(0x221), 0xFF);
  EXPECT_EQ(api->IOMaster(), 0);
  EXPECT_THAT(RunIn("IOTOOLS", "PEEKIO 3 0200"), HasSubstr("Error: 65537 selecting card 3 as the IO Master"));
  api->InjectFault({FennOp::ReadIOBackplane, -1, FennFaultMode::OnNthCall, 1});
  EXPECT_THAT(RunIn("IOTOOLS", "PEEKIO 0 0200"), HasSubstr("PeekIO Command: Error peeking IO through card\r\n"));
  EXPECT_THAT(RunIn("IOTOOLS", "POKEIO 0 A00 1"), HasSubstr("Error: 65546 poking IO"));
}

TEST_F(IOTools, TheTableHoldsItsTenRowsInOrder) {
  OpenCard();
  const char* keywords[] = {"IOCLOCKBDTEST", "IOAINBDTEST", "IOAOUTBDTEST", "IOAESBDTEST", "PEEKIO",
                            "POKEIO", "IOCLOCKBDTOOL", "IOAINBDTOOL", "IOAOUTBDTOOL", "IOAESBDTOOL"};
  // Each row's Count, in the same order as its keyword.
  const s32 minimums[] = {1, 1, 1, 1, 2, 3, 2, 2, 2, 3};
  const auto& rows = engine->Root().IoToolsTable().Children();
  ASSERT_EQ(rows.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(rows[i]->Keyword(), keywords[i]);
    EXPECT_EQ(rows[i]->Count(), minimums[i]);
  }
}

}  // namespace
