/*
 * Keeps the fixed screen's status line in step with the system. Each setter takes the lock, checks
 * the mode and its cache, and only then sends through the fixed-screen sender. The mode decides
 * which setters do anything, so a value set in the other mode is neither sent nor cached, and
 * changing the mode does not resend kept values.
 */
#include "remote/widgets/cStatusLine.h"

#include "DRAV/interface/ParameterAttachmentAccess.h"

#include <cstdio>

namespace {

// A TIMECODE_STATUS holds the hours in its low byte, then minutes, seconds and frames, one byte
// each. For example, 0x0A1E0201 reads as 1 h 2 min 30 s 10 f.
u8 Hours(TIMECODE_STATUS time) { return static_cast<u8>(time); }
u8 Minutes(TIMECODE_STATUS time) { return static_cast<u8>(time >> 8); }
u8 Seconds(TIMECODE_STATUS time) { return static_cast<u8>(time >> 16); }
u8 Frames(TIMECODE_STATUS time) { return static_cast<u8>(time >> 24); }

}  // namespace

void cStatusLine::Reset() {
  std::lock_guard<std::mutex> hold(mLock);
  mMode = STATUS_LINE_TEXT;
  mText.Reset();
  mAutomationValue.Reset();
  mTimecode.Reset();
  mDropIn.Reset();
  mDropOut.Reset();
  mAutomationFlag.Reset();
}

void cStatusLine::SetText(const char* text) {
  std::lock_guard<std::mutex> hold(mLock);
  if (mMode != STATUS_LINE_TEXT) return;
  // ChangesUncut yields the text to send, or null when the text matches the kept one.
  if (const char* changed = mText.ChangesUncut(text)) mFixedScreen.StatusText(changed);
}

void cStatusLine::SetMode(u16 mode) {
  std::lock_guard<std::mutex> hold(mLock);
  if (mode == mMode) return;
  mMode = mode;
  mFixedScreen.StatusLineMode(mode);
}

void cStatusLine::SetAutomationValue(u16 masterState) {
  std::lock_guard<std::mutex> hold(mLock);
  if (mInAutomationMode() && mAutomationValue.Changes(masterState)) {
    mFixedScreen.AutomationMasterState(masterState);
  }
}

void cStatusLine::SetTimecode(TIMECODE_STATUS time) {
  std::lock_guard<std::mutex> hold(mLock);
  if (mInAutomationMode() && mTimecode.Changes(time)) {
    mFixedScreen.RunningTimecode(Hours(time), Minutes(time), Seconds(time), Frames(time));
  }
}

void cStatusLine::SetDropIn(TIMECODE_STATUS time) {
  std::lock_guard<std::mutex> hold(mLock);
  if (mInAutomationMode() && mDropIn.Changes(time)) {
    mFixedScreen.DropInTime(Hours(time), Minutes(time), Seconds(time), Frames(time));
  }
}

void cStatusLine::SetDropOut(TIMECODE_STATUS time) {
  std::lock_guard<std::mutex> hold(mLock);
  if (mInAutomationMode() && mDropOut.Changes(time)) {
    mFixedScreen.DropOutTime(Hours(time), Minutes(time), Seconds(time), Frames(time));
  }
}

void cStatusLine::SetAutomationFlag(bool match) {
  std::lock_guard<std::mutex> hold(mLock);
  if (mInAutomationMode() && mAutomationFlag.Changes(match ? 1 : 0)) {
    mFixedScreen.TimecodeMatch(match);
  }
}

u16 cStatusLine::Mode() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mMode;
}

// Sent every time, in either mode and without taking the lock.
void cStatusLine::SetLampColour(bool on) { mFixedScreen.DropInEnable(on); }

void cStatusLine::ShowParameter(const ParameterAttachmentStructure& record) {
  const PARAMETER_SNAPSHOT parameter = SnapshotAttachment(record);
  // Nothing is shown for a detached parameter or for one with an empty long name.
  if (!parameter.attached || parameter.longName[0] == '\0') return;
  // Sized for both fields plus the ": " separator; snprintf cuts anything longer.
  char text[sizeof parameter.longName + sizeof parameter.longDisplay + 2];
  std::snprintf(text, sizeof text, "%s: %s", parameter.longName, parameter.longDisplay);
  SetText(text);
}
