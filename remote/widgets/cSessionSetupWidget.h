#pragma once
// Object type 24: the nine fields of the automation setup: session offset hours, minutes,
// seconds and frames (0 to 3), time-code frame rate (4), session name (5), flywheel offset
// (6), session notes (7) and time-code display (8). Every command is cached: the times start
// at 0, the rate at 3, the highlighted field at none and the texts empty; the flywheel offset
// and the display mark start with nothing sent. The arrow keys move the highlighted field
// (with its help line) and let the page go on.
#include "DRAV/interface/AutomationRecords.h"
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cFieldFormProxy.h"

enum SESSION_SETUP_FIELD : u16 {
  SETUP_FIELD_OFFSET_HOURS = 0,
  SETUP_FIELD_OFFSET_MINUTES = 1,
  SETUP_FIELD_OFFSET_SECONDS = 2,
  SETUP_FIELD_OFFSET_FRAMES = 3,
  SETUP_FIELD_FRAME_RATE = 4,
  SETUP_FIELD_SESSION_NAME = 5,
  SETUP_FIELD_FLYWHEEL = 6,
  SETUP_FIELD_SESSION_NOTES = 7,
  SETUP_FIELD_TIMECODE_DISPLAY = 8,
};

class cSessionSetupWidget : public cFieldFormProxy {
 public:
  static constexpr u16 RESET_RATE = 3;
  static constexpr u32 HELP_MAX = 63;

  cSessionSetupWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0);

  void ResetCaches() override;
  ERRVAL SetOffset(u32 draw, TIMECODE_STATUS time);
  ERRVAL SetTimecode(u32 draw, TIMECODE_STATUS time);
  ERRVAL SetFrameRate(u32 draw, u16 rate);
  ERRVAL SetFlywheel(u32 draw, u32 value);
  ERRVAL SetTimecodeDisplay(u32 draw, bool on);
  ERRVAL SetSessionName(u32 draw, const char* text);
  ERRVAL SetSessionNotes(u32 draw, const char* text);

 private:
  // A changed field shows its help line (empty for none).
  ERRVAL mFieldChanged(u32 draw, u16 field) override;

  cValueCache<u32> mOffset{0};
  cValueCache<u32> mTimecode{0};
  cValueCache<u16> mRate{RESET_RATE};
  cValueCache<u32> mFlywheel;
  cValueCache<u16> mDisplay;
  cTextCache<SESSION_NAME_SIZE - 1> mName;
  cTextCache<SESSION_NOTES_SIZE - 1> mNotes;
  cTextCache<HELP_MAX> mHelp;
};
