/*
 * Tests the dialogs of the Tools menu that cToolDialogs holds, run against RecordingTools, which
 * logs each tool call as a line of text and answers each read with a fixed value. A menu command
 * opens a dialog's form on the desk. Typed text and clicks on that form run the actions, and the
 * actions call the tools. Each test then compares three things: the list of logged calls, the
 * texts of the form, and the messages the desk sends to its sink. A field out of its range sends
 * one message and stops the action before any tool call. The clock board dialog is built directly,
 * without the menu.
 */
#include "diagnostics/dialogs/DiagToolActions.h"
#include "diagnostics/dialogs/cToolDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every tool call as text; reads answer from the values set here.
class RecordingTools : public iDiagDialogTools {
 public:
  // Prints address and data in hex and the other fields in decimal, so the expected lines below
  // give addresses as typed hex such as 3600 and 9D0000; a line longer than the 160-byte buffer
  // would be cut short by snprintf.
  static std::string Access(const char* name, const DIAG_MEMORY_ACCESS& a) {
    char text[160];
    std::snprintf(text, sizeof text, "%s card %d z80 %d bank %d space %d count %d address %X data %X", name, a.card,
                  a.z80, a.bank, a.space, a.count, a.address, a.data);
    return text;
  }
  // Gives the card, then channel, send device, send port, receive device and receive port, all in
  // decimal and separated by spaces; the dialog defaults print as "0 0 0 1 3 0".
  static std::string Route(const DIAG_SERIAL_ROUTE& r) {
    std::string text = std::to_string(r.card);
    for (s32 value : {r.channel, r.sendDevice, r.sendPort, r.receiveDevice, r.receivePort}) text += " " + std::to_string(value);
    return text;
  }
  // Answers true for every group, so no dialog action is held back for want of a tool group.
  bool Provides(DiagToolGroup) const override { return true; }
  void PeekZ80(const DIAG_MEMORY_ACCESS& a, std::string* capture) override { Memory("peekz80", a, capture); }
  void PokeZ80(const DIAG_MEMORY_ACCESS& a, std::string* capture) override { Memory("pokez80", a, capture); }
  void Peek56k(const DIAG_MEMORY_ACCESS& a, std::string* capture) override { Memory("peek56k", a, capture); }
  void Poke56k(const DIAG_MEMORY_ACCESS& a, std::string* capture) override { Memory("poke56k", a, capture); }
  // Returns whatever the test or the last WriteClockControl put in clock, so a dialog that reads
  // after writing sees its own write.
  u8 ReadClockControl() override { return clock; }
  // The clock test expects the dialog to show this fixed version as "2".
  u8 ReadClockVersion() override { return 0x12; }
  void WriteClockControl(u8 value) override {
    clock = value;
    calls.push_back("clock " + std::to_string(value));
  }
  void SetCMixHostRegister(s32 card, s32 block, u32 reg, u32 value) override {
    calls.push_back("cmix set " + std::to_string(card) + " " + std::to_string(block) + " " + std::to_string(reg) + " " + std::to_string(value));
  }
  // Is not logged, so in the value test a Get on the CMIX dialog adds nothing to calls and shows
  // up only as "0x5A" in the read box.
  u32 GetCMixHostRegister(s32, s32, u32) override { return 0x5A; }
  void SetCMixPortModes(s32 card, s32 block) override { calls.push_back("portmodes " + std::to_string(card) + " " + std::to_string(block)); }
  void SendSerialAudio(const DIAG_SERIAL_ROUTE& route, u32 value) override {
    calls.push_back("send " + Route(route) + " " + std::to_string(value));
  }
  // Logs the route and answers 0x555555, which the dialog shows as "0x555555".
  u32 ReceiveSerialAudio(const DIAG_SERIAL_ROUTE& route) override {
    calls.push_back("receive " + Route(route));
    return 0x555555;
  }
  u32 GetAesRegister(u32 reg) override {
    calls.push_back("aes get " + std::to_string(reg));
    return 0x33;
  }
  void SetAesRegister(u32 reg, u32 value) override { calls.push_back("aes set " + std::to_string(reg) + " " + std::to_string(value)); }
  u32 ReadAdf(s32 card, s32 chip, u32 location) override {
    calls.push_back("adf read " + std::to_string(card) + " " + std::to_string(chip) + " " + std::to_string(location));
    return 0xABCDEF;
  }
  void WriteAdf(s32 card, s32 chip, u32 location, u32 data) override {
    calls.push_back("adf write " + std::to_string(card) + " " + std::to_string(chip) + " " + std::to_string(location) + " " + std::to_string(data));
  }
  void SetDramTarget(s32 card, s32 chip, s32 z80) override {
    calls.push_back("target " + std::to_string(card) + " " + std::to_string(chip) + " " + std::to_string(z80));
  }
  // The test sets passes to false to make the DRAM pass fail; the DRAM test then expects the write
  // to stop right after "pass".
  bool RunDramPass() override {
    calls.push_back("pass");
    return passes;
  }
  void PokeDramField(const char* field, u32 value) override { calls.push_back(std::string("poke ") + field + " " + std::to_string(value)); }
  u32 PeekDramField(const char* field) override {
    calls.push_back(std::string("peek ") + field);
    return 0x123;
  }
  // Only logs the step count and never waits, so a DRAM write logs "delay 20000" with no real
  // delay.
  void Delay(u32 steps) override { calls.push_back("delay " + std::to_string(steps)); }

  // Holds every logged call in the order it was made; each test clears it before the action it
  // checks.
  std::vector<std::string> calls;
  u8 clock = 0;
  bool passes = true;

 private:
  // Appends one "name text\r\n" line to the capture; the peek test shows that the output box then
  // holds just this line, with no trace of the text it held before.
  void Memory(const char* name, const DIAG_MEMORY_ACCESS& a, std::string* capture) {
    calls.push_back(Access(name, a));
    *capture += std::string(name) + " text\r\n";
  }
};

// The members are built in the order they are declared, so loop, desk and tools exist before
// dialogs is built with them.
class ToolDialogsTest : public ::testing::Test {
 protected:
  ToolDialogsTest() {
    // Collects every message the desk sends, such as the range messages written as "title:
    // message".
    desk.SetMessageSink([this](const std::string& line) { messages.push_back(line); });
  }
  // The dialog enum is an offset from DIAG_MENU_TOOL_FIRST. The returned form is the same object
  // across close and reopen, which the reopen test relies on when it keeps using peek.
  cForm& Open(DIAG_TOOL_DIALOG dialog) {
    EXPECT_TRUE(dialogs.OnMenuCommand(DIAG_MENU_TOOL_FIRST + dialog));
    return dialogs.Dialog(dialog).Form();
  }

  cUiLoop loop;
  cFormDesk desk{loop};
  RecordingTools tools;
  cToolDialogs dialogs{desk, loop, "MainFrame", &tools};
  std::vector<std::string> messages;
};

TEST_F(ToolDialogsTest, EachDecimalIsTakenWithinItsRangeOrStopsTheActionWithTheRangeMessage) {
  struct Case {
    DIAG_TOOL_DIALOG dialog;
    u32 field;
    u32 button;
    s32 minimum, maximum;
  };
  // Each case names a field, a button whose action reads that field, and the bounds of the field;
  // the Peek Z80 count runs from 0 to 100, while the count of each poke and of Peek 56K runs from
  // 1 to 100.
  const Case cases[] = {
      {DIAG_PEEK_Z80, TOOL_COUNT, TOOL_PEEK, 0, 100},   {DIAG_PEEK_Z80, TOOL_BANK, TOOL_PEEK, 0, 3},
      {DIAG_PEEK_Z80, TOOL_CARD, TOOL_PEEK, 0, 1},      {DIAG_PEEK_Z80, TOOL_Z80, TOOL_PEEK, 0, 1},
      {DIAG_POKE_Z80, TOOL_COUNT, TOOL_POKE, 1, 100},   {DIAG_POKE_Z80, TOOL_CARD, TOOL_POKE, 0, 1},
      {DIAG_PEEK_56K, TOOL_COUNT, TOOL_PEEK, 1, 100},   {DIAG_PEEK_56K, TOOL_SPACE, TOOL_PEEK, 0, 2},
      {DIAG_POKE_56K, TOOL_COUNT, TOOL_POKE, 1, 100},   {DIAG_POKE_56K, TOOL_CARD, TOOL_POKE, 0, 2},
      {DIAG_CMIX_REGISTER, TOOL_BLOCK, TOOL_SET, 0, 2}, {DIAG_SERIAL_AUDIO, TOOL_CHANNEL, TOOL_SET, 0, 7},
      {DIAG_SERIAL_AUDIO, TOOL_SEND_PORT, TOOL_SET, 0, 11}, {DIAG_SERIAL_AUDIO, TOOL_RECEIVE_DEVICE, TOOL_GET, 0, 6},
      {DIAG_ADF_TOOL, TOOL_CARD, TOOL_READ, 0, 2},      {DIAG_DRAM_TOOL, TOOL_CHIP, TOOL_READ, 0, 3},
  };
  for (const Case& c : cases) {
    cForm& form = Open(c.dialog);
    const std::string where = form.Title() + " " + std::to_string(c.field);
    const std::string saved = form.Text(c.field);
    // Tries one below the minimum and one above the maximum. Each must make no tool call and send
    // exactly one message; for the Peek Z80 count the values are -1 and 101.
    for (s32 bad : {c.minimum - 1, c.maximum + 1}) {
      tools.calls.clear();
      messages.clear();
      form.Type(c.field, std::to_string(bad));
      form.Click(c.button);
      EXPECT_TRUE(tools.calls.empty()) << where << " " << bad;
      EXPECT_EQ(messages, std::vector<std::string>{form.Title() + ": " + cForm::RangeMessage(c.minimum, c.maximum)}) << where;
    }
    // The bounds themselves must be taken, so each one must lead to at least one tool call.
    for (s32 good : {c.minimum, c.maximum}) {
      tools.calls.clear();
      form.Type(c.field, std::to_string(good));
      form.Click(c.button);
      EXPECT_FALSE(tools.calls.empty()) << where << " " << good;
    }
    // Puts back the saved text, because a later case on the same dialog reuses the same form.
    form.Type(c.field, saved);
  }
}

TEST_F(ToolDialogsTest, TheDialogsStartWithTheirDefaults) {
  struct Case {
    DIAG_TOOL_DIALOG dialog;
    u32 control;
    const char* text;
  };
  // Defaults are kept as written, case included: "9D0000" for Peek 56K but "9d0000" for Poke 56K.
  // "--" marks a read box before any read. The forms are checked without being opened.
  const Case cases[] = {
      {DIAG_PEEK_Z80, TOOL_ADDRESS, "3600"},   {DIAG_PEEK_Z80, TOOL_COUNT, "1"},
      {DIAG_POKE_Z80, TOOL_DATA, "66"},        {DIAG_PEEK_56K, TOOL_ADDRESS, "9D0000"},
      {DIAG_PEEK_56K, TOOL_COUNT, "16"},       {DIAG_POKE_56K, TOOL_ADDRESS, "9d0000"},
      {DIAG_POKE_56K, TOOL_DATA, "00"},        {DIAG_CMIX_REGISTER, TOOL_REGISTER, "7b"},
      {DIAG_CMIX_REGISTER, TOOL_READ_VALUE, "--"}, {DIAG_SERIAL_AUDIO, TOOL_SEND_VALUE, "555555"},
      {DIAG_SERIAL_AUDIO, TOOL_SEND_PORT, "1"}, {DIAG_SERIAL_AUDIO, TOOL_RECEIVE_DEVICE, "3"},
      {DIAG_AES_REGISTER, TOOL_AES_BOX + 12, "--"}, {DIAG_ADF_TOOL, TOOL_READ_LOCATION, "4E"},
      {DIAG_ADF_TOOL, TOOL_WRITE_DATA, "00"},  {DIAG_DRAM_TOOL, TOOL_WRITE_DATA, "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialogs.Dialog(c.dialog).Form().Text(c.control), c.text) << dialogs.Dialog(c.dialog).Layout().title;
  }
}

TEST_F(ToolDialogsTest, AMenuItemOpensOneWindowAndAReopenedWindowShowsTheLastValues) {
  cForm& peek = Open(DIAG_PEEK_Z80);
  // Opening an open dialog again adds no second window.
  Open(DIAG_PEEK_Z80);
  EXPECT_EQ(desk.Windows().size(), 1u);
  peek.Type(TOOL_ADDRESS, "4000");
  peek.Type(TOOL_COUNT, "0");
  // Cancel alone leaves the window open; it closes only when OnCloseMessage handles the close
  // message.
  peek.Click(FORM_CANCEL);  // posts 1029 to the frame
  EXPECT_TRUE(desk.IsOpen(peek));
  EXPECT_TRUE(dialogs.OnCloseMessage(DIAG_CLOSE_PEEK_Z80, 0));
  EXPECT_FALSE(desk.IsOpen(peek));
  Open(DIAG_PEEK_Z80);
  EXPECT_EQ(peek.Text(TOOL_ADDRESS), "4000");
  EXPECT_EQ(peek.Text(TOOL_COUNT), "0");

  Open(DIAG_SERIAL_AUDIO);
  Open(DIAG_ADF_TOOL);
  Open(DIAG_DRAM_TOOL);
  // The ADF and DRAM dialogs share DIAG_CLOSE_CHIP_TOOL, and the second argument picks the dialog:
  // 1 closes the ADF dialog, while 3 closes nothing but still counts as handled.
  EXPECT_TRUE(dialogs.OnCloseMessage(DIAG_CLOSE_CHIP_TOOL, 3));
  EXPECT_EQ(desk.Windows().size(), 4u) << "1037 with 3 closes nothing";
  EXPECT_TRUE(dialogs.OnCloseMessage(DIAG_CLOSE_CHIP_TOOL, 1));
  EXPECT_FALSE(dialogs.Dialog(DIAG_ADF_TOOL).IsOpen());
  EXPECT_TRUE(dialogs.Dialog(DIAG_DRAM_TOOL).IsOpen());
  // A message that is not one of the dialogs' close messages returns false.
  EXPECT_FALSE(dialogs.OnCloseMessage(1033, 0));
}

TEST_F(ToolDialogsTest, MemoryToolsTakeTheirFieldsAndCaptureTheirTextIntoTheBox) {
  cForm& peek = Open(DIAG_PEEK_Z80);
  peek.SetText(TOOL_OUTPUT, "old text");
  // The expected calls show that the typed "123600" reaches the tool as address 3600 and a count
  // of "0" is taken as 0. Poke 56K runs on its untouched defaults (count 1, address 9D0000), and
  // the data "1FF" typed for Poke Z80 arrives as FF.
  peek.Type(TOOL_ADDRESS, "123600");
  peek.Type(TOOL_COUNT, "0");
  peek.Click(TOOL_PEEK);
  EXPECT_EQ(peek.Text(TOOL_OUTPUT), "peekz80 text\r\n");
  cForm& poke56 = Open(DIAG_POKE_56K);
  poke56.Click(TOOL_POKE);
  cForm& pokeZ80 = Open(DIAG_POKE_Z80);
  pokeZ80.Type(TOOL_DATA, "1FF");
  pokeZ80.Click(TOOL_POKE);
  EXPECT_EQ(pokeZ80.Text(TOOL_STATUS), "pokez80 text\r\n");
  EXPECT_EQ(tools.calls, (std::vector<std::string>{
                             "peekz80 card 0 z80 0 bank 0 space 0 count 0 address 3600 data 0",
                             "poke56k card 0 z80 0 bank 0 space 0 count 1 address 9D0000 data 0",
                             "pokez80 card 0 z80 0 bank 0 space 0 count 1 address 3600 data FF"}));
}

TEST_F(ToolDialogsTest, ValueToolsShowWhatTheyReadAndSendWhatTheBoxesHold) {
  cForm& cmix = Open(DIAG_CMIX_REGISTER);
  // Spins step the hex register and show it in upper case: 7b plus 1 gives 7C, and 1000 steps stop
  // at FF.
  cmix.Spin(TOOL_REGISTER, 1);
  EXPECT_EQ(cmix.Text(TOOL_REGISTER), "7C");
  cmix.Spin(TOOL_REGISTER, 1000);
  EXPECT_EQ(cmix.Text(TOOL_REGISTER), "FF") << "the spin holds 0 to 255";
  cmix.Type(TOOL_REGISTER, "7b");
  cmix.Type(TOOL_SEND_VALUE, "3c");
  cmix.Click(TOOL_SET);
  cmix.Click(TOOL_GET);
  EXPECT_EQ(cmix.Text(TOOL_READ_VALUE), "0x5A");
  cForm& serial = Open(DIAG_SERIAL_AUDIO);
  serial.Click(TOOL_SET);
  serial.Click(TOOL_GET);
  EXPECT_EQ(serial.Text(TOOL_READ_VALUE), "0x555555");
  cForm& aes = Open(DIAG_AES_REGISTER);
  aes.Click(TOOL_AES_GET[2]);
  EXPECT_EQ(aes.Text(TOOL_AES_BOX + 2), "0x33");
  aes.Type(TOOL_AES_BOX + 4, "81");
  aes.Click(TOOL_AES_SET[4]);
  cForm& adf = Open(DIAG_ADF_TOOL);
  adf.Click(TOOL_READ);
  EXPECT_EQ(adf.Text(TOOL_READ_DATA), "0xABCDEF");
  adf.Click(TOOL_WRITE);
  // The boxes are read as hex and logged in decimal: register 7b is 123, value 3c is 60, the send
  // default 555555 is 5592405, AES 81 is 129 and ADF location 4E is 78.
  EXPECT_EQ(tools.calls, (std::vector<std::string>{"cmix set 0 0 123 60", "send 0 0 0 1 3 0 5592405", "receive 0 0 0 1 3 0",
                                                  "aes get 2", "aes set 4 129", "adf read 0 0 78", "adf write 0 0 78 0"}));
}

TEST_F(ToolDialogsTest, AllInputsTakesOnlyADeviceThatNamesACmixBlock) {
  cForm& serial = Open(DIAG_SERIAL_AUDIO);
  serial.Type(TOOL_SEND_DEVICE, "2");
  // Send device 2 is a CMIX block, so All Inputs makes exactly one SetCMixPortModes call for card
  // 0, block 2.
  serial.Click(TOOL_ALL_INPUTS_SEND);
  EXPECT_EQ(tools.calls, std::vector<std::string>{"portmodes 0 2"});
  tools.calls.clear();
  // The default receive device 3 is outside 0 to 2, so the range message appears and no call is
  // made.
  serial.Click(TOOL_ALL_INPUTS_RECEIVE);  // receive device 3
  EXPECT_TRUE(tools.calls.empty());
  EXPECT_EQ(messages, std::vector<std::string>{"Serial Audio Tool: Enter a number from 0 to 2."});
}

TEST_F(ToolDialogsTest, TheDramDialogRunsItsStepsInOrderAndAFailedPassStopsTheWrite) {
  cForm& dram = Open(DIAG_DRAM_TOOL);
  dram.Type(TOOL_CARD, "1");
  dram.Type(TOOL_CHIP, "3");
  dram.Type(TOOL_READ_LOCATION, "10");
  dram.Click(TOOL_READ);
  EXPECT_EQ(dram.Text(TOOL_READ_DATA), "0x000123");
  dram.Type(TOOL_WRITE_LOCATION, "20");
  dram.Type(TOOL_WRITE_DATA, "AB");
  dram.Click(TOOL_WRITE);
  // A read targets z80 0 and pokes the location as cpc_value (hex 10 is 16); it then moves the
  // state through 5 and 6 and peeks read_data, shown as "0x000123". A write targets again and runs
  // the pass; only then does it step states 1, 5, 7 and 6 with 20000-step delays, writing AB (171)
  // at location 20 (32).
  EXPECT_EQ(tools.calls, (std::vector<std::string>{
                             "target 1 3 0", "poke cpc_value 16", "poke state 5", "poke state 6", "peek read_data",
                             "target 1 3 0", "pass", "poke state 1", "delay 20000", "poke write_data 171",
                             "poke cpc_value 32", "poke state 5", "delay 20000", "poke state 7", "delay 20000",
                             "poke state 6"}));
  tools.calls.clear();
  // With the pass failing, the write stops after "pass" and pokes nothing.
  tools.passes = false;
  dram.Click(TOOL_WRITE);
  EXPECT_EQ(tools.calls, (std::vector<std::string>{"target 1 3 0", "pass"}));
}

TEST_F(ToolDialogsTest, TheClockBoardDialogWritesEachClickAtOnce) {
  struct Case {
    u8 start;
    u32 click;
    u8 written;
  };
  const Case cases[] = {
      {0x0D, CLOCK_PWCLK_EN, 0x08},        // bit 2 off, the preview bit 3 kept, bit 0 cleared
      {0x08, CLOCK_PWCLK_EN, 0x0C},        // and on again
      {0x00, CLOCK_OSC_DRIVES_BNC, 0x80},  {0x02, CLOCK_XTAL_EN, 0x00},
      {0x00, CLOCK_SEL_1X_CLKMODE, 0x40},  // the box shows the bit inverted
      {0x31, CLOCK_WORD_44K, 0x10},        {0x00, CLOCK_WORD_SLOT, 0x30},
      {0x09, CLOCK_PREVIEW_BNC, 0x00},     {0x00, CLOCK_PREVIEW_SLOT, 0x08},
      {0x40, CLOCK_TESTMODE, 0x41},        // the one write that keeps bit 0
  };
  // Each case builds a fresh dialog and loads it from tools.clock. The current box shows the start
  // value with bit 0 cleared, so 0x0D shows as 0C. Each click must write exactly one value, and
  // the box must then show that value.
  for (const Case& c : cases) {
    tools.clock = c.start;
    tools.calls.clear();
    cClockBoardDialog dialog(desk, tools);
    dialog.Load();
    EXPECT_EQ(dialog.Form().Text(CLOCK_VERSION), "2");
    EXPECT_EQ(dialog.Form().Text(CLOCK_CURRENT), ToolValueText(c.start & 0xFE, 2));
    dialog.Form().Click(c.click);
    EXPECT_EQ(tools.calls, std::vector<std::string>{"clock " + std::to_string(c.written)}) << c.click;
    EXPECT_EQ(dialog.Form().Text(CLOCK_CURRENT), ToolValueText(c.written, 2)) << c.click;
  }
}

}  // namespace
