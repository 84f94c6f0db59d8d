// The card object: its range checks, opening and closing, the code-loaded flag and the
// backplane listing and search.
#include "diagnostics/tests/CardFixture.h"

#include <functional>

using ::testing::HasSubstr;

namespace {

class ReverbCardAccess : public CardFixture {};

TEST_F(ReverbCardAccess, ChecksRefuseBeforeTheCardIsCalled) {
  OpenCard();
  u8 bytes[40] = {};
  u32 word = 0;
  // One refusal case: the call, its expected result, the API op it would reach, and whether that
  // op must be called exactly once.
  struct Row {
    const char* what;
    std::function<ERRVAL()> call;
    ERRVAL expected;
    FennOp op;
    bool called;
  };
  // Sizes up to 32 bytes pass and 33 are refused with the format error. Writes to card 3, space 3
  // and block 3 are refused as undefined before the API is called, while a read from card 3 is
  // passed on for the API to refuse.
  const Row rows[] = {
      {"32 bytes go to the card", [&] { return card->ReadZ80Memory(0, 0, 0, 0x100, 32, bytes); }, ERRVAL_OK,
       FennOp::ReadZ80Memory, true},
      {"33 bytes are the card's format error",
       [&] { return card->ReadZ80Memory(0, 0, 0, 0x100, 33, bytes); }, ERRVAL_FENNOC_Z80_FORMAT,
       FennOp::ReadZ80Memory, false},
      {"33 bytes written", [&] { return card->WriteZ80Memory(0, 0, 0, 0x100, 33, bytes); }, ERRVAL_FENNOC_Z80_FORMAT,
       FennOp::WriteZ80Memory, false},
      {"write to card 3", [&] { return card->WriteCardMemory(3, 0, 0x9D0000, 1); }, ERRVAL_UNDEFINED,
       FennOp::WriteCardMemory, false},
      {"read from card 3 is the card's to refuse", [&] { return card->ReadCardMemory(3, 0, 0x9D0000, &word); },
       ERRVAL_FENNOC_CARD_RANGE, FennOp::ReadCardMemory, true},
      {"read space 3", [&] { return card->ReadCardMemory(0, 3, 0, &word); }, ERRVAL_UNDEFINED, FennOp::ReadCardMemory,
       false},
      {"write space 3", [&] { return card->WriteCardMemory(0, 3, 0, 0); }, ERRVAL_UNDEFINED, FennOp::WriteCardMemory,
       false},
      {"mixer register of block 3", [&] { return card->ReadCMIXRegister(0, 3, 0x7B, bytes); }, ERRVAL_UNDEFINED,
       FennOp::WriteCardMemory, false},
      {"hold Z80 of card 3", [&] { return card->HoldZ80Reset(3, 0); }, ERRVAL_UNDEFINED, FennOp::HoldZ80Reset, false},
      {"backplane of card 3", [&] { return card->ReadIOBackplane(3, 0, bytes); }, ERRVAL_UNDEFINED,
       FennOp::ReadIOBackplane, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    api->ClearCalls();
    EXPECT_EQ(row.call(), row.expected);
    // Rows marked called must reach the API exactly once; the others not at all.
    EXPECT_EQ(CallsOf(row.op).size(), row.called ? 1u : 0u);
  }
}

TEST_F(ReverbCardAccess, EveryOperationRefusesWhileNotOpen) {
  cReverbCard closed(&RecordCardPrint, 3);
  u8 bytes[8] = {};
  u32 word = 0;
  const std::function<ERRVAL()> calls[] = {
      [&] { return closed.LoadCode(0); },
      [&] { return closed.EnableCMIXEngine(0, 1); },
      [&] { return closed.ReadZ80Memory(0, 0, 0, 0, 1, bytes); },
      [&] { return closed.WriteZ80Memory(0, 0, 0, 0, 1, bytes); },
      [&] { return closed.HoldZ80Reset(0, 0); },
      [&] { return closed.ReleaseZ80Reset(0, 0); },
      [&] { return closed.HoldChipReset(0, 0); },
      [&] { return closed.ReleaseChipReset(0, 0); },
      [&] { return closed.StartZ80Program(0, 0, 0x4020); },
      [&] { return closed.ReadCardMemory(0, 0, 0, &word); },
      [&] { return closed.WriteCardMemory(0, 0, 0, 0); },
      [&] { return closed.SetIOMaster(0); },
      [&] { return closed.ReadIOBackplane(0, 0, bytes); },
      [&] { return closed.WriteIOBackplane(0, 0, 0); },
      [&] { return closed.WriteCMIXRegister(0, 0, 0, 0); },
      [&] { return closed.WriteCMIXMap(0, 0, bytes, 1, 0x80); },
      [&] { return closed.WriteCMIXMemory(0, 0, 0, 0); },
      [&] { return closed.ReadCMIXRegister(0, 0, 0, bytes); },
      [&] { return closed.DisplayIOCardInfo(0); },
  };
  // Every operation on the unopened object returns ERRVAL_UNDEFINED, and GetIOCardAddress returns
  // DIAG_NO_IO_CARD.
  for (const auto& call : calls) EXPECT_EQ(call(), ERRVAL_UNDEFINED);
  EXPECT_EQ(closed.GetIOCardAddress(0, IO_BOARD_AES), DIAG_NO_IO_CARD);
  EXPECT_EQ(CardPrints(), "");  // the object itself prints nothing for a refusal
  EXPECT_FALSE(closed.IsOpen());
  // IsOpen itself prints the refusal message.
  EXPECT_EQ(CardPrints(), "Reverb card is NOT open\r\n");
}

TEST_F(ReverbCardAccess, OpenFailsOnlyWhenInitGivesMinusOne) {
  struct Row {
    ERRVAL init;
    bool opens;
  };
  // Only an init result of ERRVAL_UNDEFINED makes Open fail. Another error, such as
  // ERRVAL_FENNOC_INIT, still opens the card and sets the code-loaded flag.
  for (const Row row : {Row{ERRVAL_UNDEFINED, false}, Row{ERRVAL_OK, true}, Row{ERRVAL_FENNOC_INIT, true}}) {
    SCOPED_TRACE(row.init);
    CardPrints().clear();
    // The factory builds an emulated API whose init returns the row's result.
    SetFennAPIFactory([row](FENN_PRINTF print, u32) {
      auto made = std::make_unique<cFennAPI>(print, EmulatedCards());
      made->SetInitResult(row.init);
      return made;
    });
    cReverbCard object(&RecordCardPrint, 3);
    EXPECT_EQ(object.Open(), row.opens ? ERRVAL_OK : ERRVAL_UNDEFINED);
    EXPECT_EQ(object.Api() != nullptr, row.opens);
    EXPECT_EQ(object.CodeLoaded(), row.opens);
    EXPECT_EQ(CardPrints(), row.opens ? "" : "Error initializing Reverb card\r\n");
  }
  // A factory that returns no API makes Open fail with the driver message.
  SetFennAPIFactory([](FENN_PRINTF, u32) { return std::unique_ptr<cFennAPI>(); });
  cReverbCard none(&RecordCardPrint, 3);
  CardPrints().clear();
  EXPECT_EQ(none.Open(), ERRVAL_UNDEFINED);
  EXPECT_EQ(CardPrints(), "Error opening Reverb card driver\r\n");
}

TEST_F(ReverbCardAccess, LoadCodeDownloadsOnlyWhileTheFlagIsClear) {
  OpenCard();
  // Open sets the code-loaded flag, so nothing is downloaded here.
  EXPECT_EQ(card->LoadCode(1), ERRVAL_OK);
  EXPECT_EQ(api->CodeDownloads(1), 0u);
  card->ClearCodeLoaded();
  EXPECT_EQ(card->LoadCode(1), ERRVAL_OK);
  EXPECT_EQ(card->LoadCode(1), ERRVAL_OK);
  // LoadCode does not set the flag itself: both calls made after the clear download, giving 2.
  EXPECT_EQ(api->CodeDownloads(1), 2u);
  EXPECT_EQ(card->Open(), ERRVAL_OK);  // the object stays; the flag is set again
  EXPECT_EQ(card->LoadCode(1), ERRVAL_OK);
  EXPECT_EQ(api->CodeDownloads(1), 2u);

  // Close drops the API object, after which LoadCode is refused. The next Open builds a new,
  // initialised API with no downloads.
  card->Close();
  EXPECT_EQ(card->Api(), nullptr);
  EXPECT_EQ(card->LoadCode(1), ERRVAL_UNDEFINED);
  EXPECT_EQ(card->Open(), ERRVAL_OK);  // a new card object
  ASSERT_NE(card->Api(), nullptr);
  EXPECT_EQ(card->Api()->CodeDownloads(1), 0u);
  EXPECT_TRUE(card->Api()->Initialised());
}

TEST_F(ReverbCardAccess, GetIOCardAddressFindsTheBoardOrNone) {
  OpenCard();
  api->SetSlotId(1, FENN_EMPTY_SLOT_ID);
  api->SetSlotId(2, 0x31);
  // Emptying slot 1 and giving slot 2 the id 0x31 moves the AES board to slot 2 at 0x400, so
  // Analog In is no longer found.
  EXPECT_EQ(card->GetIOCardAddress(0, IO_BOARD_AES), 0x400);
  EXPECT_EQ(card->GetIOCardAddress(0, IO_BOARD_CLOCK), 0x000);
  EXPECT_EQ(card->GetIOCardAddress(0, IO_BOARD_ANALOG_IN), DIAG_NO_IO_CARD);  // slot 2 holds the AES board now
  EXPECT_EQ(CardPrints(), "");
  // When the second slot read fails, the search gives DIAG_NO_IO_CARD and prints its message.
  api->InjectFault({FennOp::ReadIOBackplane, -1, FennFaultMode::OnNthCall, 2});
  EXPECT_EQ(card->GetIOCardAddress(0, IO_BOARD_AES), DIAG_NO_IO_CARD);
  EXPECT_EQ(CardPrints(), "Error peeking IO card in GetIOCardAddress\r\n");
}

TEST_F(ReverbCardAccess, DisplayIOCardInfoListsEverySlot) {
  OpenCard();
  const std::string defaultList =
      "IO Card Info:\r\n"
      "   Card 0: Clock Version 2\r\n"
      "   Card 1: AES Version 3\r\n"
      "   Card 2: Analog In Version 1\r\n"
      "   Card 3: Analog Out Version 1\r\n"
      "   Card 4: unknown\r\n";
  EXPECT_EQ(card->DisplayIOCardInfo(0), ERRVAL_OK);
  EXPECT_EQ(CardPrints(), defaultList);
  EXPECT_EQ(api->IOMaster(), 0);
  CardPrints().clear();
  // An id of 0xF2 in slot 4 is still listed as unknown.
  api->SetSlotId(4, 0xF2);
  EXPECT_EQ(card->DisplayIOCardInfo(0), ERRVAL_OK);
  EXPECT_EQ(CardPrints(), defaultList);

  CardPrints().clear();
  // Reads 1 and 2 list cards 0 and 1; read 3 fails, printing the error and returning the API's
  // timeout.
  api->InjectFault({FennOp::ReadIOBackplane, -1, FennFaultMode::OnNthCall, 3});
  EXPECT_EQ(card->DisplayIOCardInfo(0), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  EXPECT_THAT(CardPrints(), HasSubstr("   Card 1: AES Version 3\r\nError peeking IO card in DisplayIOCardInfo\r\n"));
  CardPrints().clear();
  api->InjectFault({FennOp::SetIOMaster, -1, FennFaultMode::OnNthCall, 1});
  EXPECT_EQ(card->DisplayIOCardInfo(0), ERRVAL_UNDEFINED);
  // A failing SetIOMaster call prints only the header and its message and returns
  // ERRVAL_UNDEFINED.
  EXPECT_EQ(CardPrints(), "IO Card Info:\r\nError setting the IO Master\n\r\n");
}

TEST_F(ReverbCardAccess, ReadCMIXRegisterGoesThroughTheBlocksPorts) {
  OpenCard();
  ASSERT_EQ(card->WriteCMIXRegister(2, 1, 0x48, 0x5A), ERRVAL_OK);
  api->ClearCalls();
  u8 value = 0;
  EXPECT_EQ(card->ReadCMIXRegister(2, 1, 0x48, &value), ERRVAL_OK);
  EXPECT_EQ(value, 0x5A);
  const auto writes = CallsOf(FennOp::WriteCardMemory);
  ASSERT_EQ(writes.size(), 1u);
  // The read makes a single card-memory write, of register 0x48 to a block-dependent address,
  // before reading the value back.
  EXPECT_EQ(writes[0].args, (std::vector<s64>{0, 0x9D3000, 0x48}));
  value = 0x11;
  api->InjectFault({FennOp::ReadCardMemory, -1, FennFaultMode::OnNthCall, 1});
  EXPECT_EQ(card->ReadCMIXRegister(2, 1, 0x48, &value), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  // When the read fails, the output byte keeps its earlier value.
  EXPECT_EQ(value, 0x11);
}

}  // namespace
