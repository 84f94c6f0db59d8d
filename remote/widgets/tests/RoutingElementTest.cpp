#include "DRAV/interface/UnitCommands.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cRoutingElement.h"

#include <cstring>

namespace {

// Unit 0 runs group 7 (channels 0 to 3 in use), unit 1 group 8 (channel 0 only); two input
// cards. A selection goes into the scripted routing as the core would store it.
class RoutingElement : public PanelFixture {
 protected:
  RoutingElement() {
    database.groups.clear();
    database.groups.push_back({7, 2, "Two", {}, 0xF0, 0});
    database.groups.push_back({8, 1, "One", {}, 0x80, 0});
    database.units[0].group = 7;
    database.units[1].group = 8;
    database.inputCards = {"AES1", "ANA1"};
    database.inputCardLongNames = {"AES Card 1", "Analog Card 1"};
    for (u32 unit = 0; unit < 2; ++unit) {
      database.units[unit].inputsReadable = true;
      for (u32 c = 0; c < ROUTING_CHANNELS; ++c) {
        database.units[unit].inputs.cardPosition[c] = 1;
        database.units[unit].inputs.channel[c] = c;
        database.units[unit].inputs.cardIdentifier[c] = 100 + c;
      }
    }
    core.onQueue = [this](cCommand* command) {
      mAnswer(command);
      if (command->code == CMD_UNIT_SELECT_INPUT) {
        selected.push_back(static_cast<cUnitSelectInputCommand*>(command)->request);
        database.units[command->unit].inputs = selected.back();
      }
    };
    element.Create();
    element.Refresh(1);
  }
  void Press(u8 key) { element.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0, 0); }
  std::string Cell(u32 cell) const {
    auto text = screen.model.LastCommandFor(OBJECT_INPUT_CHANNELS_1, 1026, {static_cast<u8>(cell), 0});
    return text ? std::string(text->begin(), text->end() - 1) : "?";
  }

  std::vector<UNIT_INPUT_REQUEST> selected;
  cInputRouting element{&screen, OBJECT_INPUT_CHANNELS_1, panel, 0, nullptr, 0};
};

TEST_F(RoutingElement, FocusReachesOnlyTheChannelsInUse) {
  EXPECT_EQ(screen.model.LastCommand(OBJECT_INPUT_CHANNELS_1, 1030), (std::vector<u8>{0xF0, 0}));
  EXPECT_EQ(element.SetFocus(1, 1, FOCUS_LEFT), 0u);  // from the right
  EXPECT_EQ(element.CursorCell(), 3u);
  EXPECT_EQ(element.OnArrowRight(), 0u);  // channel 4 is not in use: the page moves on
  EXPECT_EQ(element.OnArrowLeft(), 1u);
  EXPECT_EQ(element.CursorCell(), 2u);
  EXPECT_EQ(element.OnArrowDown(), 1u);
  EXPECT_EQ(element.CursorCell(), 10u);
  EXPECT_EQ(element.OnArrowDown(), 0u);
  EXPECT_EQ(element.SetFocus(1, 1, FOCUS_RIGHT), 0u);  // from the left
  EXPECT_EQ(element.CursorCell(), 0u);

  database.units[0].group = 99;  // no group: nothing in use, the focus is refused
  cInputRouting empty{&screen, OBJECT_INPUT_CHANNELS_2, panel, 0, nullptr, 0};
  empty.Create();
  EXPECT_NE(empty.SetFocus(1, 1, FOCUS_INITIAL), 0u);
}

TEST_F(RoutingElement, CardStepsGoThroughOffAndKeepTheCardIdentifiers) {
  element.SetFocus(1, 1, FOCUS_RIGHT);  // card cell of channel 0, card 1 (ANA1)
  Press(KEY_NEXT);
  Press(KEY_NEXT);
  Press(KEY_NEXT);
  ASSERT_EQ(selected.size(), 3u);
  EXPECT_EQ(selected[0].cardPosition[0], 2u);  // off
  EXPECT_EQ(selected[1].cardPosition[0], 0u);
  EXPECT_EQ(selected[2].cardPosition[0], 1u);
  EXPECT_EQ(LastStatusText(), "Analog Card 1 Ch-1 Shared");  // unit 1's channel 0 takes it too
  for (const UNIT_INPUT_REQUEST& request : selected) {
    EXPECT_EQ(request.cardIdentifier[0], 100u);
    EXPECT_EQ(request.cardIdentifier[7], 107u);
  }
  Press(KEY_DIGIT_1 + 3);  // 4: past the cards and off, refused
  EXPECT_EQ(selected.size(), 3u);
  Press(KEY_DIGIT_1 + 2);  // 3: off
  EXPECT_EQ(selected.back().cardPosition[0], 2u);
  Press(KEY_DIGIT_1 + 1);  // the second card (d - 1 = 1)
  EXPECT_EQ(selected.back().cardPosition[0], 1u);
  element.OnArrowDown();
  Press(KEY_DIGIT_1 + 4);  // channel 5
  EXPECT_EQ(selected.back().channel[0], 4u);
  Press(KEY_PREVIOUS);
  EXPECT_EQ(selected.back().channel[0], 3u);
}

TEST_F(RoutingElement, SharedChannelsAreMarked) {
  // Unit 1's channel 0 and unit 0's channel 2 both take ANA1 channel 3.
  database.units[0].inputs.channel[2] = 2;
  database.units[1].inputs.channel[0] = 2;
  element.Refresh(1);
  EXPECT_EQ(Cell(10), "3 S");
  EXPECT_EQ(Cell(9), "2");
  EXPECT_EQ(Cell(0), "ANA1");
  element.SetFocus(1, 1, FOCUS_INITIAL);
  element.OnArrowRight();
  element.OnArrowRight();
  EXPECT_EQ(LastStatusText(), "Analog Card 1 Ch-3 Shared");

  database.units[0].inputs.cardPosition[3] = 5;  // off
  element.Refresh(1);
  EXPECT_EQ(Cell(3), "OFF");
  EXPECT_EQ(Cell(11), "X");

  database.units[0].inputsReadable = false;  // a failed read sends nothing
  screen.ClearRecords();
  EXPECT_EQ(element.Refresh(1), -1);
  Press(KEY_NEXT);
  EXPECT_TRUE(screen.Records().empty());
}

}  // namespace
