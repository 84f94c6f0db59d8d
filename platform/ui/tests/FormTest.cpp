/*
 * Tests the form model, its keys, input lines and screen runs, the menu bar, the desk of windows
 * on a UI loop, and the stdio console. A recording listener logs each command and edit as text so
 * that cases compare whole logs. The fixture builds one control of each kind under fixed ids that
 * later tests address. Desk tests own a real loop, so modal runs and posted input go through the
 * same dispatch the program uses.
 */
#include "platform/ui/FormInput.h"
#include "platform/ui/FormKeys.h"
#include "platform/ui/FormScreen.h"
#include "platform/ui/cForm.h"
#include "platform/ui/cFormDesk.h"
#include "platform/ui/cMenuBar.h"
#include "platform/ui/cUiStdioConsole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Records what the form reports, and may act on a command.
class RecordingListener : public iFormListener {
 public:
  // Logs before running the optional action, so the log shows a command even when the action ends
  // a modal form.
  void OnFormCommand(cForm& form, u32 id) override {
    log.push_back("command " + std::to_string(id));
    if (onCommand) onCommand(form, id);
  }
  void OnFormEdit(cForm& form, u32 id) override {
    (void)form;
    log.push_back("edit " + std::to_string(id));
  }
  std::vector<std::string> log;
  std::function<void(cForm&, u32)> onCommand;
};

// One of each kind, as a tool dialog has them.
class FormFixture : public ::testing::Test {
 protected:
  // The two radios, both given 1, exclude each other, as the value test shows.
  void SetUp() override {
    form.AddHex(10, "Address", "3600");
    form.AddDecimal(11, "Count", 1, 0, 100);
    form.AddText(12, "Name", "abc", 5);
    form.AddCheck(13, "Enable");
    form.AddRadio(14, "Internal", 1, true);
    form.AddRadio(15, "External", 1);
    form.AddPick(16, "Space", {"X", "Y", "P"}, 0);
    form.AddButton(17, "Peek");
    form.AddOutput(18, "Output");
    form.AddButton(FORM_CANCEL, "Close");
  }
  RecordingListener listener;
  cForm form{"Peek Z80", &listener};
};

TEST_F(FormFixture, UserActionsReachTheListenerOnlyForControlsThatTakeThem) {
  struct Case {
    const char* what;
    std::function<bool(cForm&)> act;
    bool taken;
    const char* logged;
  };
  // The log is cleared before each case, so a refused action must leave it empty: a check box
  // takes no typing, a field takes no click, and entry 3 is past the three picks 0 to 2.
  const Case cases[] = {
      {"type into a field", [](cForm& f) { return f.Type(10, "9d0000"); }, true, "edit 10"},
      {"type into a check box", [](cForm& f) { return f.Type(13, "1"); }, false, nullptr},
      {"click a button", [](cForm& f) { return f.Click(17); }, true, "command 17"},
      {"click a field", [](cForm& f) { return f.Click(10); }, false, nullptr},
      {"choose a pick entry", [](cForm& f) { return f.Choose(16, 2); }, true, "command 16"},
      {"choose past the entries", [](cForm& f) { return f.Choose(16, 3); }, false, nullptr},
      {"click a missing control", [](cForm& f) { return f.Click(99); }, false, nullptr},
  };
  for (const Case& c : cases) {
    listener.log.clear();
    EXPECT_EQ(c.act(form), c.taken) << c.what;
    EXPECT_EQ(listener.log, c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{}) << c.what;
  }
  // A disabled button refuses the click and tells no one.
  form.Enable(17, false);
  listener.log.clear();
  EXPECT_FALSE(form.Click(17));
  EXPECT_TRUE(listener.log.empty());
}

TEST_F(FormFixture, ValuesFollowTheControlsRules) {
  // Typing past the limit of 5 keeps only the first five characters.
  form.Type(12, "abcdefgh");
  EXPECT_EQ(form.Text(12), "abcde");
  form.Click(13);
  EXPECT_TRUE(form.Checked(13));
  form.Click(13);
  EXPECT_FALSE(form.Checked(13));
  // Clicking External clears Internal, and checking Internal afterwards clears External in turn.
  form.Click(15);
  EXPECT_FALSE(form.Checked(14));
  EXPECT_TRUE(form.Checked(15));
  form.SetChecked(14, true);
  EXPECT_FALSE(form.Checked(15));
  // Output text is appended exactly as given, line ends included.
  form.AppendText(18, "line 1\r\n");
  form.AppendText(18, "line 2\r\n");
  EXPECT_EQ(form.Text(18), "line 1\r\nline 2\r\n");
}

TEST_F(FormFixture, DecimalFieldsAreReadWithinTheirRangeOrShowTheRangeMessage) {
  struct Case {
    const char* text;
    bool good;
    s32 value;
  };
  // The bounds 0 and 100 are accepted and a leading space is read; 101, -1, empty text, trailing
  // letters and a huge number are all refused with the same message.
  const Case cases[] = {{"0", true, 0}, {"100", true, 100}, {" 7", true, 7}, {"101", false, 0},
                        {"-1", false, 0}, {"", false, 0}, {"12a", false, 0}, {"99999999999", false, 0}};
  std::vector<std::string> shown;
  form.SetMessageSink([&](const std::string& text) { shown.push_back(text); });
  for (const Case& c : cases) {
    shown.clear();
    // Focus is moved away first, so FocusedId being 11 afterwards shows that a failed read focuses
    // the field.
    form.Focus(10);
    form.SetText(11, c.text);
    // Starting from -5 means a good read that left the value unset would show.
    s32 value = -5;
    EXPECT_EQ(form.ReadDecimal(11, &value), c.good) << c.text;
    if (c.good) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_TRUE(shown.empty());
    } else {
      EXPECT_EQ(shown, std::vector<std::string>{"Enter a number from 0 to 100."}) << c.text;
      EXPECT_EQ(form.FocusedId(), 11u) << c.text;
    }
  }
}

TEST_F(FormFixture, HexFieldsTakeTheirLeadingHexDigits) {
  const std::pair<const char*, u32> cases[] = {
      {"3600", 0x3600}, {"9d0000", 0x9D0000}, {"7b", 0x7B}, {"zz", 0}, {"12g4", 0x12}, {"1FFFFFFFF", 0xFFFFFFFF}};
  for (const auto& [text, value] : cases) {
    form.SetText(10, text);
    EXPECT_EQ(form.ReadHex(10), value) << text;
  }
}

TEST(FormSpin, ASpinStepsItsHexValueWithinItsRange) {
  RecordingListener listener;
  cForm form("CMix", &listener);
  form.AddHexSpin(20, "Register", "7b", 0, 255);
  form.AddHex(21, "Value", "0");
  struct Case {
    const char* start;
    s32 step;
    const char* after;
  };
  // Steps stop at the range 0 to 255, the text comes back in capitals, and zz reads as 0, so a
  // step of 3 gives 3.
  const Case cases[] = {{"7b", 1, "7C"}, {"FF", 1, "FF"}, {"0", -1, "0"}, {"10", -16, "0"}, {"zz", 3, "3"}};
  for (const Case& c : cases) {
    form.SetText(20, c.start);
    EXPECT_TRUE(form.Spin(20, c.step));
    EXPECT_EQ(form.Text(20), c.after) << c.start;
  }
  EXPECT_FALSE(form.Spin(21, 1)) << "a hex field without a spin";
  form.Focus(20);
  // The last case left 3, so Left steps down by one to 2; then spin 20 5 adds five to give 7.
  EXPECT_TRUE(HandleFormKey(form, TerminalKey::Left, 0));
  EXPECT_EQ(form.Text(20), "2");
  std::string reply;
  EXPECT_TRUE(ApplyFormInput(form, "spin 20 5", &reply));
  EXPECT_EQ(form.Text(20), "7");
  EXPECT_EQ(listener.log.back(), "edit 20");
}

TEST_F(FormFixture, KeysMoveTheFocusEditAndClick) {
  form.Focus(10);
  // Backspace drops the last digit of 3600, and F is appended, giving 360F.
  EXPECT_TRUE(HandleFormKey(form, TerminalKey::Backspace, 0));
  EXPECT_TRUE(HandleFormKey(form, TerminalKey::Character, 'F'));
  EXPECT_EQ(form.Text(10), "360F");
  EXPECT_TRUE(HandleFormKey(form, TerminalKey::Character, '\t'));
  EXPECT_EQ(form.FocusedId(), 11u);
  form.Focus(13);
  EXPECT_TRUE(HandleFormKey(form, TerminalKey::Character, ' '));
  EXPECT_TRUE(form.Checked(13));
  // On a pick list, Left and Right move the selection, and Left at entry 0 is refused.
  form.Focus(16);
  EXPECT_TRUE(HandleFormKey(form, TerminalKey::Right, 0));
  EXPECT_EQ(form.Selection(16), 1);
  EXPECT_TRUE(HandleFormKey(form, TerminalKey::Left, 0));
  EXPECT_FALSE(HandleFormKey(form, TerminalKey::Left, 0)) << "no entry before the first";
  EXPECT_EQ(form.Selection(16), 0);
  form.Enable(17, false);
  // Down from the pick at 16 passes the disabled 17 and lands on the output at 18.
  EXPECT_TRUE(HandleFormKey(form, TerminalKey::Down, 0));
  EXPECT_EQ(form.FocusedId(), 18u) << "a disabled control is passed over";
  listener.log.clear();
  // Escape clicks the FORM_CANCEL button, which logs as command 2.
  EXPECT_TRUE(HandleFormKey(form, TerminalKey::Character, 27));
  EXPECT_EQ(listener.log, std::vector<std::string>{"command 2"});
}

TEST_F(FormFixture, InputLinesDriveTheFormAndShowIt) {
  std::string reply;
  EXPECT_TRUE(ApplyFormInput(form, "type 10 9d0000", &reply));
  // Everything after the id is the text, spaces included.
  EXPECT_TRUE(ApplyFormInput(form, "type 12 a b", &reply));
  EXPECT_TRUE(ApplyFormInput(form, "click 13", &reply));
  EXPECT_TRUE(ApplyFormInput(form, "choose 16 2", &reply));
  // A choice that is not a number is refused, and an unknown verb puts its whole line into the
  // reply.
  EXPECT_FALSE(ApplyFormInput(form, "choose 16 x", &reply));
  EXPECT_FALSE(ApplyFormInput(form, "press 17", &reply));
  EXPECT_EQ(reply, "unknown input: press 17");
  form.Enable(17, false);
  form.SetText(18, "0000: 12 34\r\n");
  // show lists each control by id: checks as [x], radios as (*), a pick by its chosen entry in
  // angle brackets, a disabled control after a dash, and output lines indented with their CR LF
  // removed.
  ASSERT_TRUE(ApplyFormInput(form, "show", &reply));
  EXPECT_EQ(reply,
            "[Peek Z80]\n10 Address: 9d0000\n11 Count: 1\n12 Name: a b\n13 [x] Enable\n14 (*) Internal\n"
            "15 ( ) External\n16 Space: <P>\n17 - <Peek>\n18 Output:\n  0000: 12 34\n2 <Close>\n");
}

TEST(FormScreen, TheFormIsAFramedBoxWithItsFocusReversedAndChangedPartsRed) {
  cForm form("WCS");
  form.AddCheck(1, "Hex");
  form.AddList(2, "Steps");
  // Each row is made of segments with a column offset, text and flag; the segment at offset 5
  // lands two columns right of the frame's left edge, plus 5.
  form.SetRows(2, {FORM_ROW{{{0, "  0: ", true}, {5, "acc0", false}}}, FORM_ROW{{{0, "  1: ", false}}}});
  form.SetSelection(2, 1);
  form.Focus(1);
  const std::vector<SCREEN_RUN> runs = FormScreenRuns(form, 24, 80);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.front().text.substr(0, 7), "+- WCS ");
  const int left = runs.front().column;
  auto find = [&](const std::string& text) -> const SCREEN_RUN* {
    for (const SCREEN_RUN& run : runs) {
      if (run.text == text) return &run;
    }
    return nullptr;
  };
  ASSERT_NE(find("[ ] Hex"), nullptr);
  // The focused check box is drawn reversed; the flagged segment of row 0 is red but not reversed,
  // because row 1 is the selection.
  EXPECT_TRUE(find("[ ] Hex")->reverse);
  ASSERT_NE(find("  0: "), nullptr);
  EXPECT_TRUE(find("  0: ")->red);
  EXPECT_FALSE(find("  0: ")->reverse);
  EXPECT_EQ(find("acc0")->column, left + 2 + 5);
  EXPECT_TRUE(find("  1: ")->reverse) << "the selected row";
}

TEST(FormScreen, AFormTallerThanTheScreenScrollsToItsFocus) {
  cForm form("Tall");
  for (u32 id = 1; id <= 30; ++id) form.AddCheck(id, "Box " + std::to_string(id));
  auto shows = [&](const std::string& text) {
    // With 30 boxes on a 12-row screen, only the part around the focus is placed within rows 0 to
    // 11.
    for (const SCREEN_RUN& run : FormScreenRuns(form, 12, 80)) {
      if (run.text == text) return run.row >= 0 && run.row < 12;
    }
    return false;
  };
  EXPECT_TRUE(shows("[ ] Box 1"));
  EXPECT_FALSE(shows("[ ] Box 30"));
  form.Focus(30);
  EXPECT_TRUE(shows("[ ] Box 30"));
  EXPECT_FALSE(shows("[ ] Box 1"));
}

TEST(MenuBar, ItemsAreChosenByPathOrByKeys) {
  cMenuBar bar;
  std::vector<u32> chosen;
  bar.onCommand = [&](u32 command) { chosen.push_back(command); };
  // AddItem makes each menu on its first use, so the bar holds File, View and Help in that order.
  bar.AddItem("File", "Exit", 57665);
  bar.AddItem("View", "Status Bar", 59393);
  bar.AddItem("Help", "About", 57664);
  bar.AddItem("Help", "Global Settings", 32771);
  EXPECT_TRUE(bar.Choose("Help/Global Settings"));
  EXPECT_FALSE(bar.Choose("Help/Nothing"));
  // A path that names no menu item, here a bare title that is not on the bar, is refused.
  EXPECT_FALSE(bar.Choose("Tools"));
  bar.OpenBar();
  bar.HandleKey(TerminalKey::Left, 0);  // wraps to Help
  // Down moves from About to Global Settings, and Enter chooses it and closes the bar.
  bar.HandleKey(TerminalKey::Down, 0);
  bar.HandleKey(TerminalKey::Enter, 0);
  EXPECT_FALSE(bar.IsOpen());
  bar.OpenBar();
  // Escape closes without choosing, which is why chosen holds only two picks of the same item.
  bar.HandleKey(TerminalKey::Character, 27);
  EXPECT_FALSE(bar.IsOpen());
  EXPECT_EQ(chosen, (std::vector<u32>{32771, 32771}));
  bar.SetChecked(59393, true);
  bar.OpenBar();
  // Right from File opens View; its one item is the last run, marked checked with * and reversed
  // as the current item.
  bar.HandleKey(TerminalKey::Right, 0);
  const std::vector<SCREEN_RUN> runs = MenuScreenRuns(bar, 40);
  EXPECT_EQ(runs.back().text, " * Status Bar ");
  EXPECT_TRUE(runs.back().reverse);
}

// The loop is declared before the desk built from it, so it is constructed first and destroyed
// last.
class DeskTest : public ::testing::Test {
 protected:
  cUiLoop loop;
  cFormDesk desk{loop};
  RecordingListener listener;
  cForm settings{"Global Settings", &listener};
  cForm tool{"Peek Z80", &listener};
};

TEST_F(DeskTest, ModelessWindowsOpenOnceAndKeepTheirValues) {
  tool.AddHex(10, "Address", "3600");
  // A second Open of a form that is already open is refused and adds no window.
  EXPECT_TRUE(desk.Open(tool));
  EXPECT_FALSE(desk.Open(tool));
  EXPECT_EQ(desk.Windows().size(), 1u);
  tool.Type(10, "4000");
  // Closing keeps the form object and its values, so reopening shows the 4000 typed before.
  desk.Close(tool);
  EXPECT_FALSE(desk.IsOpen(tool));
  EXPECT_EQ(desk.Active(), nullptr);
  EXPECT_TRUE(desk.Open(tool));
  EXPECT_EQ(tool.Text(10), "4000");
}

TEST_F(DeskTest, TheDeskDrawsEveryOpenWindowTheTopOneLast) {
  settings.AddCheck(1, "Under");
  tool.AddCheck(2, "Over");
  desk.Open(settings);
  desk.Open(tool);
  const std::vector<SCREEN_RUN> runs = DeskScreenRuns(desk, 24, 80);
  std::vector<std::string> boxes;
  for (const SCREEN_RUN& run : runs) {
    // Only check-box runs contain a ] followed by a space, so boxes lists the windows' contents in
    // drawing order.
    if (run.text.find("] ") != std::string::npos) boxes.push_back(run.text);
  }
  EXPECT_EQ(boxes, (std::vector<std::string>{"[ ] Under", "[ ] Over"}));
  desk.Close(tool);
  // With the tool closed, the desk draws exactly the settings form's runs.
  EXPECT_EQ(DeskScreenRuns(desk, 24, 80).size(), FormScreenRuns(settings, 24, 80).size());
}

TEST_F(DeskTest, AModalFormRunsTheLoopUntilItEnds) {
  settings.AddCheck(1012, "Enable Log File");
  settings.AddButton(FORM_OK, "OK");
  // EndModal from the listener is what ends RunModal; the posted lines wait in the loop until
  // RunModal pumps it.
  listener.onCommand = [&](cForm& form, u32 id) {
    if (id == FORM_OK) desk.EndModal(form, FORM_OK);
  };
  desk.PostInput("click 1012");
  desk.PostInput("click 1");
  // click 1012 checks the box, and click 1 presses OK, whose id shows as 1 in the log.
  EXPECT_EQ(desk.RunModal(settings), FORM_OK);
  EXPECT_TRUE(settings.Checked(1012));
  EXPECT_FALSE(desk.IsOpen(settings));
  EXPECT_EQ(listener.log, (std::vector<std::string>{"command 1012", "command 1"}));
}

TEST_F(DeskTest, TheEndOfTheProgramEndsAModalFormAsCancel) {
  settings.AddButton(FORM_OK, "OK");
  // Quit before RunModal means the loop never waits, so the form ends as cancel and is closed.
  loop.Quit();
  EXPECT_EQ(desk.RunModal(settings), FORM_CANCEL);
  EXPECT_FALSE(desk.IsOpen(settings));
}

TEST_F(DeskTest, InputGoesToTheTopWindowAfterTheProgramsOwnVerbs) {
  tool.AddDecimal(11, "Count", 1, 1, 100);
  tool.AddButton(17, "Write");
  // On a Write click, the failed ReadDecimal is what sends the range message to the message sink.
  listener.onCommand = [&](cForm& form, u32 id) {
    s32 count = 0;
    if (id == 17 && !form.ReadDecimal(11, &count)) return;
  };
  std::vector<std::string> replies, messages, verbs;
  desk.SetReplySink([&](const std::string& text) { replies.push_back(text); });
  desk.SetMessageSink([&](const std::string& text) { messages.push_back(text); });
  desk.onInputLine = [&](const std::string& line) {
    if (line.rfind("menu ", 0) != 0) return false;
    verbs.push_back(line);
    return true;
  };
  // With no form open, the line gets the reply that no form is open; once the tool is open, menu
  // lines go to onInputLine first and the rest go to the form.
  desk.Input("click 17");
  desk.Open(tool);
  desk.Input("menu Tools/Poke Z80 Tool");
  // 0 is below the field's range of 1 to 100, so the click at 17 reports the range message with
  // the form's title in front.
  desk.Input("type 11 0");
  desk.Input("click 17");
  EXPECT_EQ(replies, std::vector<std::string>{"no form is open"});
  EXPECT_EQ(verbs, std::vector<std::string>{"menu Tools/Poke Z80 Tool"});
  EXPECT_EQ(messages, std::vector<std::string>{"Peek Z80: Enter a number from 1 to 100."});
  // MessageBox records the caption, a colon and the text in Messages.
  desk.MessageBox("Couldn't get TIMER for prog description", "Error");
  EXPECT_EQ(desk.Messages().back(), "Error: Couldn't get TIMER for prog description");
}

// The headless console hands a line that begins with Escape to its control handler, in its
// place among the typed keys.
class KeyRecorder : public iUiTarget {
 public:
  explicit KeyRecorder(std::string* log) : mLog(log) {}
  // Each key message carries its byte in wParam; the id is ignored.
  void OnUiMessage(const UI_MESSAGE& message) override { *mLog += static_cast<char>(message.wParam); }

 private:
  std::string* mLog;
};

TEST(StdioConsole, ControlLinesKeepTheirPlaceAmongTheKeys) {
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  // Two keys, a control line, two more keys and a line feed, which the console turns into 13 and
  // so logs as a carriage return.
  const std::string text = "ab\x1b" "click 17\ncd\n";
  ASSERT_EQ(write(input[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Closing the write end lets the reader see the end of input after this text, post its end
  // message and so stop Run.
  close(input[1]);
  cUiLoop loop;
  std::string log;
  KeyRecorder keys(&log);
  loop.AddTarget("Keys", &keys);
  cUiStdioConsole console(loop, "Keys", 7, input[0]);
  console.SetControlHandler([&](const std::string& line) { log += "[" + line + "]"; });
  ASSERT_TRUE(console.Start());
  loop.Run();
  close(input[0]);
  EXPECT_EQ(log, "ab[click 17]cd\r");
}

}  // namespace
