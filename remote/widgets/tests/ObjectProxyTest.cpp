/*
 * Checks that each widget proxy turns its setter calls into exactly the expected object command
 * bytes, that cached setters send only on a change, and that Create builds its record from the
 * object catalogue. It also checks the catalogue's own rules and the timer proxy's running mark.
 * Every proxy in PROXIES writes to one cScreenRecorder, and the tests read back its records and
 * its model. Golden cases pair a name, an action on a PROXIES and an expected Command(object,
 * command, part 1, part 2), while the cache cases compare a whole ordered list of records.
 * Multi-byte numbers go out low byte first, so 500 is sent as {0xF4, 0x01, 0, 0}.
 */
#include "remote/widgets/cIndicator.h"
#include "remote/widgets/cJoystickWidget.h"
#include "remote/widgets/cListWidget.h"
#include "remote/widgets/cMessageBoxWidget.h"
#include "remote/widgets/cMultiLineText.h"
#include "remote/widgets/cRemoteTimer.h"
#include "remote/widgets/cSoftKeyRow.h"
#include "remote/widgets/cStatusField.h"
#include "remote/widgets/cTextBox.h"
#include "tests/remote_screen/GoldenCommands.h"
#include "tests/remote_screen/RemoteRecords.h"
#include "tests/remote_screen/cScreenRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One proxy of each of the nine types, on the objects their owners use.
struct PROXIES {
  // Declared first so it exists before the proxies below, each of which is handed its address.
  cScreenRecorder screen;
  cTextBox textBox{&screen, OBJECT_NOTICE_BOX};
  cStatusField statusField{&screen, OBJECT_MACHINE_STATUS};
  cIndicator indicator{&screen, OBJECT_LOCK_INDICATOR};
  cRemoteTimer timer{&screen, TIMER_MODE_SWITCH};
  // TIMER_REFRESH is the only timer the catalogue gives period 0 (see the catalogue test), so its
  // case passes the period in: Start(250) sends 250 as {0xFA, 0, 0, 0}.
  cRemoteTimer refreshTimer{&screen, TIMER_REFRESH};
  // Besides its own labels, this proxy writes the options label, which goes to object 0 rather
  // than to the row's object.
  cSoftKeyRow row{&screen, OBJECT_SCREEN_OPTIONS_ROW};
  cMultiLineText multiLine{&screen, OBJECT_CURRENT_NAME_1};
  cListWidget list{&screen, OBJECT_POPUP_LIST};
  cJoystickWidget joystick{&screen, OBJECT_JOYSTICK_DISPLAY};
  cMessageBoxWidget messageBox{&screen, OBJECT_MESSAGE_BOX};
};

// Worked values: blink 500 = 0x01F4, setting 2116 = 0x0844 and list position 386 = 0x0182 all
// appear low byte first. A null key label sends the same bytes as an empty one.
TEST(ObjectProxy, EveryCommandOfTheNineTypesIsByteExact) {
  ExpectGoldenCommands<PROXIES>({
      // Type 1: colours with a 32-bit draw, text and style with a 16-bit one.
      {"text colour", [](PROXIES& p) { p.textBox.SetTextColour(1, COLOUR_GREEN); },
       Command(64, 1025, {1, 0, 0, 0}, {0, 0xFF, 0, 0})},
      {"alternate text colour", [](PROXIES& p) { p.textBox.SetAlternateTextColour(0, COLOUR_RED); },
       Command(64, 1026, {0, 0, 0, 0}, {0xFF, 0, 0, 0})},
      {"background", [](PROXIES& p) { p.textBox.SetBackground(1, COLOUR_YELLOW); },
       Command(64, 1027, {1, 0, 0, 0}, {0xFF, 0xFF, 0, 0})},
      {"alternate background", [](PROXIES& p) { p.textBox.SetAlternateBackground(1, COLOUR_WHITE); },
       Command(64, 1028, {1, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0})},
      {"box text", [](PROXIES& p) { p.textBox.SetText(1, "Hi"); },
       Command(64, 1029, {1, 0}, Text("Hi"))},
      {"style", [](PROXIES& p) { p.textBox.SetStyle(1, 5); }, Command(64, 1030, {1, 0}, {5, 0})},
      {"blink", [](PROXIES& p) { p.textBox.SetBlinkPeriod(500); },
       Command(64, 1031, {}, {0xF4, 0x01, 0, 0})},
      {"box setting", [](PROXIES& p) { p.textBox.SetSetting(2116); },
       Command(64, 1032, {}, {0x44, 0x08, 0, 0})},
      // Type 2: cells as (draw << 8 | cell) in 32 bits; the mute mark's value before its cell.
      {"cell text colour", [](PROXIES& p) { p.statusField.SetCellTextColour(1, 3, COLOUR_BLACK); },
       Command(10, 1025, {3, 1, 0, 0}, {0, 0, 0, 0})},
      {"cell alternate text", [](PROXIES& p) { p.statusField.SetCellAlternateTextColour(0, 2, 1); },
       Command(10, 1026, {2, 0, 0, 0}, {1, 0, 0, 0})},
      {"cell background", [](PROXIES& p) { p.statusField.SetCellBackground(1, 7, COLOUR_RED); },
       Command(10, 1027, {7, 1, 0, 0}, {0xFF, 0, 0, 0})},
      {"cell alternate background",
       [](PROXIES& p) { p.statusField.SetCellAlternateBackground(1, 0, COLOUR_DARK_RED); },
       Command(10, 1028, {0, 1, 0, 0}, {0x80, 0, 0, 0})},
      {"cell colour 3", [](PROXIES& p) { p.statusField.SetCellColour3(1, 1, 2); },
       Command(10, 1029, {1, 1, 0, 0}, {2, 0, 0, 0})},
      {"cell colour 4", [](PROXIES& p) { p.statusField.SetCellColour4(1, 1, 3); },
       Command(10, 1030, {1, 1, 0, 0}, {3, 0, 0, 0})},
      {"cell setting", [](PROXIES& p) { p.statusField.SetCellSetting(1, 9); },
       Command(10, 1031, {1, 0}, {9})},
      {"current cell", [](PROXIES& p) { p.statusField.SetCurrentCell(1, 2); },
       Command(10, 1032, {1, 0}, {2})},
      {"field setting", [](PROXIES& p) { p.statusField.SetFieldSetting(4); },
       Command(10, 1033, {0xE8, 0x03, 0, 0}, {4})},
      {"mute mark", [](PROXIES& p) { p.statusField.SetMuteMark(5, true); },
       Command(10, 1034, {1, 0}, {5, 0})},
      {"system mute mark", [](PROXIES& p) { p.statusField.SetSystemMuteMark(true); },
       Command(10, 1035, {}, {1, 0})},
      {"caption", [](PROXIES& p) { p.statusField.SetCaption(1, "Room on DSP Card 1"); },
       Command(10, 1036, {1, 0}, Text("Room on DSP Card 1"))},
      // Type 3.
      {"symbol", [](PROXIES& p) { p.indicator.SetSymbol(1, INDICATOR_SYMBOL_LOCK); },
       Command(8, 1025, {1, 0}, {1, 0})},
      {"lit", [](PROXIES& p) { p.indicator.SetState(INDICATOR_LIT); },
       Command(8, 1026, {}, {0xFF, 0xFF, 0xFF, 0xFF})},
      // Type 7: the period in part 1, the id and a zero in part 2; period 0 stops.
      {"timer start", [](PROXIES& p) { p.timer.Start(); },
       Command(3, 1025, {0xF4, 0x01, 0, 0}, {3, 0})},
      {"timer stop",
       [](PROXIES& p) {
         p.timer.Start();
         // Drops Start's command so only the stop, with period 0 in part 1, is left to compare.
         p.screen.ClearRecords();
         p.timer.Stop();
       },
       Command(3, 1025, {0, 0, 0, 0}, {3, 0})},
      {"timer with the caller's period", [](PROXIES& p) { p.refreshTimer.Start(250); },
       Command(83, 1025, {0xFA, 0, 0, 0}, {83, 0})},
      // Type 9 and its options label on the fixed screen.
      {"row label", [](PROXIES& p) { p.row.SetLabel(1, 2, "WRITE"); },
       Command(68, 1025, {2, 1}, Text("WRITE"))},
      {"row setting", [](PROXIES& p) { p.row.SetRowSetting(0); }, Command(68, 1026, {0, 0}, {})},
      {"options label", [](PROXIES& p) { p.row.SetOptionsLabel(">>OPTIONS"); },
       Command(0, 1025, {6, 1}, Text(">>OPTIONS"))},
      // Type 10.
      {"multi-line caption", [](PROXIES& p) { p.multiLine.SetCaption(1, "CURRENT NAME"); },
       Command(24, 1025, {1, 0}, Text("CURRENT NAME"))},
      {"multi-line body", [](PROXIES& p) { p.multiLine.SetBody(0, "one\ntwo"); },
       Command(24, 1026, {0, 0}, Text("one\ntwo"))},
      // Type 13: row 3 with draw 1 is 0x0103.
      {"list row", [](PROXIES& p) { p.list.SetRow(1, 3, "1 - Screen Options"); },
       Command(65, 1025, {3, 1}, Text("1 - Screen Options"))},
      {"list cursor", [](PROXIES& p) { p.list.SetCursor(1, 4); }, Command(65, 1026, {1, 0}, {4, 0})},
      {"list redraw", [](PROXIES& p) { p.list.Redraw(); }, Command(65, 1027, {}, {})},
      {"list clear", [](PROXIES& p) { p.list.Clear(1); }, Command(65, 1028, {1, 0}, {})},
      {"list position", [](PROXIES& p) { p.list.SetPosition(1, 386); },
       Command(65, 1029, {1, 0}, {0x82, 0x01})},
      {"list count", [](PROXIES& p) { p.list.SetCount(1, 8); }, Command(65, 1030, {1, 0}, {8, 0})},
      // Type 20: the two positions as (y << 8 | x).
      {"joystick title", [](PROXIES& p) { p.joystick.SetTitle(0, "V-PAGE"); },
       Command(13, 1025, {0, 0}, Text("V-PAGE"))},
      {"x name", [](PROXIES& p) { p.joystick.SetXName(1, "Size"); },
       Command(13, 1026, {1, 0}, Text("Size"))},
      {"y name", [](PROXIES& p) { p.joystick.SetYName(1, "Decay"); },
       Command(13, 1027, {1, 0}, Text("Decay"))},
      {"axis state", [](PROXIES& p) { p.joystick.SetAxisState(1, JOYSTICK_BOTH_AXES); },
       Command(13, 1028, {1, 0}, {0, 0})},
      {"x value", [](PROXIES& p) { p.joystick.SetXValueText(1, "12.5"); },
       Command(13, 1029, {1, 0}, Text("12.5"))},
      {"y value", [](PROXIES& p) { p.joystick.SetYValueText(1, "3.0s"); },
       Command(13, 1030, {1, 0}, Text("3.0s"))},
      {"joystick redraw", [](PROXIES& p) { p.joystick.Redraw(); }, Command(13, 1031, {}, {})},
      {"values", [](PROXIES& p) { p.joystick.SetValues(1, 10, 20); },
       Command(13, 1032, {1, 0}, {10, 20})},
      {"stick", [](PROXIES& p) { p.joystick.SetStick(0, 37, 74); },
       Command(13, 1033, {0, 0}, {37, 74})},
      {"locked", [](PROXIES& p) { p.joystick.SetLocked(1, true); },
       Command(13, 1034, {1, 0}, {1, 0})},
      // Type 21.
      {"message", [](PROXIES& p) { p.messageBox.SetMessage(1, "Press OK"); },
       Command(62, 1025, {1, 0}, Text("Press OK"))},
      {"key label", [](PROXIES& p) { p.messageBox.SetKeyLabel(1, 3, "OK"); },
       Command(62, 1026, {3, 1}, Text("OK"))},
      {"empty key label", [](PROXIES& p) { p.messageBox.SetKeyLabel(0, 7, nullptr); },
       Command(62, 1026, {7, 0}, Text(""))},
      {"box redraw", [](PROXIES& p) { p.messageBox.Redraw(); }, Command(62, 1027, {}, {})},
  });
}

// One cache case: a label for failure output, the calls made on a fresh PROXIES, and every object
// command expected, in order. An empty list means nothing may be sent.
struct CACHE_CASE {
  const char* what;
  std::function<void(PROXIES&)> call;
  std::vector<Bytes> sent;  // the object commands, in order
};

TEST(ObjectProxy, CachedCommandsAreSentOnlyOnChange) {
  // A 40-character row and its first 32 characters are captured by reference in the long-row case.
  // That case expects the second call to match the cached cut text and send nothing.
  const std::string forty(40, 'x');
  const std::string cut(32, 'x');
  const CACHE_CASE cases[] = {
      {"the same row twice",
       [](PROXIES& p) {
         p.list.SetRow(1, 0, "A");
         p.list.SetRow(1, 0, "A");
       },
       {Command(65, 1025, {0, 1}, Text("A"))}},
      {"rows cached apart",
       [](PROXIES& p) {
         p.list.SetRow(0, 0, "A");
         p.list.SetRow(0, 1, "A");
       },
       {Command(65, 1025, {0, 0}, Text("A")), Command(65, 1025, {1, 0}, Text("A"))}},
      {"a percent sign is data",
       [](PROXIES& p) {
         p.list.SetRow(1, 2, "50% off");
         p.list.SetRow(1, 2, "50% off");
       },
       {Command(65, 1025, {2, 1}, Text("50% off"))}},
      {"a long row is cut to 32 and cached cut",
       [&](PROXIES& p) {
         p.list.SetRow(1, 0, forty.c_str());
         p.list.SetRow(1, 0, cut.c_str());
       },
       {Command(65, 1025, {0, 1}, Text(cut))}},
      {"a row past the list is refused", [](PROXIES& p) { p.list.SetRow(1, LIST_ROWS, "A"); }, {}},
      {"a clear empties the row caches",
       [](PROXIES& p) {
         p.list.SetRow(1, 0, "A");
         // Clear with draw 0 sends {0, 0} and forgets the cached row, so the identical SetRow
         // after it goes out again.
         p.list.Clear(0);
         p.list.SetRow(1, 0, "A");
       },
       {Command(65, 1025, {0, 1}, Text("A")), Command(65, 1028, {0, 0}, {}),
        Command(65, 1025, {0, 1}, Text("A"))}},
      {"after a reset the cursor is none and an empty row is no change",
       [](PROXIES& p) {
         p.list.SetCursor(1, 2);
         // Resets the cursor cache to LIST_NO_CURSOR and the row caches to empty, so the next two
         // calls match their caches and send nothing. The cursor 2 that was sent before the reset
         // then counts as a change and goes out a second time.
         p.list.ResetCaches();
         p.list.SetCursor(1, LIST_NO_CURSOR);
         p.list.SetRow(1, 0, "");
         p.list.SetCursor(1, 2);
       },
       {Command(65, 1026, {1, 0}, {2, 0}), Command(65, 1026, {1, 0}, {2, 0})}},
      {"after a reset the axis state is 3",
       [](PROXIES& p) {
         // JOYSTICK_NOT_ASSIGNED equals the starting cached state and sends nothing, both here and
         // after the reset. X_AXIS_ONLY sends {1, 0} once and nothing on the repeat.
         p.joystick.SetAxisState(1, JOYSTICK_NOT_ASSIGNED);
         p.joystick.SetAxisState(1, JOYSTICK_X_AXIS_ONLY);
         p.joystick.SetAxisState(1, JOYSTICK_X_AXIS_ONLY);
         p.joystick.ResetCaches();
         p.joystick.SetAxisState(1, JOYSTICK_NOT_ASSIGNED);
         p.joystick.SetAxisState(1, JOYSTICK_X_AXIS_ONLY);
       },
       {Command(13, 1028, {1, 0}, {1, 0}), Command(13, 1028, {1, 0}, {1, 0})}},
      {"after a reset positions and texts go out again",
       [](PROXIES& p) {
         // Values and title are each cached: the repeats send nothing until ResetCaches, after
         // which both go out again in call order.
         p.joystick.SetValues(1, 37, 37);
         p.joystick.SetTitle(1, "T");
         p.joystick.SetValues(1, 37, 37);
         p.joystick.SetTitle(1, "T");
         p.joystick.ResetCaches();
         p.joystick.SetValues(1, 37, 37);
         p.joystick.SetTitle(1, "T");
       },
       {Command(13, 1032, {1, 0}, {37, 37}), Command(13, 1025, {1, 0}, Text("T")),
        Command(13, 1032, {1, 0}, {37, 37}), Command(13, 1025, {1, 0}, Text("T"))}},
      {"the caption is cached and cleared by create",
       [](PROXIES& p) {
         p.statusField.SetCaption(1, "Room");
         p.statusField.SetCaption(1, "Room");
         p.statusField.Create();
         // Drops the first caption and the create record, so the one expected command is the
         // caption re-sent after Create cleared its cache.
         p.screen.ClearRecords();
         p.statusField.SetCaption(1, "Room");
       },
       {Command(10, 1036, {1, 0}, Text("Room"))}},
      {"uncached commands go out every time",
       [](PROXIES& p) {
         // SetText keeps no cache, so the same text goes out twice.
         p.textBox.SetText(1, "A");
         p.textBox.SetText(1, "A");
       },
       {Command(64, 1029, {1, 0}, Text("A")), Command(64, 1029, {1, 0}, Text("A"))}},
  };
  for (const CACHE_CASE& item : cases) {
    // A fresh PROXIES per case, so no cache or record carries over from the case before.
    PROXIES proxies;
    item.call(proxies);
    EXPECT_EQ(proxies.screen.Records(), item.sent) << item.what;
  }
}

TEST(ObjectProxy, CreateTakesTypeLayerAndPositionFromTheCatalogue) {
  PROXIES p;
  p.textBox.Create();
  p.joystick.Create();
  p.timer.Create();
  p.list.Create();
  // Each create record is a leading byte, the object id, its type and its layer, then four 16-bit
  // values low byte first. The text box's values are 5, 75, 481 (0xE1, 0x01) and 25, and the
  // joystick is the one on layer 1.
  EXPECT_EQ(p.screen.Records(),
            (std::vector<Bytes>{{1, 64, 1, 0, 5, 0, 75, 0, 0xE1, 0x01, 25, 0},
                                {1, 13, 20, 1, 0, 0, 0, 0, 0, 0, 0, 0},
                                {1, 3, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                {1, 65, 13, 0, 4, 0, 0, 0, 0, 0, 0, 0}}));
  // The recorder's model accepted all four records.
  EXPECT_EQ(p.screen.model.Errors(), 0u);

  // A proxy on an id of another type creates nothing.
  p.screen.ClearRecords();
  // OBJECT_MESSAGE_BOX is of type 21, not the text box's type 1, so Create sends nothing.
  cTextBox wrong(&p.screen, OBJECT_MESSAGE_BOX);
  wrong.Create();
  EXPECT_TRUE(p.screen.sent.empty());

  p.textBox.Show(true);
  // Show and Destroy act on the created object 64 in the model: it is first marked shown, then
  // removed.
  EXPECT_TRUE(p.screen.model.Object(64)->shown);
  p.textBox.Destroy();
  EXPECT_FALSE(p.screen.model.HasObject(64));
}

TEST(ObjectCatalogue, EveryEntryIsOneObjectOfAKnownType) {
  u32 timers = 0;
  // Walks every u8 id; ids without an entry are skipped.
  for (u32 id = 0; id < 256; ++id) {
    const REMOTE_OBJECT_ENTRY* entry = FindRemoteObject(static_cast<u8>(id));
    if (entry == nullptr) continue;
    EXPECT_EQ(entry->id, id);
    EXPECT_GE(entry->type, OBJECT_TYPE_TEXT_BOX);
    EXPECT_LE(entry->type, OBJECT_TYPE_DROP_IN);
    if (entry->type == OBJECT_TYPE_TIMER) {
      ++timers;
      // Among timers only TIMER_REFRESH has period 0, and every non-timer has no period at all.
      EXPECT_EQ(entry->periodMs == 0, id == TIMER_REFRESH) << id;
    } else {
      EXPECT_EQ(entry->periodMs, 0u) << id;
    }
    // Ids 1 and 7 to 13 sit on layer 1 and all others on layer 0. The joystick's id 13 is among
    // them, matching its create record.
    const bool frame = id == 1 || (id >= 7 && id <= 13);
    EXPECT_EQ(entry->layer, frame ? 1 : 0) << id;
  }
  // The number of timer entries is fixed at 19, and id 0 has no entry.
  EXPECT_EQ(timers, 19u);
  EXPECT_EQ(FindRemoteObject(0), nullptr);
}

TEST(RemoteTimer, KeepsARunningMarkAndKnowsItsExpiry) {
  PROXIES p;
  // Create leaves the timer not running.
  p.timer.Create();
  EXPECT_FALSE(p.timer.IsRunning());
  p.screen.ClearRecords();
  p.timer.Stop();  // not running: nothing sent
  EXPECT_TRUE(p.screen.sent.empty());
  p.timer.Start();
  EXPECT_TRUE(p.timer.IsRunning());
  EXPECT_TRUE(p.screen.model.IsTimerRunning(TIMER_MODE_SWITCH));
  // IsExpiry matches only a timer record for this proxy's own id. Another timer's record, or a key
  // record carrying the same number, does not count.
  EXPECT_TRUE(p.timer.IsExpiry(TimerRecord(TIMER_MODE_SWITCH)));
  EXPECT_FALSE(p.timer.IsExpiry(TimerRecord(TIMER_SOFT_KEY)));
  EXPECT_FALSE(p.timer.IsExpiry(KeyRecord(TIMER_MODE_SWITCH, 0)));
  p.timer.Start(0);  // period 0 stops
  EXPECT_FALSE(p.timer.IsRunning());
  // The model's timer stops too.
  EXPECT_FALSE(p.screen.model.IsTimerRunning(TIMER_MODE_SWITCH));
  p.timer.Start();
  p.timer.Create();  // a new link: the remote's timer is gone
  EXPECT_FALSE(p.timer.IsRunning());
}

}  // namespace
