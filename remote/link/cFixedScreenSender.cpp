/*
 * Turns each fixed-screen setting into an object command for object 0 and hands it to the link
 * sender. Private helpers shape the two parts: one word, two words, a word and a NUL-terminated
 * text, two 32-bit values, or a packed time; the public methods pick the command and pack their
 * arguments into those words. Most calls pass 1 and 0 as the sender's last two arguments; the
 * running timecode and the meters pass 0 and 1.
 */
#include "remote/link/cFixedScreenSender.h"

#include <cstring>

namespace {

constexpr u16 FADER_STRIP = 0x100;

}  // namespace

ERRVAL cFixedScreenSender::mWordOnly(u16 command, u16 part1) {
  u8 word[2];
  WriteLinkU16(word, part1);
  return mSender->SendObjectCommand(0, command, sizeof word, word, 0, nullptr, 1, 0);
}

ERRVAL cFixedScreenSender::mWordWord(u16 command, u16 part1, u16 part2) {
  u8 first[2], second[2];
  WriteLinkU16(first, part1);
  WriteLinkU16(second, part2);
  return mSender->SendObjectCommand(0, command, sizeof first, first, sizeof second, second, 1, 0);
}

// Copies at most the smaller of maxLength and 1023 characters into a stack buffer, NUL-terminates
// it and sends the text with its terminator, so the second part is length + 1 bytes; a null text
// sends just the terminator.
ERRVAL cFixedScreenSender::mWordText(u16 command, u16 part1, const char* text, u32 maxLength) {
  u8 first[2];
  WriteLinkU16(first, part1);
  char buffer[LINK_RECORD_MAX];
  // A limit of LINK_RECORD_MAX becomes 1023 so the terminator still fits the 1024-byte buffer.
  const u32 limit = maxLength < sizeof buffer - 1 ? maxLength : sizeof buffer - 1;
  const u32 length = text == nullptr ? 0 : static_cast<u32>(strnlen(text, limit));
  if (length != 0) std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return mSender->SendObjectCommand(0, command, sizeof first, first, static_cast<u16>(length + 1),
                                    buffer, 1, 0);
}

// Both values go out as 4-byte little-endian parts; a nonzero queue is passed on and turns the
// seventh argument from 1 to 0.
ERRVAL cFixedScreenSender::mLongLong(u16 command, u32 part1, u32 part2, u32 queue) {
  u8 first[4], second[4];
  WriteLinkU32(first, part1);
  WriteLinkU32(second, part2);
  return mSender->SendObjectCommand(0, command, sizeof first, first, sizeof second, second,
                                    queue == 0 ? 1 : 0, queue);
}

ERRVAL cFixedScreenSender::mTime(u16 command, u8 hours, u8 minutes, u8 seconds, u8 frames,
                                 u32 queue) {
  // Hours land in the top byte and frames in the lowest: 01:02:03 frame 4 packs to 0x01020304.
  const u32 packed = u32{frames} | (u32{seconds} << 8) | (u32{minutes} << 16) | (u32{hours} << 24);
  return mLongLong(command, 1, packed, queue);
}

// Row goes in the high byte and column in the low: row 1, column 0 gives 0x0100.
ERRVAL cFixedScreenSender::SoftKeyLabel(u8 row, u8 column, const char* text) {
  return mWordText(FIXED_SCREEN_SOFT_KEY_LABEL, static_cast<u16>((row << 8) | column), text,
                   LINK_RECORD_MAX);
}

ERRVAL cFixedScreenSender::SelectTab(u16 tab) { return mWordOnly(FIXED_SCREEN_SELECT_TAB, tab); }

ERRVAL cFixedScreenSender::StatusText(const char* text) {
  return mWordText(FIXED_SCREEN_STATUS_TEXT, 1, text, FIXED_SCREEN_STATUS_TEXT_MAX);
}

ERRVAL cFixedScreenSender::ProgramLine(const char* text) {
  return mWordText(FIXED_SCREEN_PROGRAM_LINE, 1, text, LINK_RECORD_MAX);
}

// The fader number is ORed into FADER_STRIP, so fader 3 is sent as 0x103; the lower label and both
// touch marks build the same word.
ERRVAL cFixedScreenSender::FaderUpperLabel(u8 fader, const char* text) {
  return mWordText(FIXED_SCREEN_FADER_UPPER_LABEL, FADER_STRIP | fader, text,
                   FIXED_SCREEN_FADER_LABEL_MAX);
}

ERRVAL cFixedScreenSender::FaderLowerLabel(u8 fader, const char* text) {
  return mWordText(FIXED_SCREEN_FADER_LOWER_LABEL, FADER_STRIP | fader, text,
                   FIXED_SCREEN_FADER_LABEL_MAX);
}

ERRVAL cFixedScreenSender::FaderTouchMark1(u8 fader, u32 value) {
  return mLongLong(FIXED_SCREEN_FADER_TOUCH_MARK_1, FADER_STRIP | fader, value, 0);
}

ERRVAL cFixedScreenSender::FaderTouchMark2(u8 fader, u32 value) {
  return mLongLong(FIXED_SCREEN_FADER_TOUCH_MARK_2, FADER_STRIP | fader, value, 0);
}

ERRVAL cFixedScreenSender::Lamp(u16 lamp, u16 state) {
  return mWordWord(FIXED_SCREEN_LAMP, lamp, state);
}

// Flag in the high byte and fader in the low: flag 1, fader 2 gives 0x0102.
ERRVAL cFixedScreenSender::FaderLevel(u8 flag, u8 fader, u16 level) {
  return mWordWord(FIXED_SCREEN_FADER_LEVEL, static_cast<u16>((flag << 8) | fader), level);
}

ERRVAL cFixedScreenSender::RedrawFaders() {
  return mSender->SendObjectCommand(0, FIXED_SCREEN_REDRAW_FADERS, 0, nullptr, 0, nullptr, 1, 0);
}

ERRVAL cFixedScreenSender::JoystickInit() {
  return mSender->SendObjectCommand(0, FIXED_SCREEN_JOYSTICK_INIT, 0, nullptr, 0, nullptr, 1, 0);
}

// Sends FIXED_SCREEN_METER_COUNT level bytes as the second part, with no first part.
ERRVAL cFixedScreenSender::Meters(const u8 levels[FIXED_SCREEN_METER_COUNT]) {
  return mSender->SendObjectCommand(0, FIXED_SCREEN_METERS, 0, nullptr, FIXED_SCREEN_METER_COUNT,
                                    levels, 0, 1);
}

// Unlike the other packings, the value takes the high byte and the index the low.
ERRVAL cFixedScreenSender::StatusByte(u8 index, u8 value) {
  return mWordOnly(FIXED_SCREEN_STATUS_BYTE, static_cast<u16>((value << 8) | index));
}

ERRVAL cFixedScreenSender::SecondStatus(u16 value) {
  return mWordOnly(FIXED_SCREEN_SECOND_STATUS, value);
}

ERRVAL cFixedScreenSender::StatusLineMode(u16 mode) {
  return mWordWord(FIXED_SCREEN_STATUS_LINE_MODE, 1, mode);
}

// The value sent is one above the caller's, so 0 goes out as 1.
ERRVAL cFixedScreenSender::AutomationMasterState(u16 masterState) {
  return mWordWord(FIXED_SCREEN_AUTOMATION_MASTER_STATE, 1, static_cast<u16>(masterState + 1));
}

ERRVAL cFixedScreenSender::RunningTimecode(u8 hours, u8 minutes, u8 seconds, u8 frames) {
  return mTime(FIXED_SCREEN_RUNNING_TIMECODE, hours, minutes, seconds, frames, 1);
}

ERRVAL cFixedScreenSender::DropInTime(u8 hours, u8 minutes, u8 seconds, u8 frames) {
  return mTime(FIXED_SCREEN_DROP_IN_TIME, hours, minutes, seconds, frames, 0);
}

ERRVAL cFixedScreenSender::DropOutTime(u8 hours, u8 minutes, u8 seconds, u8 frames) {
  return mTime(FIXED_SCREEN_DROP_OUT_TIME, hours, minutes, seconds, frames, 0);
}

ERRVAL cFixedScreenSender::TimecodeMatch(bool match) {
  return mWordWord(FIXED_SCREEN_TIMECODE_MATCH, 1, match ? 1 : 0);
}

ERRVAL cFixedScreenSender::DropInEnable(bool enabled) {
  return mLongLong(FIXED_SCREEN_DROP_IN_ENABLE, 1, enabled ? 65535 : 0x202020, 0);
}
