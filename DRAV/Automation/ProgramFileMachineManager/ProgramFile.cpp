/*
 * Writes and reads the program file. It is a header of eight little-endian words, then the program
 * events, the mute events, an index of all events by start time, and finally the parameter frames.
 * BuildProgramFile takes its offsets from LayoutHeader, and CheckProgramFile demands the same
 * layout of a file read back, so the two must stay in step. Frames are decoded only through
 * GetFrame, which both the check and the merge rely on for bounds. NewProgramFile builds the
 * smallest valid file: one program event and one mute event at time 0, with one frame of the
 * record's current slot values.
 */
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"

#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Unit/UnitRecord.h"
#include "platform/enums/Errval.h"

#include <algorithm>
#include <numeric>

namespace {
// Byte offsets inside an event: the kind word at 0, start at 4, end at 7, value at 10, bank at 11,
// and the frame offset at 13, which ends at byte 17.
constexpr u32 kEventStart = 4;
constexpr u32 kEventEnd = 7;
constexpr u32 kEventValue = 10;
constexpr u32 kEventBank = 11;
constexpr u32 kEventOffset = 13;

u16 GetLittleU16(const u8* in) { return static_cast<u16>(in[0] | in[1] << 8); }
void PutLittleU16(u8* out, u16 value) {
  out[0] = static_cast<u8>(value);
  out[1] = static_cast<u8>(value >> 8);
}
}  // namespace

// Stores three bytes, high byte first, unlike the little-endian fields. For example, 0x012345 is
// written as 01 23 45. Ticks above 0xFFFFFF lose their top byte.
void PutTime24(u8* out, u32 ticks) {
  out[0] = static_cast<u8>(ticks >> 16);
  out[1] = static_cast<u8>(ticks >> 8);
  out[2] = static_cast<u8>(ticks);
}

u32 GetTime24(const u8* in) {
  return static_cast<u32>(in[0]) << 16 | static_cast<u32>(in[1]) << 8 | in[2];
}

// Fills the eight words at 4-byte steps, in the order GetHeader reads them back.
void PutHeader(u8* out, const PROGRAM_FILE_HEADER& h) {
  const u32 words[] = {h.magic, h.version, h.programCount, h.muteCount,
                       h.indexCount, h.muteOffset, h.indexOffset, h.frameOffset};
  for (u32 i = 0; i < 8; ++i) PutLittleU32(out + 4 * i, words[i]);
}

PROGRAM_FILE_HEADER GetHeader(const u8* in) {
  return {GetLittleU32(in),      GetLittleU32(in + 4),  GetLittleU32(in + 8),
          GetLittleU32(in + 12), GetLittleU32(in + 16), GetLittleU32(in + 20),
          GetLittleU32(in + 24), GetLittleU32(in + 28)};
}

void PutEvent(u8* out, const AUTOMATION_EVENT& event) {
  PutLittleU32(out, event.kind);
  PutTime24(out + kEventStart, event.start);
  PutTime24(out + kEventEnd, event.end);
  out[kEventValue] = event.value;
  PutLittleU16(out + kEventBank, event.bank);
  PutLittleU32(out + kEventOffset, event.frameOffset);
}

AUTOMATION_EVENT GetEvent(const u8* in) {
  return {GetLittleU32(in), GetTime24(in + kEventStart), GetTime24(in + kEventEnd),
          in[kEventValue], GetLittleU16(in + kEventBank), GetLittleU32(in + kEventOffset)};
}

// A frame is a 24-bit time, a count byte at offset 3, then items of one slot byte and a
// little-endian s16 value. GetFrame refuses a count of 0 or above AUTOMATION_SLOT_COUNT.
void AppendFrame(std::vector<u8>& out, const PARAMETER_FRAME& frame) {
  const size_t at = out.size();
  out.resize(at + FRAME_HEADER_SIZE + FRAME_ITEM_SIZE * frame.count);
  PutTime24(&out[at], frame.time);
  out[at + 3] = static_cast<u8>(frame.count);
  for (u32 i = 0; i < frame.count; ++i) {
    u8* item = &out[at + FRAME_HEADER_SIZE + FRAME_ITEM_SIZE * i];
    item[0] = frame.items[i].slot;
    PutLittleS16(item + 1, frame.items[i].value);
  }
}

ERRVAL GetFrame(const std::vector<u8>& file, u32 offset, PARAMETER_FRAME* frame, u32* next) {
  const size_t size = file.size();
  // Checking offset against size first keeps size - offset from wrapping.
  if (offset > size || size - offset < FRAME_HEADER_SIZE) return ERRVAL_FILE_TRUNCATED;
  const u32 count = file[offset + 3];
  // Refusing a zero count guarantees each frame moves the offset forward, so CheckProgramFile's
  // walk ends.
  if (count == 0 || count > AUTOMATION_SLOT_COUNT) return ERRVAL_FILE_TRUNCATED;
  // The end is computed in size_t, so an offset near the top of u32 cannot wrap past the bounds
  // check.
  const size_t end = static_cast<size_t>(offset) + FRAME_HEADER_SIZE + FRAME_ITEM_SIZE * count;
  if (end > size) return ERRVAL_FILE_TRUNCATED;
  frame->time = GetTime24(&file[offset]);
  frame->count = count;
  for (u32 i = 0; i < count; ++i) {
    const u8* item = &file[offset + FRAME_HEADER_SIZE + FRAME_ITEM_SIZE * i];
    if (item[0] >= AUTOMATION_SLOT_COUNT) return ERRVAL_FILE_TRUNCATED;
    frame->items[i] = {item[0], GetLittleS16(item + 1)};
  }
  *next = static_cast<u32>(end);
  return 0;
}

// Sections follow one another. With 2 programs and 1 mute, muteOffset is the header size plus 2
// events, indexOffset adds 1 more event, and frameOffset adds 3 index entries.
PROGRAM_FILE_HEADER LayoutHeader(u32 programCount, u32 muteCount) {
  PROGRAM_FILE_HEADER h{MVX_FILE_MAGIC, MVX_FILE_VERSION, programCount, muteCount,
                        programCount + muteCount, 0, 0, 0};
  h.muteOffset = PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * programCount;
  h.indexOffset = h.muteOffset + AUTOMATION_EVENT_SIZE * muteCount;
  h.frameOffset = h.indexOffset + AUTOMATION_INDEX_ENTRY_SIZE * h.indexCount;
  return h;
}

// Program events are numbered 0 to P-1 and mutes from P. For programs starting at 0 and 100 and
// mutes at 0 and 50, the index is 0, 2, 3, 1.
std::vector<u32> BuildIndex(const std::vector<AUTOMATION_EVENT>& programs,
                            const std::vector<AUTOMATION_EVENT>& mutes) {
  const u32 p = static_cast<u32>(programs.size());
  std::vector<u32> index(programs.size() + mutes.size());
  std::iota(index.begin(), index.end(), 0);
  auto start = [&](u32 n) { return n < p ? programs[n].start : mutes[n - p].start; };
  // Numbers below P are program events, so a stable sort keeps them first at equal times.
  std::stable_sort(index.begin(), index.end(), [&](u32 a, u32 b) { return start(a) < start(b); });
  return index;
}

// Program frame offsets arrive relative to the frames blob. They are made absolute here, which is
// why programs is taken by value.
std::vector<u8> BuildProgramFile(std::vector<AUTOMATION_EVENT> programs,
                                 const std::vector<AUTOMATION_EVENT>& mutes,
                                 const std::vector<u8>& frames) {
  const PROGRAM_FILE_HEADER header =
      LayoutHeader(static_cast<u32>(programs.size()), static_cast<u32>(mutes.size()));
  std::vector<u8> file(header.frameOffset + frames.size());
  PutHeader(file.data(), header);
  const std::vector<u32> index = BuildIndex(programs, mutes);
  for (size_t i = 0; i < programs.size(); ++i) {
    programs[i].frameOffset += header.frameOffset;
    PutEvent(&file[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * i], programs[i]);
  }
  for (size_t i = 0; i < mutes.size(); ++i)
    PutEvent(&file[header.muteOffset + AUTOMATION_EVENT_SIZE * i], mutes[i]);
  for (size_t i = 0; i < index.size(); ++i)
    PutLittleU32(&file[header.indexOffset + AUTOMATION_INDEX_ENTRY_SIZE * i], index[i]);
  std::copy(frames.begin(), frames.end(), file.begin() + header.frameOffset);
  return file;
}

// Returns ERRVAL_VERSION for a wrong magic or version, GetFrame's error for a bad frame, and
// ERRVAL_FILE_TRUNCATED for any other broken layout.
ERRVAL CheckProgramFile(const std::vector<u8>& file) {
  if (file.size() < PROGRAM_FILE_HEADER_SIZE) return ERRVAL_FILE_TRUNCATED;
  const PROGRAM_FILE_HEADER h = GetHeader(file.data());
  if (h.magic != MVX_FILE_MAGIC || h.version != MVX_FILE_VERSION) return ERRVAL_VERSION;
  // Counts bounded by the file's size before the layout is computed with them.
  const u64 size = file.size();
  if (h.programCount == 0 || h.muteCount == 0 ||
      static_cast<u64>(h.programCount) + h.muteCount > size / AUTOMATION_EVENT_SIZE)
    return ERRVAL_FILE_TRUNCATED;
  const PROGRAM_FILE_HEADER layout = LayoutHeader(h.programCount, h.muteCount);
  // frameOffset is where the header, events and index end, so bounding it by the size keeps every
  // event and index read inside the file.
  if (h.indexCount != layout.indexCount || h.muteOffset != layout.muteOffset ||
      h.indexOffset != layout.indexOffset || h.frameOffset != layout.frameOffset ||
      h.frameOffset > size)
    return ERRVAL_FILE_TRUNCATED;

  // The index must name each event exactly once. Its order against the start times is not checked.
  std::vector<u8> seen(h.indexCount, 0);
  for (u32 i = 0; i < h.indexCount; ++i) {
    const u32 n = GetLittleU32(&file[h.indexOffset + AUTOMATION_INDEX_ENTRY_SIZE * i]);
    if (n >= h.indexCount || seen[n] != 0) return ERRVAL_FILE_TRUNCATED;
    seen[n] = 1;
  }

  // Every frame start, and the end of the file (an empty run).
  std::vector<u32> frameStarts;
  PARAMETER_FRAME frame;
  for (u32 offset = h.frameOffset; offset < size;) {
    frameStarts.push_back(offset);
    const ERRVAL err = GetFrame(file, offset, &frame, &offset);
    if (err != 0) return err;
  }
  // The file's end counts as a frame start, so a program whose span has no frames may point there.
  // NewProgramFile does this when the record has no counted slots.
  frameStarts.push_back(static_cast<u32>(size));

  // Each kind's events in time order, program events at frame starts.
  u32 last = 0;
  // Program events must have rising starts and offsets that land on a frame start. Mute offsets go
  // unchecked.
  for (u32 i = 0; i < h.programCount; ++i) {
    const AUTOMATION_EVENT e = GetEvent(&file[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * i]);
    if (e.kind != RECORD_PROGRAM_CHANGE || e.start < last ||
        !std::binary_search(frameStarts.begin(), frameStarts.end(), e.frameOffset))
      return ERRVAL_FILE_TRUNCATED;
    last = e.start;
  }
  last = 0;
  for (u32 i = 0; i < h.muteCount; ++i) {
    const AUTOMATION_EVENT e = GetEvent(&file[h.muteOffset + AUTOMATION_EVENT_SIZE * i]);
    if (e.kind != RECORD_MUTE_CHANGE || e.start < last) return ERRVAL_FILE_TRUNCATED;
    last = e.start;
  }
  return 0;
}

EVENT_PROGRAM StoredProgramOfEvent(const AUTOMATION_EVENT& event) {
  // If either the bank or the value marks none, both halves are reported as no program.
  if (event.bank == PROGRAM_EVENT_NO_BANK || event.value == PROGRAM_EVENT_NO_PROGRAM)
    return {PARTITION_RECORD_NO_PROGRAM, PARTITION_RECORD_NO_PROGRAM};
  return {event.bank, event.value};
}

std::vector<u8> NewProgramFile(u32 bank, u32 program, bool mute,
                               const PARTITION_AUTOMATION_RECORD& record) {
  PARAMETER_FRAME frame{};
  // Takes each list's counted slots, clipped to the list's size. For example, mainCount 3 and
  // listACount 30 give slots 0 to 2 and 128 to 151. The three limits add up to
  // AUTOMATION_SLOT_COUNT.
  auto add = [&](u32 first, u32 count, u32 limit) {
    for (u32 i = 0; i < count && i < limit; ++i)
      frame.items[frame.count++] = {static_cast<u8>(first + i), record.slots[first + i].currentValue};
  };
  add(0, record.mainCount, AUTOMATION_MAIN_LIST_SLOTS);
  add(AUTOMATION_LIST_A_FIRST, record.listACount, AUTOMATION_LIST_A_SLOTS);
  add(AUTOMATION_LIST_B_FIRST, record.listBCount, AUTOMATION_LIST_B_SLOTS);
  std::vector<u8> frames;
  // With every count at zero no frame is written, and the program event's offset 0 then becomes
  // the end of the file.
  if (frame.count != 0) AppendFrame(frames, frame);
  const AUTOMATION_EVENT programEvent{RECORD_PROGRAM_CHANGE, 0, AUTOMATION_TIME_OPEN,
                                      static_cast<u8>(program), static_cast<u16>(bank), 0};
  const AUTOMATION_EVENT muteEvent{RECORD_MUTE_CHANGE, 0, AUTOMATION_TIME_OPEN,
                                   static_cast<u8>(mute ? 1 : 0), 0, 0};
  return BuildProgramFile({programEvent}, {muteEvent}, frames);
}
