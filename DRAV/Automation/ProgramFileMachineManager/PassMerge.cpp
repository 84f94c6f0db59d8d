#include "DRAV/Automation/ProgramFileMachineManager/PassMerge.h"

#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Files/LittleEndian.h"
#include "platform/enums/Errval.h"

#include <algorithm>
#include <map>

namespace {
constexpr u32 kPassFileOffset = 0x80000000u;
constexpr u32 kOpenEnd = 0xFFFFFFFFu;

struct INTERVAL {
  u32 in;
  u32 out;  // kOpenEnd: to the end of the automation
  bool ownProgram;
};

struct CHANGE {
  u32 time;
  u8 value;
  u16 bank;
};

// Frames by time; items of one slot once, the last one winning.
using FRAMES = std::map<u32, std::map<u8, s16>>;

bool Inside(const std::vector<INTERVAL>& intervals, u32 time) {
  for (const INTERVAL& i : intervals)
    if (time >= i.in && time < i.out) return true;
  return false;
}

const INTERVAL* IntervalOf(const std::vector<INTERVAL>& intervals, u32 time) {
  for (const INTERVAL& i : intervals)
    if (time >= i.in && time < i.out) return &i;
  return nullptr;
}

// Reads a pass stream of 17-byte records: its marks into intervals, its changes into
// changes. 2 for a record cut short or an offset past its file.
ERRVAL ReadStream(const std::vector<u8>& stream, u32 changeKind, u32 parameterSize, u32 oldSize,
                  std::vector<INTERVAL>* intervals, std::vector<CHANGE>* changes) {
  if (stream.size() % AUTOMATION_EVENT_SIZE != 0) return ERRVAL_FILE_TRUNCATED;
  bool open = false;
  for (size_t at = 0; at < stream.size(); at += AUTOMATION_EVENT_SIZE) {
    const u8* record = &stream[at];
    const u32 kind = GetLittleU32(record);
    const u32 time = GetTime24(record + 4);
    const u32 offset = GetLittleU32(record + 10);
    if (kind == RECORD_PUNCH_IN) {
      if ((offset & kPassFileOffset) != 0 && (offset & ~kPassFileOffset) > parameterSize)
        return ERRVAL_FILE_TRUNCATED;
      intervals->push_back({time, kOpenEnd, false});
      open = true;
    } else if (kind == RECORD_PUNCH_OUT) {
      if (!open) return ERRVAL_FILE_TRUNCATED;
      if (changeKind == RECORD_PROGRAM_CHANGE && offset > oldSize) return ERRVAL_FILE_TRUNCATED;
      intervals->back().out = time == AUTOMATION_TIME_OPEN ? kOpenEnd : time;
      intervals->back().ownProgram = changeKind == RECORD_PROGRAM_CHANGE && record[14] != 0;
      open = false;
    } else if (kind == changeKind) {
      const AUTOMATION_EVENT event = GetEvent(record);
      if (kind == RECORD_PROGRAM_CHANGE &&
          ((event.frameOffset & kPassFileOffset) != 0 ? (event.frameOffset & ~kPassFileOffset) > parameterSize
                                                      : event.frameOffset > oldSize))
        return ERRVAL_FILE_TRUNCATED;
      changes->push_back({time, event.value, event.bank});
    } else if (kind != RECORD_GAP) {
      return ERRVAL_FILE_TRUNCATED;
    }
  }
  return 0;
}

// Old changes outside the intervals and the pass's inside them, in time order. After a
// stop a pass change close after its punch-in lies on it; of changes at one time the
// last is kept. 711 when times fall, 710 when none is left.
ERRVAL MergeChanges(const std::vector<CHANGE>& old, std::vector<CHANGE> pass,
                    const std::vector<INTERVAL>& intervals, bool afterStop, u32 snap,
                    std::vector<CHANGE>* out) {
  for (CHANGE& change : pass) {
    const INTERVAL* interval = IntervalOf(intervals, change.time);
    if (afterStop && interval != nullptr && change.time < interval->in + snap) change.time = interval->in;
  }
  std::vector<CHANGE> all;
  for (const CHANGE& change : old)
    if (!Inside(intervals, change.time)) all.push_back(change);
  // The pass's changes as written: their times must rise.
  for (size_t i = 1; i < pass.size(); ++i)
    if (pass[i].time < pass[i - 1].time) return ERRVAL_MERGE_ORDER;
  all.insert(all.end(), pass.begin(), pass.end());
  std::stable_sort(all.begin(), all.end(), [](const CHANGE& a, const CHANGE& b) { return a.time < b.time; });
  out->clear();
  for (const CHANGE& change : all) {
    if (!out->empty() && out->back().time == change.time) out->back() = change;
    else out->push_back(change);
  }
  if (out->empty()) return ERRVAL_MERGE_EMPTY;
  // The first change of a kind is what is in force from the start.
  out->front().time = 0;
  return 0;
}

void AddFrame(FRAMES& frames, u32 time, const PARAMETER_FRAME& frame) {
  std::map<u8, s16>& items = frames[time];
  for (u32 i = 0; i < frame.count; ++i) items[frame.items[i].slot] = frame.items[i].value;
}
}  // namespace

const char* MergeStepText(MERGE_STEP step) {
  switch (step) {
    case MERGE_STEP_PROGRAM: return "Merging program";
    case MERGE_STEP_MUTE: return "Merging mute";
    case MERGE_STEP_FRAMES: break;
  }
  return "mMergeSingleProgram";
}

ERRVAL MergePass(const std::vector<u8>& oldFile, const PASS_FILES& pass, bool afterStop,
                 std::vector<u8>* merged, MERGE_STEP* failed) {
  MERGE_STEP unasked = MERGE_STEP_PROGRAM;
  if (failed == nullptr) failed = &unasked;
  const PROGRAM_FILE_HEADER header = GetHeader(oldFile.data());
  const u32 parameterSize = static_cast<u32>(pass.parameters->size());
  const u32 oldSize = static_cast<u32>(oldFile.size());

  std::vector<INTERVAL> intervals, muteIntervals;
  std::vector<CHANGE> passPrograms, passMutes;
  *failed = MERGE_STEP_PROGRAM;
  ERRVAL err = ReadStream(*pass.program, RECORD_PROGRAM_CHANGE, parameterSize, oldSize, &intervals,
                          &passPrograms);
  if (err != 0) return err;
  *failed = MERGE_STEP_MUTE;
  err = ReadStream(*pass.mute, RECORD_MUTE_CHANGE, parameterSize, oldSize, &muteIntervals, &passMutes);
  if (err != 0) return err;

  // The old automation: its changes, and its frames by time.
  std::vector<CHANGE> oldPrograms, oldMutes;
  FRAMES oldFrames;
  PARAMETER_FRAME frame;
  for (u32 i = 0; i < header.programCount; ++i) {
    const AUTOMATION_EVENT e = GetEvent(&oldFile[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * i]);
    oldPrograms.push_back({e.start, e.value, e.bank});
    u32 next = 0;
    for (u32 at = e.frameOffset; at < oldSize && GetFrame(oldFile, at, &frame, &next) == 0 &&
                                 frame.time < e.end;
         at = next)
      AddFrame(oldFrames, frame.time, frame);
  }
  for (u32 i = 0; i < header.muteCount; ++i) {
    const AUTOMATION_EVENT e = GetEvent(&oldFile[header.muteOffset + AUTOMATION_EVENT_SIZE * i]);
    oldMutes.push_back({e.start, e.value, 0});
  }

  std::vector<CHANGE> programs, mutes;
  *failed = MERGE_STEP_PROGRAM;
  err = MergeChanges(oldPrograms, passPrograms, intervals, afterStop, MERGE_PROGRAM_SNAP, &programs);
  if (err != 0) return err;
  *failed = MERGE_STEP_MUTE;
  err = MergeChanges(oldMutes, passMutes, muteIntervals, afterStop, MERGE_MUTE_SNAP, &mutes);
  if (err != 0) return err;
  *failed = MERGE_STEP_FRAMES;
  // A mute change that repeats the state before it changes nothing.
  std::vector<CHANGE> keptMutes;
  for (const CHANGE& change : mutes)
    if (keptMutes.empty() || (keptMutes.back().value != 0) != (change.value != 0)) keptMutes.push_back(change);

  // The frames: old ones outside the pass (and not in the rest of a program the pass
  // replaced with its own), the pass's inside it.
  FRAMES frames;
  for (const auto& [time, items] : oldFrames) {
    if (Inside(intervals, time)) continue;
    bool replaced = false;
    for (const INTERVAL& i : intervals) {
      if (!i.ownProgram || time < i.out) continue;
      const auto next = std::find_if(programs.begin(), programs.end(),
                                     [&](const CHANGE& c) { return c.time >= i.out; });
      replaced = replaced || next == programs.end() || time < next->time;
    }
    if (!replaced) frames[time] = items;
  }
  for (u32 at = 0; at < parameterSize;) {
    u32 next = 0;
    if (GetFrame(*pass.parameters, at, &frame, &next) != 0) return ERRVAL_FILE_TRUNCATED;
    at = next;
    const INTERVAL* interval = IntervalOf(intervals, frame.time);
    if (interval == nullptr) continue;
    u32 time = frame.time;
    if (afterStop && time < interval->in + MERGE_FRAME_SNAP) time = interval->in;
    AddFrame(frames, time, frame);
  }

  // Each program change with the frames of its span.
  std::vector<AUTOMATION_EVENT> programEvents, muteEvents;
  std::vector<u8> blob;
  auto frame_it = frames.begin();
  for (size_t k = 0; k < programs.size(); ++k) {
    const u32 end = k + 1 < programs.size() ? programs[k + 1].time : AUTOMATION_TIME_OPEN;
    programEvents.push_back({RECORD_PROGRAM_CHANGE, programs[k].time, end, programs[k].value,
                             programs[k].bank, static_cast<u32>(blob.size())});
    const bool last = k + 1 == programs.size();
    for (; frame_it != frames.end() && (last || frame_it->first < end); ++frame_it) {
      PARAMETER_FRAME out{};
      out.time = std::max(frame_it->first, programs[k].time);
      for (const auto& [slot, value] : frame_it->second) out.items[out.count++] = {slot, value};
      if (out.count != 0) AppendFrame(blob, out);
    }
  }
  for (const CHANGE& change : keptMutes)
    muteEvents.push_back({RECORD_MUTE_CHANGE, change.time, AUTOMATION_TIME_OPEN, change.value, 0, 0});
  *merged = BuildProgramFile(programEvents, muteEvents, blob);
  return 0;
}
