// The Z80 program machinery of the card tools: bank selection and byte writes through the
// write program, the 56k handshake and the memory-test program, on emulated Z80s.
#include "diagnostics/tests/CardFixture.h"

using ::testing::HasSubstr;

namespace {

// A card whose host-status word reads with only its high bits set.
class cHighBitsStatusCard : public cFennAPI {
 public:
  using cFennAPI::cFennAPI;
  // Defers to the base read and keeps its result, then replaces only the host-status word with a
  // value whose low 24 bits are zero. A Z80 signal can therefore never show in that word.
  ERRVAL ReadCardMemory(u32 card, u32 space, u32 address, u32* value) override {
    const ERRVAL result = cFennAPI::ReadCardMemory(card, space, address, value);
    if (space == FENN_HOST_STATUS_SPACE && address == FENN_HOST_STATUS_ADDRESS) *value = 0xFF000000;
    return result;
  }
};

class Z80Machinery : public CardFixture {
 protected:
  // Points the probe at one card and Z80, and its program base at that Z80's DPRAM window. Each
  // test calls this before driving the probe.
  void Use(u16 cardIndex, u16 z80) {
    probe->m_CardIndex = cardIndex;
    probe->m_Z80Index = z80;
    probe->m_ProgramBase = DiagZ80Window(z80);
  }
  // The handshakes acknowledged: writes of the mailbox byte in space 1.
  size_t Handshakes(u32 window) const {
    size_t count = 0;
    // Counts only space-1 writes at the window's offset 0x7FE. Writes elsewhere, such as the
    // program upload, are not counted.
    for (const FennCall& call : CallsOf(FennOp::WriteCardMemory)) {
      if (call.args[0] == 1 && call.args[1] == window + 0x7FE) ++count;
    }
    return count;
  }
};

TEST_F(Z80Machinery, SetZ80BankSelectsTheBankAfterOneHandshake) {
  OpenCard();
  Use(2, 1);
  // Clears the log so the counts below cover only SetZ80Bank's calls, not OpenCard's.
  api->ClearCalls();
  EXPECT_EQ(probe->SetZ80Bank(3), ERRVAL_OK);
  EXPECT_EQ(api->Z80Bank(2, 1), 3u);
  EXPECT_EQ(probe->m_Bank, 3);
  EXPECT_EQ(Handshakes(FENN_DPRAM_WINDOW_Z80_1), 1u);
  EXPECT_FALSE(card->CodeLoaded());

  api->ClearCalls();
  // Bank 4 is rejected before any card call, so the cleared call log stays empty.
  EXPECT_EQ(probe->SetZ80Bank(4), ERRVAL_UNDEFINED);
  EXPECT_THAT(driver.TakeText(), HasSubstr("Bank must be 0-3\r\n"));
  EXPECT_TRUE(api->Calls().empty());
}

// Status 0xC1 yields two writes: the mailbox byte zeroed, then 0x41 (0xC1 with bit 0x80 cleared)
// at address 1. The probe's program base stays on Z80 1's window.
TEST_F(Z80Machinery, Check56kStatusAcknowledgesTheZ80sSignal) {
  OpenCard();
  Use(0, 1);
  api->SetCardWord(0, FENN_HOST_STATUS_SPACE, FENN_HOST_STATUS_ADDRESS, 0xC1);
  api->ClearCalls();
  EXPECT_EQ(probe->Check56kStatus(1, 10), ERRVAL_OK);
  const auto writes = CallsOf(FennOp::WriteCardMemory);
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].args, (std::vector<s64>{1, 0x9D17FE, 0}));
  EXPECT_EQ(writes[1].args, (std::vector<s64>{1, 1, 0x41}));
  EXPECT_EQ(probe->m_ProgramBase, FENN_DPRAM_WINDOW_Z80_1);
}

TEST_F(Z80Machinery, HighStatusBitsKeepTheHandshakeWaiting) {
  OpenCard<cHighBitsStatusCard>();
  Use(0, 0);
  api->ClearCalls();
  // A limit of 25 gives exactly 25 status reads and no acknowledgement write. The report shows the
  // low 24 bits, which are 0x000000 here.
  EXPECT_EQ(probe->Check56kStatus(0, 25), ERRVAL_UNDEFINED);
  EXPECT_EQ(CallsOf(FennOp::ReadCardMemory).size(), 25u);
  EXPECT_TRUE(CallsOf(FennOp::WriteCardMemory).empty());
  EXPECT_THAT(driver.TakeText(), HasSubstr("\r\nCheck56kStatus: Timed out waiting for handshake. Got: 0x000000\r\n"));
}

TEST_F(Z80Machinery, AStaleSignalNoLongerPassesForAHungZ80) {
  OpenCard();
  Use(0, 0);
  // The status already carries Z80 0's signal before any program runs, while the planted fault
  // makes programs hang. SetZ80Bank must still time out, so a signal present beforehand does not
  // count as the handshake.
  api->SetCardWord(0, FENN_HOST_STATUS_SPACE, FENN_HOST_STATUS_ADDRESS, FENN_HOST_STATUS_Z80_0);
  api->PlantZ80Fault(0, 0, FennZ80Fault::ProgramsHang);
  EXPECT_EQ(probe->SetZ80Bank(1), ERRVAL_UNDEFINED);
  EXPECT_THAT(driver.TakeText(), HasSubstr("Timed out waiting for handshake"));
}

TEST_F(Z80Machinery, SetDataAtAddressRunsTheWriteProgramOncePerByteAfterTheBank) {
  OpenCard();
  Use(1, 0);
  probe->m_Bank = 2;
  api->ClearCalls();
  const u8 bytes[3] = {0x12, 0x34, 0x56};
  EXPECT_EQ(probe->SetDataAtAddress(0x4100, 3, bytes), ERRVAL_OK);
  // Four handshakes and four reset releases: one run for the bank selection plus one per byte.
  // Three bytes give 1 + 3 = 4.
  EXPECT_EQ(Handshakes(FENN_DPRAM_WINDOW_Z80_0), 4u);
  EXPECT_EQ(CallsOf(FennOp::ReleaseZ80Reset).size(), 4u);
  for (u16 i = 0; i < 3; ++i) EXPECT_EQ(api->Z80Byte(1, 0, 2, static_cast<u16>(0x4100 + i)), bytes[i]);
}

TEST_F(Z80Machinery, SramTestPassesAndNamesTheFullFailingAddress) {
  OpenCard();
  Use(0, 0);
  ASSERT_EQ(probe->SetZ80Bank(2), ERRVAL_OK);
  probe->m_StartAddress = 0x4000;
  EXPECT_EQ(probe->RunSRAMTest(), ERRVAL_OK);
  EXPECT_THAT(driver.TakeText(), ::testing::Not(HasSubstr("failed")));

  // Plants a stuck bit 0x08 at 0x5123 of bank 2 on card 0's Z80 0. The report must give that full
  // address and expected 00, got 08.
  ASSERT_TRUE(api->Describe("stuck sram:0:0:2:0x5123 0x08 1"));
  EXPECT_EQ(probe->RunSRAMTest(), ERRVAL_UNDEFINED);
  const std::string text = driver.TakeText();
  EXPECT_THAT(text, HasSubstr("\r\nSRAM test failed!!!!!\r\n\r\nError at address 0x5123 on card 0\r\n"
                              "\r\nExpected 00,  got 08\r\n"));
}

TEST_F(Z80Machinery, SendCodeToZ80ReportsTheFailingAddress) {
  OpenCard();
  Use(0, 1);
  // An empty upload succeeds without marking the card's code as loaded.
  EXPECT_EQ(probe->SendCodeToZ80(nullptr, 0), ERRVAL_OK);
  EXPECT_FALSE(card->CodeLoaded());
  // Fails the third card write. The report must name the address being poked at that moment and
  // the timeout's text.
  api->InjectFault({FennOp::WriteCardMemory, -1, FennFaultMode::OnNthCall, 3});
  EXPECT_EQ(probe->SendCodeToZ80(DIAG_WRITE_PROGRAM.data(), DIAG_WRITE_PROGRAM.size()), ERRVAL_UNDEFINED);
  EXPECT_THAT(driver.TakeText(), HasSubstr("\r\nSendCodeToZ80: Error poking address 0x009D1002 on card 0\r\n" +
                                           ErrvalDisplayText(ERRVAL_FENNOC_COMMAND_TIMEOUT)));
}

}  // namespace
