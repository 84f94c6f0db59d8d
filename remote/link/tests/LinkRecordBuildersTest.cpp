/*
 * Checks that each record builder produces exact bytes, queue and wait flag as captured by the
 * recording sender. The builders are the link sender's object and system calls plus the system,
 * backlight and fixed-screen senders. A record over LINK_RECORD_MAX must be refused with
 * ERRVAL_OUT_OF_RANGE and nothing sent. Multi-byte values in the expected bytes are little-endian,
 * as 300 becomes 2C 01.
 */
#include "platform/enums/Errval.h"
#include "remote/link/cBacklightSender.h"
#include "remote/link/cFixedScreenSender.h"
#include "remote/link/cSystemSender.h"
#include "remote/link/tests/RecordingLinkSender.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Bytes = std::vector<u8>;

// The defaults, queue 0 and waiting, hold for every row that does not override them. The
// overriding rows are the two-part command and the meter and timecode streams, with queue 1 and no
// wait.
struct GoldenCase {
  const char* name;
  std::function<void(cRecordingLinkSender&)> send;
  Bytes bytes;
  u32 queue = 0;
  bool wait = true;
};

TEST(LinkRecords, EachBuilderGivesItsGoldenBytes) {
  // The last meter value is 0xF0, the frame-start byte; the record carries it unescaped.
  const u8 meters[8] = {1, 2, 3, 4, 5, 6, 7, 0xF0};
  // Fixed-screen records start 4, 0, command, 04, then two two-byte fields before the payload.
  // Text is NUL-terminated, so "CANCEL" gives length 7. The fader label shows the cut: 17 letters
  // become 15 plus a zero, length 16. Time values are sent in reverse argument order: (10, 20, 30,
  // 5) gives 5, 30, 20, 10.
  const GoldenCase cases[] = {
      {"create text box", [](auto& s) { s.CreateObject(64, 1, 2, 10, 20, 300, 0x1234); },
       {1, 64, 1, 2, 10, 0, 20, 0, 0x2C, 1, 0x34, 0x12}},
      {"destroy", [](auto& s) { s.DestroyObject(62); }, {2, 62}},
      {"state shown", [](auto& s) { s.SetObjectState(61, 1); }, {3, 61, 1}},
      {"command with two parts",
       [](auto& s) {
         const u8 a[] = {0xAA};
         const u8 b[] = {0xBB, 0xCC};
         // The parts of 1 and 2 bytes appear as lengths 01 00 and 02 00, followed by AA BB CC back
         // to back; object 9 and command 0x0401 lead as 09, 01 04.
         s.SendObjectCommand(9, 0x0401, 1, a, 2, b, 0, 1);
       },
       {4, 9, 0x01, 0x04, 1, 0, 2, 0, 0xAA, 0xBB, 0xCC}, 1, false},
      {"keep-alive", [](auto& s) { cSystemSender(&s).KeepAlive(); }, {5, 0, 0x0D, 0, 0, 0}},
      {"restart request", [](auto& s) { cSystemSender(&s).VReboot(); }, {5, 0, 2, 0, 0, 0}},
      {"firmware request", [](auto& s) { cSystemSender(&s).RequestFirmwareVersion(); }, {5, 0, 3, 0, 0, 0}},
      {"run application", [](auto& s) { cSystemSender(&s).RunApp(); }, {5, 0, 7, 0, 0, 0}},
      {"are you there", [](auto& s) { cSystemSender(&s).AreYouThere(); }, {5, 0, 9, 0, 0, 0}},
      {"system message with data", [](auto& s) { s.SendSystemMessage(5, 2, "A"); },
       {5, 0, 5, 0, 2, 0, 'A', 0}},
      {"backlight on", [](auto& s) { cBacklightSender(&s).Send(true); },
       {0x04, 0x00, 0x10, 0x04, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00}},
      {"backlight off", [](auto& s) { cBacklightSender(&s).Send(false); },
       {0x04, 0x00, 0x10, 0x04, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00}},
      {"CANCEL label", [](auto& s) { cFixedScreenSender(&s).SoftKeyLabel(1, 7, "CANCEL"); },
       {4, 0, 0x01, 0x04, 2, 0, 7, 0, 0x07, 0x01, 'C', 'A', 'N', 'C', 'E', 'L', 0}},
      {"select tab", [](auto& s) { cFixedScreenSender(&s).SelectTab(3); }, {4, 0, 0x02, 0x04, 2, 0, 0, 0, 3, 0}},
      {"status text", [](auto& s) { cFixedScreenSender(&s).StatusText("Hi"); },
       {4, 0, 0x03, 0x04, 2, 0, 3, 0, 1, 0, 'H', 'i', 0}},
      {"program line empty", [](auto& s) { cFixedScreenSender(&s).ProgramLine(""); },
       {4, 0, 0x04, 0x04, 2, 0, 1, 0, 1, 0, 0}},
      {"fader upper label cut to 15",
       [](auto& s) { cFixedScreenSender(&s).FaderUpperLabel(2, "ABCDEFGHIJKLMNOPQ"); },
       {4, 0, 0x05, 0x04, 2, 0, 16, 0, 0x02, 0x01, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I',
        'J', 'K', 'L', 'M', 'N', 'O', 0}},
      {"fader lower label", [](auto& s) { cFixedScreenSender(&s).FaderLowerLabel(7, "x"); },
       {4, 0, 0x06, 0x04, 2, 0, 2, 0, 0x07, 0x01, 'x', 0}},
      {"touch mark 1", [](auto& s) { cFixedScreenSender(&s).FaderTouchMark1(1, 65535); },
       {4, 0, 0x07, 0x04, 4, 0, 4, 0, 0x01, 0x01, 0, 0, 0xFF, 0xFF, 0, 0}},
      {"touch mark 2", [](auto& s) { cFixedScreenSender(&s).FaderTouchMark2(0, 0); },
       {4, 0, 0x08, 0x04, 4, 0, 4, 0, 0x00, 0x01, 0, 0, 0, 0, 0, 0}},
      {"lamp", [](auto& s) { cFixedScreenSender(&s).Lamp(21, 3); },
       {4, 0, 0x09, 0x04, 2, 0, 2, 0, 21, 0, 3, 0}},
      {"fader level", [](auto& s) { cFixedScreenSender(&s).FaderLevel(1, 4, 255); },
       {4, 0, 0x0A, 0x04, 2, 0, 2, 0, 4, 1, 255, 0}},
      {"redraw faders", [](auto& s) { cFixedScreenSender(&s).RedrawFaders(); }, {4, 0, 0x0B, 0x04, 0, 0, 0, 0}},
      {"joystick init", [](auto& s) { cFixedScreenSender(&s).JoystickInit(); }, {4, 0, 0x0C, 0x04, 0, 0, 0, 0}},
      {"meters stream", [&](auto& s) { cFixedScreenSender(&s).Meters(meters); },
       {4, 0, 0x0D, 0x04, 0, 0, 8, 0, 1, 2, 3, 4, 5, 6, 7, 0xF0}, 1, false},
      {"status byte", [](auto& s) { cFixedScreenSender(&s).StatusByte(2, 9); }, {4, 0, 0x0E, 0x04, 2, 0, 0, 0, 2, 9}},
      {"second status", [](auto& s) { cFixedScreenSender(&s).SecondStatus(0x0102); },
       {4, 0, 0x0F, 0x04, 2, 0, 0, 0, 2, 1}},
      {"status line mode", [](auto& s) { cFixedScreenSender(&s).StatusLineMode(2); },
       {4, 0, 0x11, 0x04, 2, 0, 2, 0, 1, 0, 2, 0}},
      {"master state drop-in", [](auto& s) { cFixedScreenSender(&s).AutomationMasterState(3); },
       {4, 0, 0x12, 0x04, 2, 0, 2, 0, 1, 0, 4, 0}},
      {"running timecode stream", [](auto& s) { cFixedScreenSender(&s).RunningTimecode(1, 2, 3, 4); },
       {4, 0, 0x13, 0x04, 4, 0, 4, 0, 1, 0, 0, 0, 4, 3, 2, 1}, 1, false},
      {"drop-in time", [](auto& s) { cFixedScreenSender(&s).DropInTime(10, 20, 30, 5); },
       {4, 0, 0x14, 0x04, 4, 0, 4, 0, 1, 0, 0, 0, 5, 30, 20, 10}},
      {"drop-out time", [](auto& s) { cFixedScreenSender(&s).DropOutTime(0, 0, 1, 0); },
       {4, 0, 0x15, 0x04, 4, 0, 4, 0, 1, 0, 0, 0, 0, 1, 0, 0}},
      {"timecode match", [](auto& s) { cFixedScreenSender(&s).TimecodeMatch(true); },
       {4, 0, 0x16, 0x04, 2, 0, 2, 0, 1, 0, 1, 0}},
      {"drop-in enabled", [](auto& s) { cFixedScreenSender(&s).DropInEnable(true); },
       {4, 0, 0x17, 0x04, 4, 0, 4, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
      {"drop-in disabled", [](auto& s) { cFixedScreenSender(&s).DropInEnable(false); },
       {4, 0, 0x17, 0x04, 4, 0, 4, 0, 1, 0, 0, 0, 0x20, 0x20, 0x20, 0}},
  };
  // A fresh recording sender per row, so each builder must emit exactly one record.
  for (const GoldenCase& c : cases) {
    cRecordingLinkSender sender;
    c.send(sender);
    ASSERT_EQ(sender.sent.size(), 1u) << c.name;
    EXPECT_EQ(sender.sent[0].bytes, c.bytes) << c.name;
    EXPECT_EQ(sender.sent[0].queue, c.queue) << c.name;
    EXPECT_EQ(sender.sent[0].wait, c.wait) << c.name;
  }
}

TEST(LinkRecords, OversizedRecordsAreRefusedNotTruncated) {
  cRecordingLinkSender sender;
  const Bytes big(LINK_RECORD_MAX, 0x11);
  // A command record has an 8-byte header (kind, object, command, two part lengths), so 1016 bytes
  // of parts fill 1024. Both 1017 in one part and 1 + 1016 in two are one byte too many.
  EXPECT_EQ(sender.SendObjectCommand(1, 1025, 0, nullptr, 1017, big.data(), 1, 0), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(sender.SendObjectCommand(1, 1025, 1, big.data(), 1016, big.data(), 1, 0), ERRVAL_OUT_OF_RANGE);
  // A system record has a 6-byte header, so 1018 data bytes fill 1024 and 1019 overflow.
  EXPECT_EQ(sender.SendSystemMessage(5, 1019, big.data()), ERRVAL_OUT_OF_RANGE);
  // Refusal records nothing; a truncated send would have shown up as a shorter record.
  EXPECT_TRUE(sender.sent.empty());
  EXPECT_EQ(sender.SendObjectCommand(1, 1025, 0, nullptr, 1016, big.data(), 1, 0), 0);
  EXPECT_EQ(sender.SendSystemMessage(5, 1018, big.data()), 0);
  ASSERT_EQ(sender.sent.size(), 2u);
  // Both accepted records are exactly LINK_RECORD_MAX bytes, so the limit is inclusive.
  EXPECT_EQ(sender.sent[0].bytes.size(), LINK_RECORD_MAX);
  EXPECT_EQ(sender.sent[1].bytes.size(), LINK_RECORD_MAX);
}

}  // namespace
