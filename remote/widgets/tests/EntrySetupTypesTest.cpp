/*
 * Pins down the exact bytes that the entry, clock, rate, routing, card panel, session setup, event
 * list and drop-in proxies send to a recording screen. Each test builds a fresh PROXIES and calls
 * setters on it. It then compares the recorded records with ones built by Command, Text and Line.
 * Further tables check three things: cached commands repeat only after a change or a reset,
 * out-of-range indexes are refused with nothing sent, and arrow keys move the highlighted field of
 * the setup and drop-in forms. A last test checks that every proxy's Create makes an object the
 * model accepts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/enums/Errval.h"
#include "remote/widgets/EventLine.h"
#include "remote/widgets/cClockSourceWidget.h"
#include "remote/widgets/cDropInWidget.h"
#include "remote/widgets/cEventListWidget.h"
#include "remote/widgets/cInputChannelWidget.h"
#include "remote/widgets/cOutputChannelWidget.h"
#include "remote/widgets/cSampleRateWidget.h"
#include "remote/widgets/cSessionSetupWidget.h"
#include "remote/widgets/cStaticPanel.h"
#include "remote/widgets/cTextEntryWidget.h"
#include "tests/remote_screen/GoldenCommands.h"
#include "tests/remote_screen/cScreenRecorder.h"

namespace {

// One proxy of each entry and setup type, on the objects their owners use.
struct PROXIES {
  // Every proxy below records into this one screen, so Records() holds their commands in call
  // order.
  cScreenRecorder screen;
  cTextEntryWidget entry{&screen, OBJECT_NEW_REGISTER_NAME};
  cClockSourceWidget source{&screen, OBJECT_CLOCK_SOURCE};
  cSampleRateWidget rate{&screen, OBJECT_SAMPLE_RATE};
  cInputChannelWidget inputs{&screen, OBJECT_INPUT_CHANNELS_2};
  cOutputChannelWidget outputs{&screen, OBJECT_OUTPUT_CHANNELS_1};
  cStaticPanel panel{&screen, OBJECT_CARD_PANEL_2};
  cSessionSetupWidget setup{&screen, OBJECT_SESSION_SETUP};
  cEventListWidget events{&screen, OBJECT_EVENT_LIST};
  cDropInWidget dropIn{&screen, OBJECT_DROP_IN};
};

// 1:02:03:04 as the core keeps it; on the wire frames first: 04 03 02 01.
const TIMECODE_STATUS TIME = MakeTimecode(1, 2, 3, 4);
const Bytes TIME_BYTES{4, 3, 2, 1};

// The 68-byte event line: the time, then the text and zeros to 64 bytes.
Bytes Line(const Bytes& time, const std::string& text) {
  // Starts from the four time bytes and pads with zeros to EVENT_LINE_SIZE. With the 63-character
  // text of the cut test, 4 + 63 bytes leaves the last byte of the 68 as a zero terminator.
  Bytes line = time;
  line.insert(line.end(), text.begin(), text.end());
  line.resize(EVENT_LINE_SIZE, 0);
  return line;
}

// Every event is stamped with TIME, so every expected line starts with TIME_BYTES. The number is
// the count at the front of the text, and the name follows the colon, for example number 1 and
// "Hall" give "1 - B4 P2: Hall".
EVENT_LINE Event(u32 kind, u32 bank, u32 program, u32 number, const char* name) {
  return BuildEventLine(AutomationEventRecord{kind, TIME, bank, program}, number, name);
}

// Each entry holds a name, one call and the single record it must produce. Command reads as object
// id, command number, leading part and payload. Worked examples: inserting at 0x0102 with draw 1
// packs 1 << 16 | 0x0102 = 0x00010102, which is little-endian 2, 1, 1, 0. Input cell 9 with draw 1
// packs 1 << 8 | 9 = 0x0109, which is 9, 1. The flywheel 0x01020304 goes out as 4, 3, 2, 1.
TEST(EntrySetupTypes, EveryCommandIsByteExact) {
  ExpectGoldenCommands<PROXIES>({
      // Type 8: positions over the whole text carry draw << 16.
      {"entry focus", [](PROXIES& p) { p.entry.SetFocus(1, 1, FOCUS_RIGHT); },
       Command(22, 1025, {1, 0}, {1, 0})},
      {"entry caption", [](PROXIES& p) { p.entry.SetCaption(1, "NEW REGISTER NAME"); },
       Command(22, 1026, {1, 0}, Text("NEW REGISTER NAME"))},
      {"highlight", [](PROXIES& p) { p.entry.SetHighlight(1, 95); },
       Command(22, 1027, {1, 0}, {95, 0})},
      {"cursor", [](PROXIES& p) { p.entry.SetCursor(0, 15); }, Command(22, 1028, {0, 0}, {15, 0})},
      {"whole text", [](PROXIES& p) { p.entry.SetText(1, "Hall"); },
       Command(22, 1029, {1, 0}, Text("Hall"))},
      {"insert character", [](PROXIES& p) { p.entry.InsertCharacter(1, 0x0102, 'A'); },
       Command(22, 1032, {2, 1, 1, 0}, {'A', 0})},
      {"clear text", [](PROXIES& p) { p.entry.ClearText(1); }, Command(22, 1033, {1, 0}, {})},
      {"scroll", [](PROXIES& p) { p.entry.SetScroll(1, 240); }, Command(22, 1034, {1, 0}, {240, 0})},
      {"replace with the terminator", [](PROXIES& p) { p.entry.ReplaceCharacter(1, 16, 0); },
       Command(22, 1035, {16, 0, 1, 0}, {0, 0})},
      {"insert mode", [](PROXIES& p) { p.entry.SetInsertMark(1, true); },
       Command(22, 1036, {1, 0}, {1, 0})},
      {"action row", [](PROXIES& p) { p.entry.SetActionRow(1, TEXT_ENTRY_ACTION_CANCEL); },
       Command(22, 1037, {1, 0}, {3, 0})},
      {"action row available", [](PROXIES& p) { p.entry.SetActionRowAvailable(1, true); },
       Command(22, 1038, {1, 0}, {1, 0})},
      {"entry mode on escape", [](PROXIES& p) { p.entry.SetEntryMode(0, 3); },
       Command(22, 1039, {0, 0}, {3, 0})},
      {"editor mark", [](PROXIES& p) { p.entry.SetEditorMark(1, 1); },
       Command(22, 1040, {1, 0}, {1, 0})},
      {"cancel available", [](PROXIES& p) { p.entry.SetCancelAvailable(1, true); },
       Command(22, 1041, {1, 0}, {1, 0})},
      // Types 14 and 15.
      {"clock choice", [](PROXIES& p) { p.source.SetChoice(1, CLOCK_SOURCE_CHOICE_AES); },
       Command(42, 1025, {1, 0}, {2, 0})},
      {"clock focus", [](PROXIES& p) { p.source.SetFocus(1, 0, FOCUS_LEFT); },
       Command(42, 1026, {1, 0}, {0, 0})},
      {"clock description",
       [](PROXIES& p) { p.source.SetDescription(1, "Word clock expected on BNC input"); },
       Command(42, 1027, {1, 0}, Text("Word clock expected on BNC input"))},
      {"rate choice", [](PROXIES& p) { p.rate.SetChoice(1, 3); }, Command(43, 1025, {1, 0}, {3, 0})},
      {"rate focus", [](PROXIES& p) { p.rate.SetFocus(1, 1, FOCUS_INITIAL); },
       Command(43, 1026, {1, 0}, {1, 0})},
      {"external", [](PROXIES& p) { p.rate.SetExternal(1, true); },
       Command(43, 1027, {1, 0}, {1, 0})},
      {"rate description",
       [](PROXIES& p) { p.rate.SetDescription(1, "Internal sample rate of 48KHz"); },
       Command(43, 1028, {1, 0}, Text("Internal sample rate of 48KHz"))},
      // Types 16 and 17: cells as (draw << 8 | cell).
      {"input focus", [](PROXIES& p) { p.inputs.SetFocus(1, 1, FOCUS_DOWN); },
       Command(52, 1025, {1, 0}, {1, 0})},
      {"input cell", [](PROXIES& p) { p.inputs.SetCell(1, 9, "2"); },
       Command(52, 1026, {9, 1}, Text("2"))},
      {"input cursor", [](PROXIES& p) { p.inputs.SetCursor(1, 12); },
       Command(52, 1027, {1, 0}, {12, 0})},
      {"input caption", [](PROXIES& p) { p.inputs.SetCaption(0, "INPUT ROUTING FOR DSP CARD 2 (DSP2)"); },
       Command(52, 1029, {0, 0}, Text("INPUT ROUTING FOR DSP CARD 2 (DSP2)"))},
      {"input channel bits", [](PROXIES& p) { p.inputs.SetChannelBits(1, 0xC0); },
       Command(52, 1030, {1, 0}, {0xC0, 0})},
      {"several cards", [](PROXIES& p) { p.outputs.SetSeveralCards(1, true); },
       Command(46, 1030, {1, 0}, {1, 0})},
      {"output channel bits", [](PROXIES& p) { p.outputs.SetChannelBits(1, 0x0F); },
       Command(46, 1031, {1, 0}, {0x0F, 0})},
      // Type 18: the second card's panel numbers from the first card's four machines.
      {"card panel", [](PROXIES& p) { p.panel.SetConfiguration(1, 4, CARD_PANEL_DOUBLE_SPEED, 7); },
       Command(56, 1025, {4, 1}, {7, 1})},
      // Type 24: u32 draw for times, flywheel and texts; u16 for rate, display and field.
      {"session offset", [](PROXIES& p) { p.setup.SetOffset(1, TIME); },
       Command(70, 1025, {1, 0, 0, 0}, TIME_BYTES)},
      {"current time code", [](PROXIES& p) { p.setup.SetTimecode(1, TIME); },
       Command(70, 1026, {1, 0, 0, 0}, TIME_BYTES)},
      {"frame rate", [](PROXIES& p) { p.setup.SetFrameRate(1, 1); },
       Command(70, 1027, {1, 0}, {1, 0})},
      {"flywheel", [](PROXIES& p) { p.setup.SetFlywheel(1, 0x01020304); },
       Command(70, 1028, {1, 0, 0, 0}, {4, 3, 2, 1})},
      {"display", [](PROXIES& p) { p.setup.SetTimecodeDisplay(1, true); },
       Command(70, 1029, {1, 0}, {1, 0})},
      {"session name", [](PROXIES& p) { p.setup.SetSessionName(1, "Reel 2"); },
       Command(70, 1030, {1, 0, 0, 0}, Text("Reel 2"))},
      {"session notes", [](PROXIES& p) { p.setup.SetSessionNotes(0, "Mix"); },
       Command(70, 1031, {0, 0, 0, 0}, Text("Mix"))},
      // Type 25: event lines of 68 bytes after a u32 draw.
      {"preset bank 3",
       [](PROXIES& p) { p.events.AppendLine(0, Event(AUTOMATION_EVENT_PROGRAM_CHANGE, 3, 2, 1, "Hall")); },
       Command(72, 1027, {0, 0, 0, 0}, Line(TIME_BYTES, "1 - B4 P2: Hall"))},
      {"register bank 2048 + 4",
       [](PROXIES& p) {
         // Bank 2048 + 4 is expected as "B5 R9", so banks from 2048 print with R and count from 1
         // above 2048. Bank 3 prints as B4 and bank 8192 as "B1 F0", so those also count from 1.
         p.events.InsertLine(1, Event(AUTOMATION_EVENT_PROGRAM_CHANGE, 2048 + 4, 9, 12, "Room"));
       },
       Command(72, 1028, {1, 0, 0, 0}, Line(TIME_BYTES, "12 - B5 R9: Room"))},
      {"floppy bank 8192",
       [](PROXIES& p) { p.events.AppendLine(1, Event(AUTOMATION_EVENT_PROGRAM_CHANGE, 8192, 0, 3, "A")); },
       Command(72, 1027, {1, 0, 0, 0}, Line(TIME_BYTES, "3 - B1 F0: A"))},
      {"mute on", [](PROXIES& p) { p.events.AppendLine(1, Event(AUTOMATION_EVENT_MUTE_ON, 0, 0, 2, "x")); },
       Command(72, 1027, {1, 0, 0, 0}, Line(TIME_BYTES, "2 - Mute ON"))},
      {"mute off", [](PROXIES& p) { p.events.AppendLine(1, Event(AUTOMATION_EVENT_MUTE_OFF, 0, 0, 7, "x")); },
       Command(72, 1027, {1, 0, 0, 0}, Line(TIME_BYTES, "7 - Mute OFF"))},
      {"unknown kind", [](PROXIES& p) { p.events.AppendLine(1, Event(9, 0, 0, 1, "x")); },
       Command(72, 1027, {1, 0, 0, 0}, Line(TIME_BYTES, ""))},
      {"a name holding a format",
       [](PROXIES& p) { p.events.AppendLine(1, Event(AUTOMATION_EVENT_PROGRAM_CHANGE, 0, 1, 1, "%s%n")); },
       Command(72, 1027, {1, 0, 0, 0}, Line(TIME_BYTES, "1 - B1 P1: %s%n"))},
      {"event cursor", [](PROXIES& p) { p.events.SetCursor(1, 29); },
       Command(72, 1025, {1, 0}, {29, 0})},
      {"event arrows", [](PROXIES& p) { p.events.SetArrows(1, EVENT_LIST_MORE_BELOW); },
       Command(72, 1026, {1, 0}, {2, 0})},
      {"event clear", [](PROXIES& p) { p.events.Clear(1); }, Command(72, 1029, {1, 0}, {})},
      {"event redraw", [](PROXIES& p) { p.events.Redraw(); }, Command(72, 1030, {}, {})},
      {"row time", [](PROXIES& p) { p.events.SetRowTime(1, 5, TIME); },
       Command(72, 1031, {5, 1, 0, 0}, TIME_BYTES)},
      // Type 26.
      {"drop in", [](PROXIES& p) { p.dropIn.SetDropIn(1, TIME); },
       Command(80, 1025, {1, 0, 0, 0}, TIME_BYTES)},
      {"drop out", [](PROXIES& p) { p.dropIn.SetDropOut(0, TIME); },
       Command(80, 1026, {0, 0, 0, 0}, TIME_BYTES)},
      {"enable", [](PROXIES& p) { p.dropIn.SetEnabled(1, true); }, Command(80, 1027, {1, 0}, {1, 0})},
      {"drop-in field", [](PROXIES& p) { p.dropIn.SetField(1, 6); },
       Command(80, 1028, {1, 0}, {6, 0})},
      {"position", [](PROXIES& p) { p.dropIn.SetPosition(1, TIME); },
       Command(80, 1030, {1, 0, 0, 0}, TIME_BYTES)},
  });
}

// The 80-character name and the count 1000 overflow the text field, which is cut to 63 characters
// so the line ends in a zero. Bank 2147 shows as B100 with R, because 2147 - 2048 = 99, counted
// from 1.
TEST(EntrySetupTypes, EventLineTextIsCutIntoItsField) {
  const std::string name(80, 'n');
  const EVENT_LINE line =
      BuildEventLine({AUTOMATION_EVENT_PROGRAM_CHANGE, TIME, 2147, 9}, 1000, name.c_str());
  const std::string text = "1000 - B100 R9: " + name;
  EXPECT_EQ(Bytes(line.Data(), line.Data() + EVENT_LINE_SIZE), Line(TIME_BYTES, text.substr(0, 63)));
}

TEST(EntrySetupTypes, TheSetupFieldSendsItsHelpLine) {
  PROXIES p;
  p.setup.SetField(1, SETUP_FIELD_SESSION_NAME);
  p.setup.SetField(1, 255);
  EXPECT_EQ(p.screen.Records(),
            (std::vector<Bytes>{
                Command(70, 1032, {1, 0}, {5, 0}),
                Command(70, 1034, {1, 0, 0, 0}, Text("Press ENTER to Update Session Name")),
                Command(70, 1032, {1, 0}, {255, 0}), Command(70, 1034, {1, 0, 0, 0}, Text(""))}));
}

// One scenario run on fresh proxies: the name shown on failure, the calls to make, and the exact
// records they must produce.
struct CACHE_CASE {
  const char* what;
  std::function<void(PROXIES&)> call;
  std::vector<Bytes> sent;  // the object commands, in order
};

// Each case starts from new proxies, so the caches begin at their reset values. A set equal to
// that value sends nothing, and a repeated set sends nothing either.
TEST(EntrySetupTypes, CachedCommandsAreSentOnlyOnChange) {
  const CACHE_CASE cases[] = {
      {"the same choice twice, then a reset and the same again",
       [](PROXIES& p) {
         p.source.SetChoice(1, 1);
         p.source.SetChoice(1, 1);
         // Create resets the caches. After the records are cleared, the single expected record
         // shows that the same choice goes out again.
         p.source.Create();
         p.screen.ClearRecords();
         p.source.SetChoice(1, 1);
       },
       {Command(42, 1025, {1, 0}, {1, 0})}},
      {"descriptions cached and cleared by the reset",
       [](PROXIES& p) {
         p.rate.SetDescription(1, "A");
         p.rate.SetDescription(1, "A");
         p.rate.ResetCaches();
         // The reset leaves an empty cached description, so the empty text sends nothing, while
         // "A" is sent again.
         p.rate.SetDescription(1, "");
         p.rate.SetDescription(1, "A");
       },
       {Command(43, 1028, {1, 0}, Text("A")), Command(43, 1028, {1, 0}, Text("A"))}},
      {"routing cells cached apart and cut to 8",
       [](PROXIES& p) {
         // The text is cut to 8 characters, so "AES CARD 1" goes out as "AES CARD". Repeating that
         // text on cell 0 sends nothing, but cell 1 has its own cache and sends it. The leading
         // part packs draw 1 << 8 with the cell number.
         p.outputs.SetCell(1, 0, "AES CARD 1");
         p.outputs.SetCell(1, 0, "AES CARD");
         p.outputs.SetCell(1, 1, "AES CARD");
       },
       {Command(46, 1026, {0, 1}, Text("AES CARD")), Command(46, 1026, {1, 1}, Text("AES CARD"))}},
      {"the routing cursor starts with none",
       [](PROXIES& p) {
         // No cursor is the starting value, so only the first 3 is sent.
         p.inputs.SetCursor(1, ROUTING_NO_CURSOR);
         p.inputs.SetCursor(1, 3);
         p.inputs.SetCursor(1, 3);
       },
       {Command(52, 1027, {1, 0}, {3, 0})}},
      {"after a reset the rate 3 is not sent and another rate is",
       [](PROXIES& p) {
         p.setup.SetFrameRate(1, 0);
         // After the reset, rate 3 sends nothing, which shows 3 is the reset value. The next 0
         // differs from it and is sent again.
         p.setup.ResetCaches();
         p.setup.SetFrameRate(1, 3);
         p.setup.SetFrameRate(1, 0);
       },
       {Command(70, 1027, {1, 0}, {0, 0}), Command(70, 1027, {1, 0}, {0, 0})}},
      {"setup times start at 0 and the name empty",
       [](PROXIES& p) {
         p.setup.SetOffset(1, 0);
         p.setup.SetTimecode(1, 0);
         p.setup.SetSessionName(1, "");
         p.setup.SetSessionNotes(1, "");
         p.setup.SetField(1, 255);
         // The times, texts and field all match their starting values and send nothing. Only the
         // first flywheel 0 goes out, because that cache does not start at 0, and the repeat is
         // then suppressed.
         p.setup.SetFlywheel(1, 0);
         p.setup.SetFlywheel(1, 0);
       },
       {Command(70, 1028, {1, 0, 0, 0}, {0, 0, 0, 0})}},
      {"the event cursor starts with none, the arrows at 0",
       [](PROXIES& p) {
         // No cursor and arrows 0 both equal the starting values, so the single record is the
         // first arrows 3.
         p.events.SetCursor(1, EVENT_LIST_NO_CURSOR);
         p.events.SetArrows(1, 0);
         p.events.SetArrows(1, 3);
         p.events.SetArrows(1, 3);
       },
       {Command(72, 1026, {1, 0}, {3, 0})}},
      {"drop-in values start at 0 and the field at none",
       [](PROXIES& p) {
         p.dropIn.SetDropIn(1, 0);
         p.dropIn.SetDropOut(1, 0);
         p.dropIn.SetEnabled(1, false);
         p.dropIn.SetField(1, 255);
         p.dropIn.SetPosition(1, 0);
         // Drop-in, drop-out and position start at 0, enable at off and the field at 255. Only
         // TIME differs from those values, so it is sent once.
         p.dropIn.SetPosition(1, TIME);
         p.dropIn.SetPosition(1, TIME);
       },
       {Command(80, 1030, {1, 0, 0, 0}, TIME_BYTES)}},
      {"uncached commands go out every time",
       [](PROXIES& p) {
         // The entry cursor has no cache, so both identical calls are recorded.
         p.entry.SetCursor(1, 2);
         p.entry.SetCursor(1, 2);
       },
       {Command(22, 1028, {1, 0}, {2, 0}), Command(22, 1028, {1, 0}, {2, 0})}},
  };
  for (const CACHE_CASE& item : cases) {
    PROXIES proxies;
    item.call(proxies);
    EXPECT_EQ(proxies.screen.Records(), item.sent) << item.what;
  }
}

// Each refused call returns ERRVAL_OUT_OF_RANGE and records nothing. The next call, at the highest
// index accepted, is recorded.
TEST(EntrySetupTypes, IndexesOutsideTheObjectAreRefusedUnsent) {
  const CACHE_CASE cases[] = {
      {"highlight 96, then 95",
       [](PROXIES& p) {
         EXPECT_EQ(p.entry.SetHighlight(1, 96), ERRVAL_OUT_OF_RANGE);
         p.entry.SetHighlight(1, 95);
       },
       {Command(22, 1027, {1, 0}, {95, 0})}},
      {"cursor 16, then 15",
       [](PROXIES& p) {
         EXPECT_EQ(p.entry.SetCursor(1, 16), ERRVAL_OUT_OF_RANGE);
         p.entry.SetCursor(1, 15);
       },
       {Command(22, 1028, {1, 0}, {15, 0})}},
      {"input cell 16, then 15",
       [](PROXIES& p) {
         EXPECT_EQ(p.inputs.SetCell(1, 16, "A"), ERRVAL_OUT_OF_RANGE);
         p.inputs.SetCell(1, 15, "A");
       },
       {Command(52, 1026, {15, 1}, Text("A"))}},
      {"output cell 300 (would wrap onto cell 44)",
       [](PROXIES& p) {
         // Cell 300 cannot be packed: the cell shares a u16 with the draw in its low byte, and 300
         // - 256 = 44, so it would land on cell 44.
         EXPECT_EQ(p.outputs.SetCell(1, 300, "A"), ERRVAL_OUT_OF_RANGE);
         p.outputs.SetCell(1, 0, "A");
       },
       {Command(46, 1026, {0, 1}, Text("A"))}},
  };
  for (const CACHE_CASE& item : cases) {
    PROXIES proxies;
    item.call(proxies);
    EXPECT_EQ(proxies.screen.Records(), item.sent) << item.what;
  }
}

// Picks which proxy an arrow case drives.
enum FORM { SETUP, DROP_IN };

// One arrow press: the form, the field highlighted before it, the arrow, and the field expected
// after it.
struct ARROW_CASE {
  FORM form;
  u16 from;
  FORM_ARROW arrow;
  u16 to;
};

// Routes the arrow to the element's handler and returns that handler's result.
u32 Press(cRemoteElement& element, FORM_ARROW arrow) {
  switch (arrow) {
    case FORM_ARROW_LEFT:
      return element.OnArrowLeft();
    case FORM_ARROW_RIGHT:
      return element.OnArrowRight();
    case FORM_ARROW_UP:
      return element.OnArrowUp();
    case FORM_ARROW_DOWN:
      return element.OnArrowDown();
  }
  // A value outside the four arrows returns 1, which fails the test's check for 0.
  return 1;
}

// The table traces the moves on both forms. For drop-in, left takes 1 to 4 and 5 to 8, up takes 3
// to 0, and down takes 7 to 0. For setup, left takes 0 to 3 and down takes 8 to 0. Field 0 of the
// drop-in form stays put under left and right. Field 255 stays on both forms. Setup fields 9 and
// 40 end at 255.
TEST(EntrySetupTypes, ArrowsMoveTheHighlightedField) {
  const ARROW_CASE cases[] = {
      {DROP_IN, 1, FORM_ARROW_LEFT, 4},     {DROP_IN, 5, FORM_ARROW_LEFT, 8},
      {DROP_IN, 0, FORM_ARROW_LEFT, 0},     {DROP_IN, 4, FORM_ARROW_RIGHT, 1},
      {DROP_IN, 8, FORM_ARROW_RIGHT, 5},    {DROP_IN, 0, FORM_ARROW_RIGHT, 0},
      {DROP_IN, 0, FORM_ARROW_UP, 5},       {DROP_IN, 3, FORM_ARROW_UP, 0},
      {DROP_IN, 8, FORM_ARROW_UP, 4},       {DROP_IN, 0, FORM_ARROW_DOWN, 1},
      {DROP_IN, 2, FORM_ARROW_DOWN, 6},     {DROP_IN, 7, FORM_ARROW_DOWN, 0},
      {DROP_IN, 255, FORM_ARROW_DOWN, 255}, {SETUP, 0, FORM_ARROW_LEFT, 3},
      {SETUP, 4, FORM_ARROW_LEFT, 5},       {SETUP, 8, FORM_ARROW_LEFT, 7},
      {SETUP, 3, FORM_ARROW_RIGHT, 0},      {SETUP, 6, FORM_ARROW_RIGHT, 7},
      {SETUP, 7, FORM_ARROW_RIGHT, 6},      {SETUP, 2, FORM_ARROW_UP, 8},
      {SETUP, 5, FORM_ARROW_UP, 7},         {SETUP, 6, FORM_ARROW_UP, 4},
      {SETUP, 1, FORM_ARROW_DOWN, 4},       {SETUP, 7, FORM_ARROW_DOWN, 5},
      {SETUP, 8, FORM_ARROW_DOWN, 0},       {SETUP, 255, FORM_ARROW_UP, 255},
      {SETUP, 9, FORM_ARROW_LEFT, 255},     {SETUP, 40, FORM_ARROW_DOWN, 255},
  };
  for (const ARROW_CASE& item : cases) {
    PROXIES p;
    // The two branches have different proxy types, so the setup proxy is cast to cObjectProxy& to
    // give the conditional one common type.
    cObjectProxy& proxy = item.form == SETUP ? static_cast<cObjectProxy&>(p.setup) : p.dropIn;
    if (item.form == SETUP)
      p.setup.SetField(0, item.from);
    else
      p.dropIn.SetField(0, item.from);
    // Clears the records so that only what the arrow sends is checked.
    p.screen.ClearRecords();
    EXPECT_EQ(Press(proxy, item.arrow), 0u);
    const u16 now = item.form == SETUP ? p.setup.Field() : p.dropIn.Field();
    EXPECT_EQ(now, item.to) << item.form << " " << item.from << " arrow " << item.arrow;
    // A field the arrow leaves unchanged must send nothing at all.
    if (item.to == item.from) {
      EXPECT_TRUE(p.screen.sent.empty()) << item.form << " " << item.from;
      continue;
    }
    const u8 id = proxy.ObjectId();
    // The field command goes out with draw 1 after an arrow, even though the start was set with
    // draw 0.
    const u16 fieldCommand = item.form == SETUP ? 1032 : 1028;
    ASSERT_FALSE(p.screen.sent.empty());
    EXPECT_EQ(p.screen.sent[0].bytes,
              Command(id, fieldCommand, {1, 0}, {static_cast<u8>(item.to), 0}));
  }
}

// Hours and minutes share a help line, so moving from 0 to 1 sends only the field command. The
// help line set by SetField used draw 0, while the moves send with draw 1.
TEST(EntrySetupTypes, SetupArrowsSendTheHelpLineOnlyWhenItChanges) {
  PROXIES p;
  p.setup.SetField(0, SETUP_FIELD_OFFSET_HOURS);
  p.setup.OnArrowRight();  // 0 -> 1: the same help line
  EXPECT_EQ(
      p.screen.Records(),
      (std::vector<Bytes>{Command(70, 1032, {0, 0}, {0, 0}),
                          Command(70, 1034, {0, 0, 0, 0}, Text("Set the Session Offset Time")),
                          Command(70, 1032, {1, 0}, {1, 0})}));
  p.screen.ClearRecords();
  p.setup.SetField(0, SETUP_FIELD_OFFSET_SECONDS);
  // Up from the seconds field lands on a field with another help line, so that line is the last
  // record.
  p.setup.OnArrowUp();
  EXPECT_EQ(p.screen.Records().back(),
            Command(70, 1034, {1, 0, 0, 0}, Text("Toggles Timecode Display ON and OFF")));
}

// Creating each of the nine proxies must send exactly one record each, all accepted by the model.
// The entry's create record carries 22 and type 8, matching the type named for it in the golden
// table.
TEST(EntrySetupTypes, ProxiesCreateTheirCatalogueObjects) {
  PROXIES p;
  p.entry.Create();
  p.source.Create();
  p.rate.Create();
  p.inputs.Create();
  p.outputs.Create();
  p.panel.Create();
  p.setup.Create();
  p.events.Create();
  p.dropIn.Create();
  EXPECT_EQ(p.screen.sent.size(), 9u);
  EXPECT_EQ(p.screen.model.Errors(), 0u);
  EXPECT_EQ(p.screen.Records()[0], (Bytes{1, 22, 8, 0, 218, 0, 32, 0, 0, 0, 0, 0}));
}

}  // namespace
