#pragma once
// The ".mvx" automation program file of one machine: a 32-byte header, the program
// events, the mute events, an index of all events in time order and the parameter frames.
// Little-endian, except the 24-bit big-endian tick times. One reader and one writer per
// record; CheckProgramFile checks everything playback follows before a file is used (a
// program file can come from a floppy).
#include "DRAV/Automation/PartitionAutomationRecord.h"
#include "platform/os/Types.h"

#include <vector>

constexpr u32 MVX_FILE_MAGIC = 0x19FCFC54;
constexpr u32 MVX_FILE_VERSION = 6;
constexpr u32 PROGRAM_FILE_HEADER_SIZE = 32;
constexpr u32 AUTOMATION_EVENT_SIZE = 17;
constexpr u32 AUTOMATION_INDEX_ENTRY_SIZE = 4;
constexpr u32 FRAME_HEADER_SIZE = 4;
constexpr u32 FRAME_ITEM_SIZE = 3;
// The end time of the last program change and of every mute change.
constexpr u32 AUTOMATION_TIME_OPEN = 0xFFFFFF;

enum AUTOMATION_RECORD_KIND : u32 {
  RECORD_PROGRAM_CHANGE = 0,
  RECORD_MUTE_CHANGE = 1,
  RECORD_PUNCH_IN = 2,
  RECORD_PUNCH_OUT = 3,
  RECORD_GAP = 254,
};

struct PROGRAM_FILE_HEADER {
  u32 magic;
  u32 version;
  u32 programCount;
  u32 muteCount;
  u32 indexCount;
  u32 muteOffset;
  u32 indexOffset;
  u32 frameOffset;
};

// One 17-byte event: a program change (value the program, bank, the offset of its first
// parameter frame) or a mute change (value the mute state).
struct AUTOMATION_EVENT {
  u32 kind;
  u32 start;
  u32 end;
  u8 value;
  u16 bank;
  u32 frameOffset;
};

// A program event keeps 16 bits of the bank and 8 of the program: a machine created
// without a program (family and number 0xFFFFFFFF) gets an event that holds them cut to
// all ones, which names no program.
constexpr u16 PROGRAM_EVENT_NO_BANK = 0xFFFF;
constexpr u8 PROGRAM_EVENT_NO_PROGRAM = 0xFF;

// The program a program event names, as a partition record stores it: bank and program
// widened, and an event that names no program (either field all ones) as the record's
// family and number 0xFFFFFFFF. Every stored program taken from an event comes here.
struct EVENT_PROGRAM {
  u32 family;
  u32 number;
};
EVENT_PROGRAM StoredProgramOfEvent(const AUTOMATION_EVENT& event);

struct FRAME_ITEM {
  u8 slot;
  s16 value;
};

struct PARAMETER_FRAME {
  u32 time;
  u32 count;
  FRAME_ITEM items[AUTOMATION_SLOT_COUNT];
};

void PutTime24(u8* out, u32 ticks);
u32 GetTime24(const u8* in);
void PutHeader(u8* out, const PROGRAM_FILE_HEADER& header);
PROGRAM_FILE_HEADER GetHeader(const u8* in);
void PutEvent(u8* out, const AUTOMATION_EVENT& event);
AUTOMATION_EVENT GetEvent(const u8* in);
// Appends the frame in the file's layout.
void AppendFrame(std::vector<u8>& out, const PARAMETER_FRAME& frame);
// The frame at offset of a checked file; *next is the offset after it. 2 when it does
// not fit the file or is not a valid frame.
ERRVAL GetFrame(const std::vector<u8>& file, u32 offset, PARAMETER_FRAME* frame, u32* next);

// The header of a file with these counts, offsets as the layout computes them.
PROGRAM_FILE_HEADER LayoutHeader(u32 programCount, u32 muteCount);
// Event numbers in time order; at equal times program events first.
std::vector<u32> BuildIndex(const std::vector<AUTOMATION_EVENT>& programs,
                            const std::vector<AUTOMATION_EVENT>& mutes);
// A whole file: header, events, index and the frames (whose offsets the program events
// carry relative to the start of the frames; they are made absolute here).
std::vector<u8> BuildProgramFile(std::vector<AUTOMATION_EVENT> programs,
                                 const std::vector<AUTOMATION_EVENT>& mutes,
                                 const std::vector<u8>& frames);

// 0 for a file playback can follow; 4 for a wrong magic or version; 2 for anything else
// that does not follow the layout (counts, offsets, index, event kinds, events of a kind
// out of time order, frame offsets that are not frame starts, frames that overrun the file, counts outside 1 to 176, slots
// outside the 176).
ERRVAL CheckProgramFile(const std::vector<u8>& file);

// A machine's first file: one program event and one mute event at time 0 and, when the
// record has list slots, one frame at time 0 with the current value of every slot of its
// main list, list A and list B (without slots the program event's frames are the empty
// run at the end of the file).
std::vector<u8> NewProgramFile(u32 bank, u32 program, bool mute,
                               const PARTITION_AUTOMATION_RECORD& record);
