/*
 * Tests the meter and system-menu pages over the edit-page fixture, with both units given the same
 * input routing. The meter page titles and labels its bars from the current machine's card and
 * routing, and sends mode and clear commands from its options row. The system page keeps a ring of
 * broadcast messages that digit keys browse. Its soft key opens the system popup menu and flips
 * the tab's arrow.
 */
#include "remote/pages/cMeterPage.h"
#include "remote/pages/cSystemMenuPage.h"
#include "remote/pages/tests/EditPageFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class ControlPages : public EditPageFixture {
 protected:
  // Inputs 0 to 3 come from card 0 and 4 to 7 from card 1, each on the channel of its own index.
  // Entry 1 is then pointed past the unit's cards and entry 2 past a card's channels, so some bars
  // must read "OFF".
  ControlPages() {
    database.inputCards = {"ANA1", "A twenty-char name!!"};
    UNIT_INPUT_REQUEST inputs{};
    for (u32 i = 0; i < 8; ++i) {
      inputs.cardPosition[i] = i < 4 ? 0 : 1;
      inputs.channel[i] = i;
    }
    inputs.cardPosition[1] = 5;  // beyond the unit's cards
    inputs.channel[2] = 8;       // beyond the channels
    for (u32 unit : {0, 1}) {
      database.units[unit].inputs = inputs;
      database.units[unit].inputsReadable = true;
    }
  }

  std::string Label(u8 bar) const {
    auto text = screen.model.LastCommandFor(OBJECT_INPUT_METERS, 1025, {bar, 1});
    return text && !text->empty() ? std::string(text->begin(), text->end() - 1) : "<none>";
  }
  std::string Body(u8 id) const { return TextOf(id, 1026); }

  cMeterPage meters{context, 2};
  cSystemMenuPage system{context, 1};
};

// Card 2 runs "5-in/5-out and 2-in/5-out" (machines 5 and 6): each machine labels only the
// channels it takes.
TEST_F(ControlPages, MetersNameTheInputsOfTheChannelsTheMachineUses) {
  // The twenty-character card name is expected cut to its first eight characters, "A twenty", with
  // no channel number after it. The entries routed out of range read "OFF" for machine 4.
  const struct {
    s32 machine;
    std::vector<std::string> labels;
  } cases[] = {
      // Channel 1 comes from beyond the unit's cards, channel 2 beyond a card's channels.
      {4, {"ANA1: 1", "OFF", "OFF", "ANA1: 4", "A twenty", "OFF", "OFF", "OFF"}},
      {5, {"OFF", "OFF", "OFF", "OFF", "OFF", "A twenty", "A twenty", "OFF"}},
  };
  meters.Create();
  for (const auto& c : cases) {
    MakeCurrent(c.machine);
    meters.Activate();
    EXPECT_EQ(TextOf(OBJECT_INPUT_METERS, 1032), "DSP CARD 2\nINPUTS");
    // The unary plus prints the u8 bar as a number rather than as a character.
    for (u8 bar = 0; bar < 8; ++bar) EXPECT_EQ(Label(bar), c.labels[bar]) << c.machine << " " << +bar;
    meters.Deactivate();
  }
  EXPECT_EQ(screen.model.Errors(), 0u);
}

// No MakeCurrent here, so no machine is current. Option 3 is still expected to send exactly one
// clear command (1028) and its status text.
TEST_F(ControlPages, MetersWithoutAMachineShowAnEmptyTitleAndClearNoHold) {
  meters.Create();
  meters.Activate();
  EXPECT_EQ(TextOf(OBJECT_INPUT_METERS, 1032), "");
  screen.ClearRecords();
  meters.OnOptionsEvent(0, OPTIONS_CHOSEN, 3, 0);
  EXPECT_EQ(Sent(OBJECT_INPUT_METERS, 1028), 1u);
  EXPECT_EQ(LastStatusText(), "Clear Meters");
}

// Option 2 is expected to send mode command 1027 with part {2, 0} and body {1, 0}. Option 0 sends
// {0, 0} under part {0, 0}. Reactivating the options row redraws the chosen mode's label.
TEST_F(ControlPages, MeterOptionsChooseTheModeAndClearTheUnitsHold) {
  MakeCurrent(0);
  meters.Create();
  meters.Activate();
  meters.OnOptionsEvent(0, OPTIONS_CHOSEN, 2, 0);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_INPUT_METERS, 1027, {2, 0}), (Bytes{1, 0}));
  EXPECT_EQ(LastStatusText(), "Peak Decay");
  meters.OnOptionsEvent(0, OPTIONS_CHOSEN, 0, 0);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_INPUT_METERS, 1027, {0, 0}), (Bytes{0, 0}));
  meters.OnOptionsEvent(0, OPTIONS_DEACTIVATED, 0, 0);
  EXPECT_EQ(LastStatusText(), "Output Options Disabled");
  meters.OnOptionsEvent(0, OPTIONS_ACTIVATED, 0, 0);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_SCREEN_OPTIONS_ROW, 1025, {2, 1}), Text("PEAK DCY"));
}

TEST_F(ControlPages, TheMessageRingKeepsTheLastTenInOrder) {
  system.Create();
  cSystemMessagesBox& box = system.InfoPage().Messages();
  const auto view = [&](u8 digit) {
    system.OnKey(KeyRecord(static_cast<u8>(KEY_DIGIT_0 + digit), KEY_PRESSED), 0, 0);
    return Body(OBJECT_SYSTEM_MESSAGES);
  };
  const std::string prompt = "Press # Keys to View Last 10 Messages:\n\nViewing Message ";
  // Three messages fill slots 1 to 3. The newest is shown, and an unfilled slot such as 5 shows an
  // empty body.
  for (int i = 1; i <= 3; ++i) {
    system.OnSignal(cAsyncTextMsg(nullptr, ("message " + std::to_string(i)).c_str()));
  }
  EXPECT_EQ(Body(OBJECT_SYSTEM_MESSAGES), prompt + "3\n\nmessage 3");
  EXPECT_EQ(view(3), prompt + "3\n\nmessage 3");
  EXPECT_EQ(view(5), prompt + "5\n\n");
  // Twelve messages in all overflow the ten-slot ring. Slot 1 then holds message 3 and slot 10
  // message 12, and digit 0 picks slot 10.
  for (int i = 4; i <= 12; ++i) {
    system.OnSignal(cAsyncTextMsg(nullptr, ("message " + std::to_string(i)).c_str()));
  }
  EXPECT_EQ(Body(OBJECT_SYSTEM_MESSAGES), prompt + "10\n\nmessage 12");
  EXPECT_EQ(view(1), prompt + "1\n\nmessage 3");
  EXPECT_EQ(view(0), prompt + "10\n\nmessage 12");
  // A release or another key changes nothing; a percent sign is shown as it stands.
  screen.ClearRecords();
  system.OnKey(KeyRecord(KEY_DIGIT_1, KEY_RELEASED), 0, 0);
  system.OnKey(KeyRecord(KEY_UP, KEY_PRESSED), 0, 0);
  EXPECT_TRUE(screen.sent.empty());
  system.OnSignal(cAsyncTextMsg(nullptr, "50% off"));
  EXPECT_EQ(Body(OBJECT_SYSTEM_MESSAGES), prompt + "10\n\n50% off");

  // A 300-character message is clipped to SYSTEM_MESSAGE_MAX. (Count() - 1) % SYSTEM_MESSAGES
  // indexes the newest slot.
  const std::string long300(300, 'x');
  box.AddMessage(false, long300.c_str());
  EXPECT_EQ(std::strlen(box.Slot((box.Count() - 1) % SYSTEM_MESSAGES)), SYSTEM_MESSAGE_MAX);
}

// The tab's arrow is expected as "v" while the popup is closed and "^" while it is open. Choosing
// item 1 by digit closes the popup and restores "v".
TEST_F(ControlPages, TheSystemTabsSoftKeyOpensMenuSixteen) {
  system.Create();
  system.Activate();
  system.DrawTab();
  EXPECT_EQ(screen.model.LastCommandFor(0, 1025, {1, 1}), Text("SYSTEM v"));
  EXPECT_EQ(system.OnSoftButton(0, 1), 0u);
  EXPECT_EQ(panel.PopupList().MenuShown(), s32{MENU_SYSTEM});
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_POPUP_LIST, 1025, {0, 0}), Text("1 - System Information"));
  EXPECT_EQ(screen.model.LastCommand(OBJECT_POPUP_LIST, 1029), (Bytes{84, 0}));
  EXPECT_EQ(screen.model.LastCommandFor(0, 1025, {1, 1}), Text("SYSTEM ^"));
  panel.PopupList().OnMenuKey(KeyRecord(KEY_DIGIT_1, KEY_PRESSED));
  EXPECT_FALSE(panel.PopupList().IsShown());
  EXPECT_EQ(screen.model.LastCommandFor(0, 1025, {1, 1}), Text("SYSTEM v"));
  // The revisions are read at every showing.
  EXPECT_EQ(TextOf(OBJECT_REVISION_BOX_2, 1026).substr(0, 6), "Rev:  ");
  // A changed stored version appears only after a Deactivate/Activate pair, because the text is
  // read at each showing.
  panel.StoreFirmwareVersion(2, 0, 'A');
  system.Deactivate();
  system.Activate();
  EXPECT_EQ(TextOf(OBJECT_REVISION_BOX_1, 1026), "Rev:  " + panel.FirmwareVersionText());
}

}  // namespace
