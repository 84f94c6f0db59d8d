/*
 * Tests for the CONFIG tab's card configuration pages, run against a fixture database and a
 * stubbed command queue. The constructor fills the database and hooks the queue, so every
 * partition command and stored-inputs query is recorded as a (unit, group) pair. Build recreates
 * the panel objects and the page the way a link-up does, with the card unit count passed in the
 * context. Typed numbers and highlight moves only start a card's load timer. Expire fires that
 * timer on the model and hands its record to the page, and only then do loads and previews happen.
 */
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cConfigMenuPage.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/PanelFixture.h"
#include "tests/remote_screen/ObjectCommandBytes.h"

#include <memory>

namespace {

// The tab column the page is built at; its soft key and label are read through it.
constexpr u8 TAB = 3;

// Ten configurations at single speed (ids 10 to 19, "S1" to "S10", channels 0 to 3; the
// fourth not available); unit 0 (four machines) runs the first, unit 1 the second. The stored
// routings asked for and the partitionings sent are kept.
class ConfigPages : public PanelFixture {
 protected:
  ConfigPages() {
    database.groups.clear();
    for (u32 i = 0; i < 10; ++i) {
      // With ids 10 to 19, a typed configuration number n maps to id 9+n: a typed 5 loads 14, and
      // a typed 1 loads 10.
      database.groups.push_back({10 + i, 2, "S" + std::to_string(i + 1), {}, 0xF0, 0});
    }
    database.groups[3].available = false;
    database.inputCards = {"AES1"};
    for (u32 unit = 0; unit < 2; ++unit) {
      // Unit 0 runs id 10 (configuration 1) and unit 1 runs id 11 (configuration 2).
      database.units[unit].group = 10 + unit;
      database.units[unit].inputsReadable = true;
    }
    core.onQueue = [this](cCommand* command) {
      // mAnswer sees the command first. Recording follows whatever the answer is, so refused loads
      // are recorded too.
      mAnswer(command);
      if (command->code == CMD_PARTITION_UNIT) {
        // This downcast holds only because the command code names the derived type.
        loads.emplace_back(command->unit, static_cast<cPartitionUnitCommand*>(command)->group);
      } else if (command->code == CMD_GET_STORED_INPUTS) {
        stored.emplace_back(command->unit, static_cast<cGetStoredInputsCommand*>(command)->group);
      }
    };
  }
  // Every record went to an object the pages had created.
  void TearDown() override { EXPECT_EQ(screen.model.Errors(), 0u); }
  // A page as built at a link-up (the remote's screen empty before).
  void Build(u32 cardUnits) {
    // Emptying the model first lets Errors() in TearDown catch any record sent to an object this
    // build did not create.
    screen.model.Clear();
    panel.CreatePanelObjects();
    page = std::make_unique<cConfigMenuPage>(
        REMOTE_UI_CONTEXT{&screen, &panel, nullptr, &panel, nullptr, cardUnits}, TAB);
    page->Create();
    // The calls follow a link-up's order: create, select, activate, then draw the tab label.
    page->Selected();
    page->Activate();
    page->DrawTab();
  }
  // Only the pressed edge is sent; no release follows.
  void Press(u8 key) { page->OnKey(KeyRecord(key, KEY_PRESSED), 0, 0); }
  void Expire(u8 timer) {
    // The model must have the timer running. If it doesn't, the assertion leaves the helper before
    // the page sees an expiry.
    ASSERT_TRUE(screen.model.ExpireTimer(timer));
    page->OnTimer(TimerRecord(timer));
  }
  std::string Label(u8 column) const {
    const auto text = screen.model.LastCommandFor(0, 1025, {column, 1});
    // Drops the trailing terminator byte; a missing or empty record gives empty text.
    return text && !text->empty() ? std::string(text->begin(), text->end() - 1) : "";
  }
  // The card panel's last command: (offset, draw, number, state).
  Bytes CardPanel(u8 id = OBJECT_CARD_PANEL_1) const { return *screen.model.LastCommand(id, 1025); }
  void ChooseCard2() {
    // Opens the tab's menu with its soft key, then picks item 2, the second card.
    page->OnSoftButton(0, TAB);
    panel.PopupList().OnMenuKey(KeyRecord(KEY_DIGIT_0 + 2, KEY_PRESSED));
  }

  std::unique_ptr<cConfigMenuPage> page;
  // Pairs are kept in arrival order.
  std::vector<std::pair<DSP_UNIT_ID, PARTITION_GROUP>> loads;
  std::vector<std::pair<DSP_UNIT_ID, PARTITION_GROUP>> stored;
};

using Pairs = std::vector<std::pair<DSP_UNIT_ID, PARTITION_GROUP>>;

TEST_F(ConfigPages, TheTabAndItsMenuFollowTheCardCount) {
  struct CASE {
    u32 units;
    const char* tab;
    const char* status;
    bool menu;
  };
  // Only two cards give the tab a menu, marked "v". With one card the page configures the system,
  // and with three it offers card 1 alone.
  for (const CASE& item : {CASE{1, "CONFIG", "Configure System", false},
                           CASE{2, "CONFIG v", "Configure DSP Card 1 (DSP 1)", true},
                           CASE{3, "CONFIG", "Configure DSP Card 1 (DSP 1)", false}}) {
    SCOPED_TRACE(item.units);
    // New units are copies of unit 0, so every unit reads as running id 10 with readable inputs.
    database.units.resize(item.units, database.units[0]);
    Build(item.units);
    EXPECT_EQ(Label(TAB), item.tab);
    EXPECT_EQ(LastStatusText(), item.status);
    page->OnSoftButton(0, TAB);
    EXPECT_EQ(panel.PopupList().IsShown(), item.menu);
    // Deactivated before the next case builds a new page.
    page->Deactivate();
  }

  // Two cards: the menu offers both and shows the second card's page.
  database.units.resize(2);
  Build(2);
  page->OnSoftButton(0, TAB);
  // The label shows "^" while the menu is open and "v" once it has closed.
  EXPECT_EQ(Label(TAB), "CONFIG ^");
  EXPECT_EQ(TextOf(OBJECT_POPUP_LIST, 1025), "2 - Configure DSP Card Two");
  panel.PopupList().OnMenuKey(KeyRecord(KEY_DIGIT_0 + 2, KEY_PRESSED));
  EXPECT_EQ(Label(TAB), "CONFIG v");
  EXPECT_EQ(LastStatusText(), "Configure DSP Card 2 (DSP 2)");
  EXPECT_FALSE(screen.model.Object(OBJECT_CONFIGURATION_BROWSER_1)->shown);
  EXPECT_TRUE(screen.model.Object(OBJECT_CONFIGURATION_BROWSER_2)->shown);
}

TEST_F(ConfigPages, ATypedNumberLoadsAtTheTimersExpiryAndTheLastOneWins) {
  Build(2);
  // Both 3 and 5 are typed before the expiry, and only the last one loads: id 14 on unit 0.
  Press(KEY_DIGIT_0 + 3);
  Press(KEY_DIGIT_0 + 5);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(screen.model.Timer(TIMER_CARD_1_LOAD)->periodMs, 400u);
  Expire(TIMER_CARD_1_LOAD);
  EXPECT_EQ(loads, (Pairs{{0, 14}}));
  EXPECT_EQ(LastStatusText(), "Loading Configuration...");

  loads.clear();
  ChooseCard2();
  Press(KEY_DIGIT_0 + 1);
  // Card 2's load timer runs 50 ms, against card 1's 400, and choosing card 2 has stopped card 1's
  // timer.
  EXPECT_EQ(screen.model.Timer(TIMER_CARD_2_LOAD)->periodMs, 50u);
  EXPECT_FALSE(screen.model.IsTimerRunning(TIMER_CARD_1_LOAD));
  Expire(TIMER_CARD_2_LOAD);
  EXPECT_EQ(loads, (Pairs{{1, 10}}));
}

TEST_F(ConfigPages, RefusedLoadsReturnToTheCurrentConfiguration) {
  Build(2);
  struct CASE {
    ERRVAL answer;
    const char* status;
    bool box;
  };
  for (const CASE& item : {CASE{ERRVAL_ALREADY_PARTITIONED, "Configuration Already Loaded", false},
                           CASE{ERRVAL_AUTOMATION_ACTIVE, "-", true}}) {
    SCOPED_TRACE(item.answer);
    // The partition command is answered with each refusal in turn.
    answers[CMD_PARTITION_UNIT] = item.answer;
    // A marker text shows whether the refusal replaced the status line or left it alone.
    panel.SetStatusText("-");
    Press(KEY_DIGIT_0 + 2);
    Expire(TIMER_CARD_1_LOAD);
    EXPECT_EQ(LastStatusText(), item.status);
    EXPECT_EQ(BoxShown(), item.box);
    // After a refusal the preview is dropped and the card panel is back on configuration 1.
    EXPECT_EQ(page->Current().Browser().PreviewIndex(), CONFIG_NONE);
    EXPECT_EQ(screen.model.LastCommand(OBJECT_CONFIGURATION_BROWSER_1, 1035), (Bytes{255}));
    EXPECT_EQ(CardPanel(), (Bytes{1, 0}));  // configuration 1, single speed
  }
  EXPECT_EQ(BoxText(),
            "Cannot Load a New Configuration While Running Automation...\nPress OK to continue "
            "using the current configuration");
}

TEST_F(ConfigPages, AHighlightIsPreviewedOnlyAtTheExpiryAndCancelReturns) {
  Build(2);
  EXPECT_EQ(CardPanel(), (Bytes{1, 0}));
  // The highlight moves at once, but nothing is asked for until the expiry. Then the stored inputs
  // of id 11 are queried and configuration 2 is previewed.
  Press(KEY_DOWN);  // configuration 2
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(CardPanel(), (Bytes{1, 0}));
  Expire(TIMER_CARD_1_LOAD);
  EXPECT_EQ(stored, (Pairs{{0, 11}}));
  EXPECT_EQ(CardPanel(), (Bytes{2, 0}));
  Press(KEY_DOWN);
  // Configuration 4 is drawn with state 2, where the available ones were drawn with 0.
  Press(KEY_DOWN);  // configuration 4 is not available
  Expire(TIMER_CARD_1_LOAD);
  EXPECT_EQ(CardPanel(), (Bytes{4, 2}));
  // A preview puts CANCEL on soft key column 7.
  EXPECT_EQ(Label(7), "CANCEL");

  // Cancel restores the running configuration and clears the label, and nothing has been loaded.
  Press(KEY_SOFT_CANCEL);
  EXPECT_EQ(LastStatusText(), "Preview Canceled");
  EXPECT_EQ(CardPanel(), (Bytes{1, 0}));
  EXPECT_EQ(Label(7), "");
  EXPECT_TRUE(loads.empty());

  // The second card numbers its machines after the first card's four.
  ChooseCard2();
  Press(KEY_DOWN);
  Expire(TIMER_CARD_2_LOAD);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_CARD_PANEL_2, 1025, {4, 1}), (Bytes{3, 0}));
  // On unit 1, moving down from id 11 queries id 12.
  EXPECT_EQ(stored.back(), (std::pair<DSP_UNIT_ID, PARTITION_GROUP>{1, 12}));
}

// A choice the timer dropped (the preview left for the routing, or the page left) is never
// loaded by a later highlight.
TEST_F(ConfigPages, AStaleChoiceLoadsNothing) {
  Build(2);
  cCardConfigPage& card = page->Current();
  Press(KEY_DIGIT_0 + 3);
  // Moving focus to the input routing and back drops the pending typed 3.
  card.OnOptionsEvent(0, OPTIONS_CHOSEN, 1, 0);  // to the input routing
  EXPECT_EQ(card.Focused(), &card.Inputs());
  card.OnOptionsEvent(0, OPTIONS_CHOSEN, 0, 0);  // back to the browser
  Press(KEY_DOWN);
  Expire(TIMER_CARD_1_LOAD);
  // The expiry previews the highlight only.
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(CardPanel(), (Bytes{2, 0}));  // only previewed

  Press(KEY_DIGIT_0 + 3);
  // Leaving the page and coming back also drops the typed choice.
  page->Deactivate();
  page->Activate();
  Press(KEY_DOWN);
  Expire(TIMER_CARD_1_LOAD);
  EXPECT_TRUE(loads.empty());
}

}  // namespace
