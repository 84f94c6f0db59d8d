#pragma once
// Sends the commands of the remote's fixed screen (object 0) in their wire form. Texts go
// with their terminating zero and are cut to the longest text the command takes. Meters
// and the running timecode stream on queue 1 and are dropped when it is full; every other
// command waits for room on queue 0.
#include "remote/link/FixedScreenCommands.h"
#include "remote/link/cLinkSender.h"

class cFixedScreenSender {
public:
  explicit cFixedScreenSender(cLinkSender* sender) : mSender(sender) {}

  // Row 1 holds the page tabs (columns 0 to 5), column 6 an option row's arrow label and
  // column 7 the "CANCEL" label; an empty text clears the label.
  ERRVAL SoftKeyLabel(u8 row, u8 column, const char* text);
  ERRVAL SelectTab(u16 tab);
  ERRVAL StatusText(const char* text);
  ERRVAL ProgramLine(const char* text);
  ERRVAL FaderUpperLabel(u8 fader, const char* text);
  ERRVAL FaderLowerLabel(u8 fader, const char* text);
  ERRVAL FaderTouchMark1(u8 fader, u32 value);
  ERRVAL FaderTouchMark2(u8 fader, u32 value);
  ERRVAL Lamp(u16 lamp, u16 state);
  ERRVAL FaderLevel(u8 flag, u8 fader, u16 level);
  ERRVAL RedrawFaders();
  ERRVAL JoystickInit();
  ERRVAL Meters(const u8 levels[FIXED_SCREEN_METER_COUNT]);
  ERRVAL StatusByte(u8 index, u8 value);
  ERRVAL SecondStatus(u16 value);
  ERRVAL StatusLineMode(u16 mode);
  // masterState: 0 stop to 3 drop-in; the remote takes it plus 1.
  ERRVAL AutomationMasterState(u16 masterState);
  ERRVAL RunningTimecode(u8 hours, u8 minutes, u8 seconds, u8 frames);
  ERRVAL DropInTime(u8 hours, u8 minutes, u8 seconds, u8 frames);
  ERRVAL DropOutTime(u8 hours, u8 minutes, u8 seconds, u8 frames);
  ERRVAL TimecodeMatch(bool match);
  ERRVAL DropInEnable(bool enabled);

private:
  ERRVAL mWordWord(u16 command, u16 part1, u16 part2);
  ERRVAL mWordText(u16 command, u16 part1, const char* text, u32 maxLength);
  ERRVAL mLongLong(u16 command, u32 part1, u32 part2, u32 queue);
  ERRVAL mWordOnly(u16 command, u16 part1);
  ERRVAL mTime(u16 command, u8 hours, u8 minutes, u8 seconds, u8 frames, u32 queue);

  cLinkSender* mSender;
};
