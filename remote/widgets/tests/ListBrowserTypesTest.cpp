/*
 * Checks the screen proxies of the bank browser, bank list, machine list, parameter list,
 * placement, meter and delay voice objects against exact command bytes. PROXIES builds one proxy
 * of each on a shared cScreenRecorder, and the cache and refusal tests build a fresh PROXIES per
 * case so every cache starts at its reset values. The tests cover the golden bytes of each
 * command, which repeated calls the caches hold back, where long texts are cut, which indexes are
 * refused with ERRVAL_OUT_OF_RANGE, and the cell and row formulas.
 */
#include "platform/enums/Errval.h"
#include "remote/widgets/cBankBrowser.h"
#include "remote/widgets/cBankList.h"
#include "remote/widgets/cDelayVoiceWidget.h"
#include "remote/widgets/cMachineListWidget.h"
#include "remote/widgets/cMeterWidget.h"
#include "remote/widgets/cParameterListWidget.h"
#include "remote/widgets/cPlacementWidget.h"
#include "tests/remote_screen/GoldenCommands.h"
#include "tests/remote_screen/cScreenRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One proxy of each list and browser type, on objects their owners use.
struct PROXIES {
  // Every proxy records into this one screen, so sent counts and orders span all of them.
  cScreenRecorder screen;
  cBankBrowser browser{&screen, OBJECT_PROGRAM_BANK_BROWSER};
  // A second browser on another object; it is used only for the one-byte marker case.
  cBankBrowser configurations{&screen, OBJECT_CONFIGURATION_BROWSER_1};
  cBankList list{&screen, OBJECT_PROGRAM_LIST};
  cMachineListWidget machines{&screen, OBJECT_MACHINE_LIST};
  cParameterListWidget parameters{&screen, OBJECT_PARAMETER_LIST};
  cPlacementWidget placement{&screen, OBJECT_INPUT_PLACEMENT};
  cMeterWidget meters{&screen, OBJECT_INPUT_METERS};
  cDelayVoiceWidget voices{&screen, OBJECT_DELAY_VOICES};
};

// An 8-byte number field, a 32-byte name field and the attribute byte make the 41-byte row the
// append and insert cases expect.
Bytes BrowserRow(const std::string& number, const std::string& name, u8 attribute) {
  return Join({Field(number, 8), Field(name, 32), {attribute}});
}

// Each case pairs a proxy call with the full command it must produce; Command takes the object
// type, the command number, part 1 and part 2.
TEST(ListBrowserTypes, EveryCommandIsByteExact) {
  const std::string config40(40, 'c');
  ExpectGoldenCommands<PROXIES>({
      // Type 4.
      {"number caption", [](PROXIES& p) { p.browser.SetNumberCaption(1, "BANK"); },
       Command(14, 1025, {1, 0}, Text("BANK"))},
      {"name caption", [](PROXIES& p) { p.browser.SetNameCaption(0, "CATEGORY"); },
       Command(14, 1026, {0, 0}, Text("CATEGORY"))},
      {"browser information", [](PROXIES& p) { p.browser.SetInformation(1, "Halls"); },
       Command(14, 1027, {1, 0}, Text("Halls"))},
      {"arrows", [](PROXIES& p) { p.browser.SetArrows(1, SCROLL_ARROW_UP | SCROLL_ARROW_DOWN); },
       Command(14, 1028, {1, 0}, {3, 0})},
      {"browser cursor", [](PROXIES& p) { p.browser.SetCursor(1, 2); },
       Command(14, 1029, {1, 0}, {2, 0})},
      {"browser focus", [](PROXIES& p) { p.browser.SetFocus(1, 1, FOCUS_RIGHT); },
       Command(14, 1030, {1, 0}, {1, 0})},
      {"append row of 41 bytes", [](PROXIES& p) { p.browser.AppendRow(0, {"01", "Halls", 0}); },
       Command(14, 1031, {0, 0}, BrowserRow("01", "Halls", 0))},
      {"insert row, texts cut to their fields",
       [](PROXIES& p) {
         // The 9-digit number is cut to 7 characters and the name to 31, one less than each
         // field's width.
         p.browser.InsertRow(1, {"123456789", "a name of more than thirty-one chars", 1});
       },
       Command(14, 1032, {1, 0},
               BrowserRow("1234567", "a name of more than thirty-one c", 1))},
      {"clear rows", [](PROXIES& p) { p.browser.ClearRows(1); }, Command(14, 1033, {1, 0}, {})},
      {"browser redraw", [](PROXIES& p) { p.browser.Redraw(); }, Command(14, 1034, {}, {})},
      {"second marker as one byte", [](PROXIES& p) { p.configurations.SetMarker(3); },
       Command(47, 1035, {}, {3})},
      // Type 5: the attribute and the draw flag share the high byte.
      {"list focus", [](PROXIES& p) { p.list.SetFocus(1, 0, FOCUS_LEFT); },
       Command(15, 1025, {1, 0}, {0, 0})},
      {"list caption", [](PROXIES& p) { p.list.SetCaption(1, "PROGRAM"); },
       Command(15, 1026, {1, 0}, Text("PROGRAM"))},
      {"list information", [](PROXIES& p) { p.list.SetInformation(1, "Big hall"); },
       Command(15, 1027, {1, 0}, Text("Big hall"))},
      {"unusable row, draw 1", [](PROXIES& p) { p.list.SetRow(1, 2, BANK_LIST_UNUSABLE, "Empty"); },
       Command(15, 1028, {2, 0x81}, Text("Empty"))},
      {"usable row, draw 0", [](PROXIES& p) { p.list.SetRow(0, 9, 0, "0 - Plate"); },
       Command(15, 1028, {9, 0}, Text("0 - Plate"))},
      {"list cursor", [](PROXIES& p) { p.list.SetCursor(1, 4); }, Command(15, 1029, {1, 0}, {4, 0})},
      {"selection marker as one byte", [](PROXIES& p) { p.list.SetMarker(5); },
       Command(15, 1030, {}, {5})},
      {"list redraw", [](PROXIES& p) { p.list.Redraw(); }, Command(15, 1031, {}, {})},
      // Type 6: the 136-byte line, a 40-character configuration name cut to 31.
      {"machine line",
       [config40](PROXIES& p) {
         // The 40-character configuration name is cut to 31 in its 32-byte field. The row index
         // goes in the low byte of part 1 and the first argument in the high byte, giving {2, 1}.
         p.machines.SetLine(1, 2, {"3", "Halls", "Big Hall", "M", "MCH", "PGM", config40.c_str()});
       },
       Command(20, 1025, {2, 1},
               Join({Field("3", 4), Field("Halls", 32), Field("Big Hall", 32), Field("M", 12),
                     Field("MCH", 12), Field("PGM", 12), Field(config40, 32)}))},
      {"machine cursor", [](PROXIES& p) { p.machines.SetCursor(1, 1); },
       Command(20, 1026, {1, 0}, {1, 0})},
      {"machine marker", [](PROXIES& p) { p.machines.SetMarker(1, 255); },
       Command(20, 1027, {1, 0}, {255, 0})},
      {"machine redraw", [](PROXIES& p) { p.machines.Redraw(1); }, Command(20, 1029, {1, 0}, {})},
      // Type 11.
      {"parameter caption", [](PROXIES& p) { p.parameters.SetCaption(1, "ALGORITHM PARAMETERS"); },
       Command(30, 1025, {1, 0}, Text("ALGORITHM PARAMETERS"))},
      {"parameter cell", [](PROXIES& p) { p.parameters.SetCell(0, 9, "1.2s"); },
       Command(30, 1026, {9, 0}, Text("1.2s"))},
      {"highlighted row", [](PROXIES& p) { p.parameters.SetHighlightedRow(1, 1); },
       Command(30, 1028, {1, 0}, {1, 0})},
      {"selected parameter", [](PROXIES& p) { p.parameters.SetSelectedParameter(1, 17); },
       Command(30, 1029, {1, 0}, {17, 0})},
      {"parameter redraw", [](PROXIES& p) { p.parameters.Redraw(); }, Command(30, 1030, {}, {})},
      {"top row", [](PROXIES& p) { p.parameters.SetTopRow(1, 2); },
       Command(30, 1031, {1, 0}, {2, 0})},
      {"algorithm name", [](PROXIES& p) { p.parameters.SetAlgorithmName(1, "None Loaded"); },
       Command(30, 1032, {1, 0}, Text("None Loaded"))},
      {"version", [](PROXIES& p) { p.parameters.SetAlgorithmVersion(1, "N/A"); },
       Command(30, 1033, {1, 0}, Text("N/A"))},
      {"row count", [](PROXIES& p) { p.parameters.SetRowCount(1, "3"); },
       Command(30, 1034, {1, 0}, Text("3"))},
      {"cell mark", [](PROXIES& p) { p.parameters.SetCellMark(1, 40, 1); },
       Command(30, 1035, {40, 1}, {1, 0})},
      {"parameter arrows", [](PROXIES& p) { p.parameters.SetArrows(1, SCROLL_ARROW_DOWN); },
       Command(30, 1036, {1, 0}, {2, 0})},
      // Type 19: positions as (y << 8 | x).
      {"placement focus", [](PROXIES& p) { p.placement.SetFocus(1, 1, FOCUS_INITIAL); },
       Command(33, 1025, {1, 0}, {1, 0})},
      {"placement caption", [](PROXIES& p) { p.placement.SetCaption(1, "INPUT PLACEMENT"); },
       Command(33, 1026, {1, 0}, Text("INPUT PLACEMENT"))},
      {"channel label", [](PROXIES& p) { p.placement.SetLabel(1, 3, "Ls"); },
       Command(33, 1027, {3, 1}, Text("Ls"))},
      {"current channel", [](PROXIES& p) { p.placement.SetCurrentChannel(1, 3); },
       Command(33, 1028, {1, 0}, {3, 0})},
      {"panner mode", [](PROXIES& p) { p.placement.SetPannerMode(1, PANNER_X_ONLY); },
       Command(33, 1029, {1, 0}, {1, 0})},
      {"position", [](PROXIES& p) { p.placement.SetPosition(1, 2, 5, 40); },
       Command(33, 1030, {2, 1}, {5, 40})},
      {"channel count", [](PROXIES& p) { p.placement.SetChannelCount(1, 5); },
       Command(33, 1031, {1, 0}, {5, 0})},
      {"placement redraw", [](PROXIES& p) { p.placement.Redraw(); }, Command(33, 1032, {}, {})},
      // Type 22: the mode in part 1.
      {"bar label", [](PROXIES& p) { p.meters.SetLabel(1, 7, "AES1: 2"); },
       Command(63, 1025, {7, 1}, Text("AES1: 2"))},
      {"peak decay", [](PROXIES& p) { p.meters.SetMode(METER_MODE_PEAK_DECAY); },
       Command(63, 1027, {2, 0}, {1, 0})},
      {"peak hold", [](PROXIES& p) { p.meters.SetMode(METER_MODE_PEAK_HOLD); },
       Command(63, 1027, {1, 0}, {0, 0})},
      {"clear meters", [](PROXIES& p) { p.meters.ClearMeters(); }, Command(63, 1028, {}, {})},
      {"held peak", [](PROXIES& p) { p.meters.SetPeak(1, 4, 60); },
       Command(63, 1029, {4, 1}, {60, 0})},
      {"meter title", [](PROXIES& p) { p.meters.SetTitle(1, "DSP CARD 1\nINPUTS"); },
       Command(63, 1032, {1, 0}, Text("DSP CARD 1\nINPUTS"))},
      // Type 23: the mirror word in 32-bit parts.
      {"voice caption", [](PROXIES& p) { p.voices.SetCaption(1, "DELAY VOICES"); },
       Command(66, 1025, {1, 0}, Text("DELAY VOICES"))},
      {"voice arrows", [](PROXIES& p) { p.voices.SetArrows(1, SCROLL_ARROW_UP); },
       Command(66, 1026, {1, 0}, {1, 0})},
      {"voice cell", [](PROXIES& p) { p.voices.SetCell(0, 71, "250ms"); },
       Command(66, 1027, {71, 0}, Text("250ms"))},
      {"highlighted cell", [](PROXIES& p) { p.voices.SetHighlightedCell(1, 8); },
       Command(66, 1029, {1, 0}, {8, 0})},
      {"top voice", [](PROXIES& p) { p.voices.SetTopVoice(1, 6); },
       Command(66, 1030, {1, 0}, {6, 0})},
      {"voice redraw", [](PROXIES& p) { p.voices.Redraw(); }, Command(66, 1031, {}, {})},
      {"current voice", [](PROXIES& p) { p.voices.SetCurrentVoice(1, 2); },
       Command(66, 1032, {1, 0}, {2, 0})},
      {"voice marker", [](PROXIES& p) { p.voices.SetMarker(1, 11, 3); },
       Command(66, 1033, {11, 1}, {3, 0})},
      {"voice count", [](PROXIES& p) { p.voices.SetVoiceCount(1, 12); },
       Command(66, 1034, {1, 0}, {12, 0})},
      {"voice code", [](PROXIES& p) { p.voices.SetCode(1, 4, 10); },
       Command(66, 1035, {4, 1}, {10, 0})},
      {"mirror word", [](PROXIES& p) { p.voices.SetMirrorWord(1, 5, 0xFFFFFF); },
       Command(66, 1036, {5, 1, 0, 0}, {0xFF, 0xFF, 0xFF, 0})},
  });
}

// The sent count counts every recorded command from the call, including ones on other proxies.
struct CACHE_CASE {
  const char* what;
  std::function<void(PROXIES&)> call;
  size_t sent;  // object commands sent
};

// A cache holds the last value sent per row, cell or voice, and starts at a reset value: a call
// that repeats the cached value sends nothing, a different index or attribute sends, and
// ResetCaches makes the next call send again.
TEST(ListBrowserTypes, CachedCommandsAreSentOnlyOnChangeAndAgainAfterAReset) {
  const CACHE_CASE cases[] = {
      {"the same list row twice",
       [](PROXIES& p) {
         // The second identical call is held back by the row cache, leaving one command.
         p.list.SetRow(1, 0, 0, "1 - Hall");
         p.list.SetRow(1, 0, 0, "1 - Hall");
       },
       1},
      {"list rows cached apart",
       [](PROXIES& p) {
         p.list.SetRow(1, 0, 0, "A");
         p.list.SetRow(1, 1, 0, "A");
       },
       2},
      {"same row text, other attribute",
       [](PROXIES& p) {
         p.list.SetRow(1, 0, 0, "A");
         // The attribute is part of the cached value, so only the attribute change sends a second
         // command.
         p.list.SetRow(1, 0, BANK_LIST_UNUSABLE, "A");
       },
       2},
      {"list rows after a reset",
       [](PROXIES& p) {
         p.list.SetRow(1, 0, 0, "A");
         p.list.ResetCaches();
         p.list.SetRow(1, 0, 0, "A");
       },
       2},
      {"list information after a reset",
       [](PROXIES& p) {
         p.list.SetInformation(1, "Big hall");
         p.list.SetInformation(1, "Big hall");
         p.list.ResetCaches();
         p.list.SetInformation(1, "Big hall");
       },
       2},
      {"browser information after a reset",
       [](PROXIES& p) {
         p.browser.SetInformation(1, "Halls");
         p.browser.ResetCaches();
         p.browser.SetInformation(1, "Halls");
       },
       2},
      {"browser reset values are not sent",
       [](PROXIES& p) {
         // Arrows 0, cursor BANK_BROWSER_NO_ROW and marker 255 are the reset values, so none of
         // these calls is sent.
         p.browser.SetArrows(1, 0);
         p.browser.SetCursor(1, BANK_BROWSER_NO_ROW);
         p.browser.SetMarker(255);
         p.list.SetCursor(1, BANK_LIST_NO_ROW);
         p.list.SetMarker(255);
       },
       0},
      {"cursor and marker once each",
       [](PROXIES& p) {
         p.browser.SetCursor(1, 1);
         p.browser.SetCursor(1, 1);
         p.browser.SetMarker(1);
         p.browser.SetMarker(1);
       },
       2},
      {"placement centre is the reset value",
       [](PROXIES& p) {
         // 21, 21 is the cached centre position, so this call and the other two reset values send
         // nothing.
         p.placement.SetPosition(1, 0, 21, 21);
         p.placement.SetPannerMode(1, PANNER_BOTH_AXES);
         p.placement.SetChannelCount(1, 0);
       },
       0},
      {"placement position after a reset",
       [](PROXIES& p) {
         // Trace: channel 0 at 30, 21 sends; channel 1 has its own cache and sends; after the
         // reset channel 0 sends again; moving it back to 21, 21 differs from the cached 30, 21
         // and sends, for 4.
         p.placement.SetPosition(1, 0, 30, 21);
         p.placement.SetPosition(1, 1, 30, 21);
         p.placement.ResetCaches();
         p.placement.SetPosition(1, 0, 30, 21);
         p.placement.SetPosition(1, 0, 21, 21);
       },
       4},
      {"parameter list reset values are not sent",
       [](PROXIES& p) {
         p.parameters.SetTopRow(1, 0);
         p.parameters.SetHighlightedRow(1, PARAMETER_LIST_NONE);
         p.parameters.SetSelectedParameter(1, PARAMETER_LIST_NONE);
         p.parameters.SetCellMark(1, 3, 0);
       },
       0},
      {"parameter cells and marks cached apart",
       [](PROXIES& p) {
         // Names and values use different cells, so the value for index 0 sends even with the same
         // text as the name.
         p.parameters.SetParameterName(1, 0, "Size");
         p.parameters.SetParameterName(1, 0, "Size");
         p.parameters.SetParameterValue(1, 0, "Size");
         p.parameters.SetParameterMark(1, 0, 1);
         p.parameters.SetParameterMark(1, 0, 1);
       },
       4},
      {"parameter headers after a reset",
       [](PROXIES& p) {
         p.parameters.SetAlgorithmName(1, "Sheet");
         p.parameters.SetAlgorithmName(1, "Sheet");
         p.parameters.ResetCaches();
         p.parameters.SetAlgorithmName(1, "Sheet");
       },
       2},
      {"meter labels per bar and title",
       [](PROXIES& p) {
         p.meters.SetLabel(1, 0, "1");
         p.meters.SetLabel(1, 0, "1");
         p.meters.SetLabel(1, 1, "1");
         p.meters.SetTitle(1, "");
       },
       2},
      {"delay voice reset values are not sent",
       [](PROXIES& p) {
         // Each call sets its cache's reset value, including code 1 and DELAY_VOICE_NONE, so
         // nothing is sent.
         p.voices.SetMarker(1, 0, 0);
         p.voices.SetCode(1, 0, 1);
         p.voices.SetMirrorWord(1, 0, 0);
         p.voices.SetTopVoice(1, 0);
         p.voices.SetCurrentVoice(1, DELAY_VOICE_NONE);
         p.voices.SetHighlightedCell(1, DELAY_VOICE_NONE);
       },
       0},
      {"delay voice values per voice",
       [](PROXIES& p) {
         // Codes and mirror words are cached per voice: voice 0's code sends once, voice 1's code
         // sends, and the mirror word sends once, for 3.
         p.voices.SetCode(1, 0, 2);
         p.voices.SetCode(1, 0, 2);
         p.voices.SetCode(1, 1, 2);
         p.voices.SetMirrorWord(1, 1, 0xFFFFFF);
         p.voices.SetMirrorWord(1, 1, 0xFFFFFF);
       },
       3},
      {"machine lines are never cached",
       [](PROXIES& p) {
         // Unlike the other proxies, the machine line has no cache, so an identical repeat is sent
         // again.
         p.machines.SetLine(1, 0, {"1", "", "", "", "PGM", "PGM", ""});
         p.machines.SetLine(1, 0, {"1", "", "", "", "PGM", "PGM", ""});
       },
       2},
  };
  for (const CACHE_CASE& item : cases) {
    PROXIES proxies;
    item.call(proxies);
    EXPECT_EQ(proxies.screen.sent.size(), item.sent) << item.what;
  }
}

// Each text goes out cut to the length shown: 128 for browser information, 152 for list
// information, 63 for the algorithm name and 31 for the meter title; "ADAT1: 12" comes out as
// "ADAT1: 1".
TEST(ListBrowserTypes, TextsLongerThanTheirCacheAreCutBeforeTheyAreSent) {
  PROXIES p;
  const std::string long200(200, 'i');
  p.browser.SetInformation(1, long200.c_str());
  p.list.SetInformation(1, long200.c_str());
  p.parameters.SetAlgorithmName(1, long200.c_str());
  p.meters.SetLabel(1, 0, "ADAT1: 12");
  p.meters.SetTitle(1, long200.c_str());
  ASSERT_EQ(p.screen.sent.size(), 5u);
  EXPECT_EQ(p.screen.sent[0].bytes, Command(14, 1027, {1, 0}, Text(std::string(128, 'i'))));
  EXPECT_EQ(p.screen.sent[1].bytes, Command(15, 1027, {1, 0}, Text(std::string(152, 'i'))));
  EXPECT_EQ(p.screen.sent[2].bytes, Command(30, 1032, {1, 0}, Text(std::string(63, 'i'))));
  EXPECT_EQ(p.screen.sent[3].bytes, Command(63, 1025, {0, 1}, Text("ADAT1: 1")));
  EXPECT_EQ(p.screen.sent[4].bytes, Command(63, 1032, {1, 0}, Text(std::string(31, 'i'))));
}

// Outside calls an index just past a cache and inside calls the last index it holds.
struct REFUSAL_CASE {
  const char* what;
  std::function<ERRVAL(PROXIES&)> outside;
  std::function<ERRVAL(PROXIES&)> inside;
};

// The bounds shown are 10 bank list rows, 160 parameter cells, 80 parameters, 8 placement
// channels, 8 meter bars, 72 voice cells and 12 voices. A refused call returns ERRVAL_OUT_OF_RANGE
// and sends nothing, and the same proxy then accepts the last valid index with 0 and one command.
TEST(ListBrowserTypes, IndexesOutsideTheCachesSendNothing) {
  const REFUSAL_CASE cases[] = {
      {"bank list row 10", [](PROXIES& p) { return p.list.SetRow(1, 10, 0, "X"); },
       [](PROXIES& p) { return p.list.SetRow(1, 9, 0, "X"); }},
      {"parameter cell 160", [](PROXIES& p) { return p.parameters.SetCell(1, 160, "X"); },
       [](PROXIES& p) { return p.parameters.SetCell(1, 159, "X"); }},
      {"parameter 80", [](PROXIES& p) { return p.parameters.SetParameterName(1, 80, "X"); },
       [](PROXIES& p) { return p.parameters.SetParameterName(1, 79, "X"); }},
      {"cell mark 160", [](PROXIES& p) { return p.parameters.SetCellMark(1, 160, 1); },
       [](PROXIES& p) { return p.parameters.SetCellMark(1, 159, 1); }},
      {"placement label 8", [](PROXIES& p) { return p.placement.SetLabel(1, 8, "X"); },
       [](PROXIES& p) { return p.placement.SetLabel(1, 7, "X"); }},
      {"placement position 8", [](PROXIES& p) { return p.placement.SetPosition(1, 8, 1, 1); },
       [](PROXIES& p) { return p.placement.SetPosition(1, 7, 1, 1); }},
      {"meter label 8", [](PROXIES& p) { return p.meters.SetLabel(1, 8, "X"); },
       [](PROXIES& p) { return p.meters.SetLabel(1, 7, "X"); }},
      {"meter peak 8", [](PROXIES& p) { return p.meters.SetPeak(1, 8, 3); },
       [](PROXIES& p) { return p.meters.SetPeak(1, 7, 3); }},
      {"voice cell 72", [](PROXIES& p) { return p.voices.SetCell(1, 72, "X"); },
       [](PROXIES& p) { return p.voices.SetCell(1, 71, "X"); }},
      {"voice marker 12", [](PROXIES& p) { return p.voices.SetMarker(1, 12, 3); },
       [](PROXIES& p) { return p.voices.SetMarker(1, 11, 3); }},
      {"voice code 12", [](PROXIES& p) { return p.voices.SetCode(1, 12, 2); },
       [](PROXIES& p) { return p.voices.SetCode(1, 11, 2); }},
      {"mirror word 12", [](PROXIES& p) { return p.voices.SetMirrorWord(1, 12, 7); },
       [](PROXIES& p) { return p.voices.SetMirrorWord(1, 11, 7); }},
  };
  for (const REFUSAL_CASE& item : cases) {
    PROXIES proxies;
    EXPECT_EQ(item.outside(proxies), ERRVAL_OUT_OF_RANGE) << item.what;
    EXPECT_TRUE(proxies.screen.sent.empty()) << item.what;
    EXPECT_EQ(item.inside(proxies), 0) << item.what;
    EXPECT_EQ(proxies.screen.sent.size(), 1u) << item.what;
  }
}

TEST(ListBrowserTypes, CellsRowsAndModesFollowTheirFormulas) {
  // Parameters go in groups of 8 per 16 cells, names first: index 16 lands in cell 32 and its
  // value 8 cells on at 40, while index 7 stays at cell 7 and the value of index 8 sits at 24.
  EXPECT_EQ(ParameterNameCell(16), 32u);
  EXPECT_EQ(ParameterValueCell(16), 40u);
  EXPECT_EQ(ParameterNameCell(7), 7u);
  EXPECT_EQ(ParameterValueCell(8), 24u);
  EXPECT_EQ(DelayVoiceParameterCell(12), 10u);
  EXPECT_EQ(DelayVoiceParameterCell(3), 5u);
  // Slot 0 shows on row 9 and each later slot one row up, and BankListSlotOfRow must undo
  // BankListRowOfSlot for all 10 slots.
  const u32 rowOfSlot[10] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (u32 slot = 0; slot < 10; ++slot) {
    EXPECT_EQ(BankListRowOfSlot(slot), rowOfSlot[slot]) << slot;
    EXPECT_EQ(BankListSlotOfRow(BankListRowOfSlot(slot)), slot) << slot;
  }

  PROXIES p;
  p.parameters.SetParameterName(1, 16, "Decay");
  p.parameters.SetParameterValue(1, 16, "1.2s");
  // Highlighting parameter 12 sends cell 10, the cell DelayVoiceParameterCell gives for it.
  p.voices.HighlightParameter(1, 12);
  ASSERT_EQ(p.screen.sent.size(), 3u);
  EXPECT_EQ(p.screen.sent[0].bytes, Command(30, 1026, {32, 1}, Text("Decay")));
  EXPECT_EQ(p.screen.sent[1].bytes, Command(30, 1026, {40, 1}, Text("1.2s")));
  EXPECT_EQ(p.screen.sent[2].bytes, Command(66, 1029, {1, 0}, {10, 0}));
}

// Seven proxies are created, each sending one command, and the model must count no errors from any
// of them; the second browser is not created.
TEST(ListBrowserTypes, ProxiesCreateTheirCatalogueObjectsWithoutRefusal) {
  PROXIES p;
  p.browser.Create();
  p.list.Create();
  p.machines.Create();
  p.parameters.Create();
  p.placement.Create();
  p.meters.Create();
  p.voices.Create();
  EXPECT_EQ(p.screen.model.Errors(), 0u);
  EXPECT_EQ(p.screen.sent.size(), 7u);
}

}  // namespace
