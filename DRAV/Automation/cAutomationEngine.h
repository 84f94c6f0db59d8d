#pragma once
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

class cCommand;
class cDRAV;
class cMIDIparser;

// Automation against MIDI time code. This version follows no time code and opens no
// session yet: it stays in mode 1 (no session) with master state stop, start and
// stop succeed without a thread, and every automation command is completed with
// "unknown command" (400), the answer for a code its path does not know.
class cAutomationEngine {
 public:
  static constexpr u32 kModeSession = 0;
  static constexpr u32 kModeMidi = 1;

  cAutomationEngine() = default;
  cAutomationEngine(const cAutomationEngine&) = delete;
  cAutomationEngine& operator=(const cAutomationEngine&) = delete;

  ERRVAL Start(cDRAV*, cMIDIparser*) { return 0; }
  void Stop() {}
  ERRVAL LoadLibrary() { return 0; }

  u32 GetMode() const { return mMode; }
  u32 GetMasterState() const { return mMasterState; }
  // Automation is active while a session is open (mode 0).
  bool IsAutomationActive() const { return mMode == kModeSession; }
  // The time code and its rate; false while no session's time code runs.
  bool FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) const {
    *time = 0;
    *rate = TIMECODE_RATE{};
    return false;
  }

  // Runs one target-8 command on the command thread; completes it exactly once.
  void ProcessCommand(cCommand* command);

 private:
  u32 mMode = kModeMidi;
  u32 mMasterState = 0;
};
