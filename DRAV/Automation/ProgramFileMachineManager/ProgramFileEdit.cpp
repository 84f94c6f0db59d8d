/*
 * Edits one event of a checked program file. The file is decoded into its program events, its mute
 * events and one time-keyed frame map per program change; one of these is changed, and the whole
 * file is encoded again. Encode derives end times and frame offsets from list order and hands
 * everything to BuildProgramFile. Each edit finds its event through the input file's index and
 * reports where that event stands in the rebuilt index.
 */
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFileEdit.h"

#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Files/LittleEndian.h"
#include "platform/enums/Errval.h"

#include <algorithm>
#include <map>

namespace {
// Frames by time, each slot once.
using FRAMES = std::map<u32, std::map<u8, s16>>;

// A checked file taken apart: its events and each program change's frames.
struct DECODED_FILE {
  std::vector<AUTOMATION_EVENT> programs;
  std::vector<AUTOMATION_EVENT> mutes;
  // frames[k] belongs to programs[k], so every insert or erase must touch both lists at the same
  // position.
  std::vector<FRAMES> frames;
};

// Expects a file that CheckProgramFile accepted, because event positions come straight from the
// header. When a slot repeats at one time, the item read last wins.
DECODED_FILE Decode(const std::vector<u8>& file) {
  const PROGRAM_FILE_HEADER header = GetHeader(file.data());
  DECODED_FILE decoded;
  PARAMETER_FRAME frame;
  for (u32 i = 0; i < header.programCount; ++i) {
    const AUTOMATION_EVENT e = GetEvent(&file[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * i]);
    decoded.programs.push_back(e);
    FRAMES& frames = decoded.frames.emplace_back();
    u32 next = 0;
    // Reading stops at the end of the file, at a frame GetFrame rejects, or at the first frame
    // whose time is not before the event's end.
    for (u32 at = e.frameOffset; at < file.size() && GetFrame(file, at, &frame, &next) == 0 &&
                                 frame.time < e.end;
         at = next)
      for (u32 k = 0; k < frame.count; ++k) frames[frame.time][frame.items[k].slot] = frame.items[k].value;
  }
  for (u32 i = 0; i < header.muteCount; ++i)
    decoded.mutes.push_back(GetEvent(&file[header.muteOffset + AUTOMATION_EVENT_SIZE * i]));
  return decoded;
}

// The file again, end times and frame offsets as the layout wants them.
std::vector<u8> Encode(DECODED_FILE decoded) {
  std::vector<u8> blob;
  for (size_t k = 0; k < decoded.programs.size(); ++k) {
    AUTOMATION_EVENT& e = decoded.programs[k];
    e.end = k + 1 < decoded.programs.size() ? decoded.programs[k + 1].start : AUTOMATION_TIME_OPEN;
    e.frameOffset = static_cast<u32>(blob.size());
    for (const auto& [time, items] : decoded.frames[k]) {
      // A time whose items an edit removed writes no frame.
      if (items.empty()) continue;
      PARAMETER_FRAME out{};
      out.time = time;
      for (const auto& [slot, value] : items) out.items[out.count++] = {slot, value};
      AppendFrame(blob, out);
    }
  }
  for (AUTOMATION_EVENT& e : decoded.mutes) e.end = AUTOMATION_TIME_OPEN;
  return BuildProgramFile(decoded.programs, decoded.mutes, blob);
}

// The index entry of an event number in the rebuilt file.
u32 IndexOf(const DECODED_FILE& decoded, u32 entry) {
  const std::vector<u32> index = BuildIndex(decoded.programs, decoded.mutes);
  return static_cast<u32>(std::find(index.begin(), index.end(), entry) - index.begin());
}

// An entry below the header's programCount names a program event; any other entry names mute event
// entry minus programCount.
u32 EntryAt(const std::vector<u8>& file, u32 index) {
  const PROGRAM_FILE_HEADER header = GetHeader(file.data());
  return GetLittleU32(&file[header.indexOffset + AUTOMATION_INDEX_ENTRY_SIZE * index]);
}

// Items of the frames into `into` at their times, those of global-marked slots only.
void AddGlobalItems(const FRAMES& from, const bool globalSlots[], FRAMES& into) {
  for (const auto& [time, items] : from)
    for (const auto& [slot, value] : items)
      if (globalSlots[slot]) into[time][slot] = value;
}
}  // namespace

ERRVAL MoveProgramFileEvent(const std::vector<u8>& file, u32 index, u32 ticks,
                            const EVENT_EDIT_LIMITS& limits, std::vector<u8>* edited,
                            u32* newIndex) {
  const PROGRAM_FILE_HEADER header = GetHeader(file.data());
  if (index >= header.indexCount) return ERRVAL_OUT_OF_RANGE;
  const u32 entry = EntryAt(file, index);
  DECODED_FILE decoded = Decode(file);
  const bool program = entry < header.programCount;
  std::vector<AUTOMATION_EVENT>& events = program ? decoded.programs : decoded.mutes;
  const u32 n = program ? entry : entry - header.programCount;
  // The first event of each kind cannot move.
  if (n == 0 || events.size() < 2) return ERRVAL_EVENT_NOT_EDITABLE;

  const u32 old = events[n].start;
  // With frameTicks 4, a previous start of 100 and a next start of 200 allow 104 to 196, so ticks
  // 300 becomes 196. A next start of 106 gives upper 102, which is below 104, so the event stays.
  // A bound of frameTicks or less gives upper 0 instead of wrapping.
  const u32 lower = events[n - 1].start + limits.frameTicks;
  const u32 bound = n + 1 < events.size() ? events[n + 1].start : limits.dayEnd;
  const u32 upper = bound > limits.frameTicks ? bound - limits.frameTicks : 0;
  // Neighbours closer than two frames leave no room: the event stays.
  const u32 time = upper < lower ? old : std::clamp(ticks, lower, upper);
  events[n].start = time;
  if (program && time > old) {
    // Its frames before the new time land on it.
    FRAMES& own = decoded.frames[n];
    // Frames at or before the new time are folded oldest first, so a slot's later value wins. For
    // example, {1:10, 2:20} at 50 and {1:15} at 60, moved to 60, give {1:15, 2:20} at 60.
    std::map<u8, s16> first;
    for (auto it = own.begin(); it != own.end() && it->first <= time;) {
      for (const auto& [slot, value] : it->second) first[slot] = value;
      it = own.erase(it);
    }
    if (!first.empty()) own[time] = first;
  } else if (program && time < old) {
    // The previous change now ends at the new time, so its frames from that time on are dropped.
    FRAMES& previous = decoded.frames[n - 1];
    previous.erase(previous.lower_bound(time), previous.end());
  }
  *newIndex = IndexOf(decoded, entry);
  *edited = Encode(std::move(decoded));
  return 0;
}

ERRVAL DeleteProgramFileEvent(const std::vector<u8>& file, u32 index,
                              const bool globalSlots[AUTOMATION_SLOT_COUNT],
                              std::vector<u8>* edited, u32* newIndex) {
  const PROGRAM_FILE_HEADER header = GetHeader(file.data());
  if (index >= header.indexCount) return ERRVAL_OUT_OF_RANGE;
  const u32 entry = EntryAt(file, index);
  DECODED_FILE decoded = Decode(file);
  if (entry < header.programCount) {
    const u32 n = entry;
    if (decoded.programs.size() < 2) return ERRVAL_EVENT_NOT_EDITABLE;
    if (n > 0) {
      // Encode gives the previous change the next start as its end, so its span covers the deleted
      // one; at the same times it gains the deleted change's global-marked items.
      AddGlobalItems(decoded.frames[n], globalSlots, decoded.frames[n - 1]);
    } else {
      // The next change starts at 0 with the other slots' items of its own first frame
      // and the global-marked items of the deleted change's frames.
      FRAMES& next = decoded.frames[1];
      // start becomes the next change's frames: at time 0, the non-global items of its earliest
      // frame, then the deleted change's global-marked items at their own times.
      FRAMES start;
      if (!next.empty())
        for (const auto& [slot, value] : next.begin()->second)
          if (!globalSlots[slot]) start[0][slot] = value;
      AddGlobalItems(decoded.frames[0], globalSlots, start);
      next.insert(start.begin(), start.end());
      // The next change takes over the deleted first change's time 0.
      decoded.programs[1].start = 0;
    }
    decoded.programs.erase(decoded.programs.begin() + n);
    decoded.frames.erase(decoded.frames.begin() + n);
  } else {
    const u32 n = entry - header.programCount;
    if (decoded.mutes.size() < 2) return ERRVAL_EVENT_NOT_EDITABLE;
    decoded.mutes.erase(decoded.mutes.begin() + n);
    // The mute event that is now first starts at 0, whichever one was deleted.
    decoded.mutes.front().start = 0;
    std::vector<AUTOMATION_EVENT> kept;
    // An event stays only if its zero or nonzero state differs from the last one kept. For
    // example, on, off, on with off deleted keeps only the first on.
    for (const AUTOMATION_EVENT& e : decoded.mutes)
      if (kept.empty() || (kept.back().value != 0) != (e.value != 0)) kept.push_back(e);
    decoded.mutes = std::move(kept);
  }
  // With index 4 of 5 entries deleted, 4 remain and the index becomes 3. Otherwise it stays the
  // same and names the event that now stands there.
  const u32 count = static_cast<u32>(decoded.programs.size() + decoded.mutes.size());
  *newIndex = index < count ? index : count - 1;
  *edited = Encode(std::move(decoded));
  return 0;
}
