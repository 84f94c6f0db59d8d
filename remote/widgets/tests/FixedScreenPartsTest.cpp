/*
 * Checks the status line and the fader strip against a recording screen. The status line cuts
 * texts to 64 characters and only sends what its mode shows: text in mode 1, times and automation
 * values in mode 2. The fader strip caches labels and marks per channel, but sends levels on every
 * call. A separate test checks that an attached parameter reaches the status line as its long name
 * and display.
 */
#include "remote/widgets/cFaderStrip.h"
#include "remote/widgets/cStatusLine.h"
#include "tests/remote_screen/cScreenRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Bytes = std::vector<u8>;

// Builds a text payload with its terminating zero, as the screen model stores it.
Bytes Text(const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

TEST(StatusLine, CutsLongTextsAndSendsOnlyWhatItsModeShows) {
  cScreenRecorder screen;
  cStatusLine line(&screen);
  line.Reset();
  line.SetText("");  // equal to the cleared cache
  EXPECT_TRUE(screen.sent.empty());

  const std::string seventy(70, 'a');
  line.SetText(seventy.c_str());
  // The cache holds the 64 characters that were sent, so the 70-character text differs from it and
  // goes out again.
  line.SetText(seventy.c_str());  // differs from the 64 kept: sent again
  ASSERT_EQ(screen.sent.size(), 2u);
  EXPECT_EQ(screen.model.LastCommand(0, 1027), Text(std::string(64, 'a')));
  line.SetText(std::string(64, 'a').c_str());
  EXPECT_EQ(screen.sent.size(), 2u);

  // Mode 1: no times.
  screen.ClearRecords();
  // Mode 1 shows no times or automation values, so these three calls send nothing.
  line.SetTimecode(MakeTimecode(1, 2, 3, 4));
  line.SetAutomationValue(2);
  line.SetAutomationFlag(true);
  EXPECT_TRUE(screen.sent.empty());

  // Mode 2: times (hours high on the wire), no text.
  line.SetMode(STATUS_LINE_AUTOMATION);
  // The second identical mode sends nothing, and the text is dropped in this mode. The three
  // records are the mode, one drop-in time and one automation record.
  line.SetMode(STATUS_LINE_AUTOMATION);
  line.SetText("ignored");
  line.SetDropIn(MakeTimecode(1, 2, 3, 4));
  line.SetDropIn(MakeTimecode(1, 2, 3, 4));
  line.SetAutomationValue(0);  // equal to its reset value
  line.SetAutomationValue(2);
  ASSERT_EQ(screen.sent.size(), 3u);
  EXPECT_EQ(screen.model.LastCommand(0, 1041), (Bytes{STATUS_LINE_AUTOMATION, 0}));
  EXPECT_EQ(screen.model.LastCommand(0, 1044), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(screen.model.LastCommand(0, 1042), (Bytes{3, 0}));
  // The time code is expected on queue 1 and without waiting.
  line.SetTimecode(MakeTimecode(0, 0, 1, 0));
  EXPECT_EQ(screen.sent.back().queue, 1u);
  EXPECT_FALSE(screen.sent.back().wait);
}

TEST(FaderStrip, SendsLabelsAndMarksOnChangeAndLevelsAlways) {
  cScreenRecorder screen;
  cFaderStrip strip(&screen);
  strip.Reset();
  EXPECT_TRUE(screen.sent.empty());
  strip.SetLabel1(3, "Decay");
  strip.SetLabel1(3, "Decay");
  strip.SetLabel2(3, "Decay");
  strip.SetValue1(3, TOUCH_MARK_RELEASED);  // equal to its reset value
  strip.SetValue2(3, 0);
  strip.SetLevel(3, 50, 100, 1);
  strip.SetLevel(3, 50, 100, 1);
  strip.SetLevel(4, 5, 0, 1);
  strip.SetLabel1(8, "outside");
  // Five records: the label, the label of the second row (cached apart), and three levels, two of
  // them identical. Both values equal their reset and send nothing. Channel 8 is refused.
  ASSERT_EQ(screen.sent.size(), 5u);
  EXPECT_EQ(screen.model.LastCommandFor(0, 1029, {3, 1}), Text("Decay"));
  EXPECT_EQ(screen.model.LastCommandFor(0, 1034, {3, 1}), (Bytes{127, 0}));
  EXPECT_EQ(screen.model.LastCommandFor(0, 1034, {4, 1}), (Bytes{0, 0}));
}

}  // namespace

namespace {

TEST(StatusLine, ShowsAnAttachedParameterWithItsLongName) {
  cScreenRecorder screen;
  cStatusLine line(&screen);
  line.Reset();
  ParameterAttachmentStructure record{};
  std::strcpy(record.info.longName, "Decay Time");
  std::strcpy(record.longDisplay, "2.5 s");
  // A record that is not attached sends nothing.
  line.ShowParameter(record);  // not attached
  EXPECT_TRUE(screen.sent.empty());
  record.attached = 1;
  line.ShowParameter(record);
  EXPECT_EQ(screen.model.LastCommand(0, 1027), Text("Decay Time: 2.5 s"));
  // With an empty long name, nothing more is sent.
  record.info.longName[0] = '\0';
  line.ShowParameter(record);
  EXPECT_EQ(screen.sent.size(), 1u);
}

}  // namespace
