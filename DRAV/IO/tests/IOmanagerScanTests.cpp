// The slot scan, the buses, the cards' start-up writes, the poll list and the choice
// lookups of the I/O manager on the simulated backplane.
#include "DRAV/IO/tests/IOmanagerFixture.h"
#include "platform/enums/Errval.h"

#include <algorithm>

namespace {

constexpr u8 kEmpty = 0xFF;
using WriteList = std::vector<std::pair<u32, u32>>;

TEST_F(IOmanagerTest, ClockAESAndAnalogInputCardsGetTheirBusesAndStartUpWrites) {
  MakeBackplane({0x02, 0x33, 0x11, kEmpty, kEmpty});
  mCard->ClearCalls();
  ASSERT_EQ(StartManager(), 0);
  const IOCardTable* table = &mManager->GetIOCardTable();
  ASSERT_EQ(table->inputCardCount, 2u);
  EXPECT_EQ(table->inputCards[0].id, IO_CARD_ANALOG_IN_1);  // analog inputs first
  EXPECT_STREQ(table->inputCards[0].name, "AN 1");
  EXPECT_STREQ(table->inputCards[0].longName, "Analog In Card 1");
  EXPECT_EQ(table->inputCards[1].id, IO_CARD_AES_1);
  EXPECT_STREQ(table->inputCards[1].longName, "AES/EBU Card 1");
  ASSERT_EQ(table->outputCardCount, 1u);
  EXPECT_EQ(table->outputCards[0].id, IO_CARD_AES_1);
  EXPECT_EQ(table->directCard.id, IO_CARD_NONE);

  const WriteList writes = Writes();
  // Clock/MIDI card (slot 0): control 2.
  EXPECT_EQ(writes.at(0), (std::pair<u32, u32>{0x001, 0x02}));
  // AES card (slot 1, base 0x200): control 0, mode 1, ..., routing last: input bus 1 (4)
  // plus output bus 5 (1).
  const u32 aes = 0x200;
  EXPECT_EQ(writes.at(1), (std::pair<u32, u32>{aes + 0x20, 0}));
  EXPECT_EQ(writes.at(2), (std::pair<u32, u32>{aes + 0x40, 1}));
  EXPECT_EQ(writes.at(3), (std::pair<u32, u32>{aes + 0x102, 0x41}));
  const auto routing = std::find(writes.begin(), writes.end(), std::pair<u32, u32>{aes + 0x80, 5});
  ASSERT_NE(routing, writes.end());
  // Analog input card (slot 2, base 0x400): bus 5 is 0x80, written, pulsed and written.
  const WriteList analog(routing + 1, writes.end());
  EXPECT_EQ(analog, (WriteList{{0x401, 0x80}, {0x401, 0x83}, {0x401, 0x80}}));

  IO_CARD_IDENTIFIER id;
  u32 bus;
  mManager->GetUnitInputChoice(0, 0, 0, &id, &bus);
  EXPECT_EQ(id, IO_CARD_ANALOG_IN_1);
  EXPECT_EQ(bus, 5u);
  mManager->GetUnitInputChoice(0, 1, 7, &id, &bus);
  EXPECT_EQ(id, IO_CARD_AES_1);
  EXPECT_EQ(bus, 1u);
  mManager->GetOutputChoice(0, 0, 0, &id, &bus);
  EXPECT_EQ(bus, 5u);

  // The destruction leaves the clock card at 2 (and would clear analog output cards).
  mCard->ClearCalls();
  mManager.reset();
  EXPECT_EQ(Writes(), (WriteList{{0x001, 0x02}}));
}

TEST_F(IOmanagerTest, ScanAndStartUpFailures) {
  struct Case {
    const char* what;
    std::array<u8, FENN_BACKPLANE_SLOTS> slots;
    ERRVAL expected;
  };
  const Case cases[] = {
      {"unknown card type 4", {0x02, 0x40, kEmpty, kEmpty, kEmpty}, ERRVAL_UNDEFINED},
      {"a second clock card", {0x02, 0x02, kEmpty, kEmpty, kEmpty}, ERRVAL_CLOCK_CARD},
      {"a fourth AES card", {0x33, 0x33, 0x33, 0x33, 0x02}, ERRVAL_AES_CARD},
      {"a third analog input", {0x11, 0x11, 0x11, 0x02, kEmpty}, ERRVAL_ANALOG_IN_CARD},
      {"a third analog output", {0x21, 0x21, 0x21, 0x02, kEmpty}, ERRVAL_ANALOG_OUT_CARD},
      {"no clock card", {0x33, kEmpty, kEmpty, kEmpty, kEmpty}, ERRVAL_CLOCK_CARD},
      {"no free input bus", {0x02, 0x10, 0x10, kEmpty, kEmpty}, ERRVAL_UNDEFINED},
      {"a revision without buses", {0x02, 0x35, kEmpty, kEmpty, kEmpty}, ERRVAL_UNDEFINED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeBackplane(c.slots);
    EXPECT_EQ(StartManager(), c.expected);
    mManager.reset();
  }
  EXPECT_NE(ReadLog().find("Nonsense value 04 in Slot 1"), std::string::npos);
}

TEST_F(IOmanagerTest, ACardThatNeverReportsThePollListTimesOut) {
  MakeBackplane({0x02, kEmpty, kEmpty, kEmpty, kEmpty});
  EXPECT_EQ(StartManager(3, false), ERRVAL_TIMED_OUT);
}

// A card whose revision has no routing for the bus it was given refuses to start.
TEST(IOCards, RevisionsWithoutRoutingRefuseToStart) {
  cFennAPI card(nullptr, 1);
  ASSERT_EQ(card.Init(), 0);
  cAESCard aes(&card, 1, 0, 4);
  aes.SetInputBus(1);
  aes.SetOutputBus(4);
  EXPECT_EQ(aes.Init(), ERRVAL_AES_CARD_VERSION);
  cAnalogInCard in(&card, 2, 0, 2);
  in.SetInputBus(1);
  EXPECT_EQ(in.Init(), ERRVAL_ANALOG_IN_CARD_VERSION);
  cAnalogOutCard out(&card, 3, 0, 0);
  out.SetOutputBus(4);
  EXPECT_EQ(out.Init(), ERRVAL_ANALOG_OUT_CARD_VERSION);
}

// Two analog inputs, an analog output, an AES card and three DSP cards.
TEST_F(IOmanagerTest, ChoiceLookupsByPositionAndByIdentifier) {
  MakeBackplane({0x02, 0x11, 0x11, 0x21, 0x33});
  ASSERT_EQ(StartManager(3), 0);
  const IOCardTable* table = &mManager->GetIOCardTable();
  ASSERT_EQ(table->unitChoiceCount[1], 5u);  // AN 1, AN 2, AES 1, DSP1, DSP3
  EXPECT_STREQ(table->unitChoices[1][3].name, "DSP1");
  EXPECT_STREQ(table->unitChoices[1][4].longName, "DSP Card 3");
  struct Get {
    u32 unit, index, channel;
    IO_CARD_IDENTIFIER id;
    u32 bus;
  };
  const Get gets[] = {
      {0, 0, 0, IO_CARD_ANALOG_IN_1, 5}, {0, 1, 3, IO_CARD_ANALOG_IN_2, 1},
      {0, 2, 7, IO_CARD_AES_1, 0},       {0, 3, 0, IO_CARD_DSP_2, 3},
      {1, 3, 0, IO_CARD_DSP_1, 2},       {1, 4, 0, IO_CARD_DSP_3, 4},
      {0, 5, 0, IO_CARD_NONE, 6},        {0, 0, 8, IO_CARD_NONE, 6},
      {3, 0, 0, IO_CARD_NONE, 6},
  };
  for (const Get& g : gets) {
    SCOPED_TRACE(testing::Message() << g.unit << " " << g.index << " " << g.channel);
    IO_CARD_IDENTIFIER id;
    u32 bus;
    mManager->GetUnitInputChoice(g.unit, g.index, g.channel, &id, &bus);
    EXPECT_EQ(id, g.id);
    EXPECT_EQ(bus, g.bus);
  }
  u32 index = 99, bus = 99;
  EXPECT_EQ(mManager->FindUnitInputChoice(2, IO_CARD_DSP_1, 0, &index, &bus), 0);
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(bus, 2u);
  EXPECT_EQ(mManager->FindUnitInputChoice(0, IO_CARD_DSP_1, 0, &index, &bus), ERRVAL_NOT_FOUND)
      << "the unit's own card";
  EXPECT_EQ(mManager->FindUnitInputChoice(0, IO_CARD_AES_2, 0, &index, &bus), ERRVAL_NOT_FOUND)
      << "an absent card";
  EXPECT_EQ(mManager->FindUnitInputChoice(3, IO_CARD_ANALOG_IN_1, 0, &index, &bus), ERRVAL_NOT_FOUND);
  EXPECT_EQ(mManager->FindUnitInputChoice(0, IO_CARD_ANALOG_IN_1, 8, &index, &bus), ERRVAL_NOT_FOUND);
  // Outputs: the analog output card (slot 3) and the AES card (slot 4), in slot order.
  EXPECT_EQ(mManager->FindOutputChoice(1, IO_CARD_AES_1, 2, &index, &bus), 0);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(mManager->FindOutputChoice(1, IO_CARD_ANALOG_OUT_1, 2, &index, &bus), 0);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(bus, 5u);
}

// AES card 3 is routed like AES cards 1 and 2.
TEST_F(IOmanagerTest, AESCardThreeHasItsBuses) {
  MakeBackplane({0x02, 0x33, 0x33, 0x33, kEmpty});
  ASSERT_EQ(StartManager(1), 0);
  u32 index = 0, bus = 0;
  EXPECT_EQ(mManager->FindUnitInputChoice(0, IO_CARD_AES_3, 0, &index, &bus), 0);
  EXPECT_EQ(index, 2u);
  EXPECT_EQ(bus, 0u);
  EXPECT_EQ(mManager->FindOutputChoice(0, IO_CARD_AES_3, 0, &index, &bus), 0);
  EXPECT_EQ(bus, 1u);
}

}  // namespace
