#pragma once
// Hand-built program files for tests: program changes with their frames (bank 2050) and
// mute changes, end times and offsets as the layout computes them.
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"

#include <cstddef>
#include <vector>

using Bytes = std::vector<u8>;

struct FRAME_PLAN {
  u32 time;
  std::vector<FRAME_ITEM> items;
};
struct PROGRAM_PLAN {
  u32 start;
  u8 program;
  std::vector<FRAME_PLAN> frames;
};
struct MUTE_PLAN {
  u32 start;
  u8 mute;
};

// A whole file from its program changes (with their frames) and mute changes.
inline Bytes Make(const std::vector<PROGRAM_PLAN>& programs, const std::vector<MUTE_PLAN>& mutes) {
  std::vector<AUTOMATION_EVENT> programEvents, muteEvents;
  Bytes blob;
  for (std::size_t k = 0; k < programs.size(); ++k) {
    const u32 end = k + 1 < programs.size() ? programs[k + 1].start : AUTOMATION_TIME_OPEN;
    programEvents.push_back({RECORD_PROGRAM_CHANGE, programs[k].start, end, programs[k].program, 2050,
                             static_cast<u32>(blob.size())});
    for (const FRAME_PLAN& plan : programs[k].frames) {
      PARAMETER_FRAME f{};
      f.time = plan.time;
      for (const FRAME_ITEM& item : plan.items) f.items[f.count++] = item;
      AppendFrame(blob, f);
    }
  }
  for (const MUTE_PLAN& m : mutes) muteEvents.push_back({RECORD_MUTE_CHANGE, m.start, AUTOMATION_TIME_OPEN, m.mute, 0, 0});
  return BuildProgramFile(programEvents, muteEvents, blob);
}
