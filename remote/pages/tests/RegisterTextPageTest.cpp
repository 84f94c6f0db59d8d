/*
 * Tests for the register text page: the constructor fills the database so that machines 0 and 1
 * each have a pending program name and register row 7 has a bank name, then creates the page with
 * machine 0 current. Each test then drives the page with keyboard keys, async signals, options
 * events or joystick records. It checks the per-machine pending names, the shown objects, the
 * popup list and status texts, and the bank commands recorded by the fixture.
 */
#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cRegisterTextPage.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/KeyboardCharacters.h"

#include <cstdio>

namespace {

// Machines 0 and 1 run programs 2 and 3 of preset bank 5; register bank row 7 is "Strings".
class RegisterTextPage : public PanelFixture {
 protected:
  RegisterTextPage() {
    BankDataStructure preset{};
    for (u32 slot = 0; slot < PROGRAMS_PER_BANK; ++slot) {
      preset.presets[slot].valid = 1;
      // Each slot is named after its index, so program 2 reads "Hall 2" and program 7 reads "Hall
      // 7".
      std::snprintf(preset.presets[slot].info.name, PRESET_NAME_SIZE, "Hall %u", slot);
    }
    database.banks[5] = preset;
    BankDataStructure registers{};
    std::snprintf(registers.name, sizeof registers.name, "Strings");
    database.banks[2048 + 7] = registers;
    for (u32 machine = 0; machine < 2; ++machine) {
      database.units[0].partitions[machine].bank = 5;
      // Machine 0 gets program 2 and machine 1 gets program 3, which gives the pending names "Hall
      // 2" and "Hall 3".
      database.units[0].partitions[machine].preset = static_cast<s32>(2 + machine);
    }
    MakeCurrent(0);
    page.Create();
  }
  void Type(const char* letters) {
    // Each character goes in as its own pressed keyboard record; the test below shows uppercase
    // input arriving as lowercase ("AB" becomes "ab").
    for (const char* c = letters; *c != '\0'; ++c) {
      page.OnKeyboardKey(KeyboardRecord(static_cast<u8>(*c), KEY_PRESSED), 0, 0);
    }
  }
  std::string Pending(u32 partition) { return panel.MachineRecord(0, partition)->registerName; }

  cRegisterTextPage page{REMOTE_UI_CONTEXT{&screen, &panel, nullptr, &panel, nullptr}, 1,
                         NAME_PAGE_KIND};
};

TEST_F(RegisterTextPage, TheRegisterEntryKeepsEachMachinesPendingName) {
  EXPECT_EQ(Pending(0), "Hall 2");
  EXPECT_EQ(Pending(1), "Hall 3");
  page.Activate();
  EXPECT_TRUE(screen.model.Object(OBJECT_NEW_REGISTER_NAME)->shown);
  EXPECT_EQ(TextOf(OBJECT_CURRENT_NAME_1, 1026), "Hall 2");
  page.RegisterEntry().End();
  Type("AB");
  // End moved the cursor past "Hall 2", so the typed letters are appended.
  EXPECT_EQ(Pending(0), "Hall 2ab");

  MakeCurrent(1);
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 1));
  EXPECT_EQ(std::string(page.RegisterEntry().Text()), "Hall 3");
  Type("C");
  // This entry was not moved to its end, so the typed letter lands on the first character instead
  // of being appended.
  EXPECT_EQ(Pending(1), "call 3");
  MakeCurrent(0);
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  EXPECT_EQ(std::string(page.RegisterEntry().Text()), "Hall 2ab");
  // 8 is the length of "Hall 2ab", the position End plus two letters left.
  EXPECT_EQ(page.RegisterEntry().Cursor(), 8u);  // where machine 0's edit left it

  // A program change replaces that machine's pending name.
  database.units[0].partitions[1].preset = 7;
  // Only partition 1's name is re-read from its new preset 7; partition 0 keeps its edited text.
  page.OnSignal(cAsyncProgramChangeMsg(nullptr, 0, 1, PROGRAM_CHANGE_LOAD, false, false, false));
  EXPECT_EQ(Pending(1), "Hall 7");
  EXPECT_EQ(Pending(0), "Hall 2ab");
}

TEST_F(RegisterTextPage, AfterTheBankBrowserTheBankNameIsEdited) {
  // With the register browser focused on row 7, activation shows the bank-name object instead of
  // the register-name one.
  panel.SetRegisterBrowserFocused(true);
  panel.SetBrowsedRegisterRow(7);
  page.Activate();
  EXPECT_TRUE(screen.model.Object(OBJECT_NEW_BANK_NAME)->shown);
  EXPECT_FALSE(screen.model.Object(OBJECT_NEW_REGISTER_NAME)->shown);
  EXPECT_EQ(std::string(page.BankEntry().Text()), "Strings");
  page.OnOptionsEvent(0, OPTIONS_CHOSEN, 0, 0);
  EXPECT_EQ(screen.model.LastCommand(OBJECT_POPUP_LIST, 1030), (std::vector<u8>{4, 0}));
  EXPECT_EQ(TextOf(OBJECT_POPUP_LIST, 1025), "4 - Update Name");
  page.RegisterEntry();
  // Digit 1 + 3 chooses the fourth item, "Update Name", which sends a single bank-name command.
  panel.PrepareKey(KeyRecord(KEY_DIGIT_1 + 3, KEY_PRESSED));
  EXPECT_EQ(Commands(CMD_NAME_BANK).size(), 1u);

  page.Deactivate();
  panel.SetRegisterBrowserFocused(false);
  page.Activate();
  page.OnOptionsEvent(0, OPTIONS_CHOSEN, 0, 0);
  // With the browser unfocused the popup's first byte is 3 rather than 4.
  EXPECT_EQ(screen.model.LastCommand(OBJECT_POPUP_LIST, 1030), (std::vector<u8>{3, 0}));
}

// The bank entry offers its action row: Enter on the keyboard arms the save, Enter again saves
// the bank's name (NAME) or comment (INFO) in the core.
TEST_F(RegisterTextPage, EnterTwiceOnTheBankEntrySavesTheBankText) {
  cRegisterTextPage info{REMOTE_UI_CONTEXT{&screen, &panel, nullptr, &panel, nullptr}, 2,
                         INFO_PAGE_KIND};
  info.Create();
  panel.SetRegisterBrowserFocused(true);
  panel.SetBrowsedRegisterRow(7);
  struct CASE {
    cRegisterTextPage& page;
    COMMAND saved;
  };
  // The name page and the comment page run the same key sequence; only the recorded command
  // differs.
  for (const CASE& item : {CASE{page, CMD_NAME_BANK}, CASE{info, CMD_COMMENT_BANK}}) {
    item.page.Activate();
    item.page.BankEntry().End();
    for (const u8 key : {u8{'X'}, u8{VK_ENTER}}) {
      item.page.OnKeyboardKey(KeyboardRecord(key, KEY_PRESSED), 0, 0);
    }
    EXPECT_EQ(LastStatusText(), "Press Enter Again to Save");
    EXPECT_TRUE(Commands(item.saved).empty());
    item.page.OnKeyboardKey(KeyboardRecord(VK_ENTER, KEY_PRESSED), 0, 0);
    const std::vector<SEEN_COMMAND> saves = Commands(item.saved);
    ASSERT_EQ(saves.size(), 1u) << item.saved;
    EXPECT_EQ(saves[0].bank, 2048u + 7);
    // The name page starts from "Stringsx" after appending to "Strings"; the comment page's text
    // holds only the typed "x".
    EXPECT_EQ(saves[0].text, item.saved == CMD_NAME_BANK ? "Stringsx" : "x");
    item.page.Deactivate();
  }
}

TEST_F(RegisterTextPage, TheJoystickPicksTheTableCharacter) {
  page.Activate();
  struct CASE {
    u8 x, y;
    u16 highlight;
  };
  // Each joystick position maps to a table character index: the top-left corner gives 80, the far
  // corner 15, and x 0 with y 230 gives 0.
  for (const CASE& item : {CASE{0, 0, 80}, CASE{230, 230, 15}, CASE{0, 230, 0}}) {
    EXPECT_EQ(page.OnJoystick(JoystickRecord(item.x, item.y)), 1u);
    EXPECT_EQ(page.RegisterEntry().Highlight(), item.highlight) << int(item.x) << "," << int(item.y);
  }
}

}  // namespace
