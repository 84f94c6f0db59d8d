#pragma once
// One queued notification of the remote bridge: what the core (or the panel model, the
// automation controller or the link monitor) reported, copied into the message so that
// nothing points back into the poster's memory. The display thread handles the messages
// one at a time, oldest first. Messages whose arguments have the same shape share one
// class; the type says which notification it is.
#include "DRAV/interface/DravTypes.h"
#include "DRAV/interface/UnitRequests.h"
#include "foundation/CorvathList.h"
#include "platform/os/Types.h"

class cRemoteBridge;

enum ASYNC_MSG_TYPE : u32 {
  ASYNC_CONFIGURATION_CHANGE = 1,          // cAsyncMachineMsg (unit)
  ASYNC_PROGRAM_CHANGE = 2,                // cAsyncProgramChangeMsg
  ASYNC_SOFT_ROW_CHANGE = 3,               // cAsyncMachineMsg (unit, partition, slot)
  ASYNC_MACHINE_CHANGE = 4,                // cAsyncValueMsg (machine index)
  ASYNC_BANK_CHANGE = 5,                   // cAsyncValueMsg (bank)
  ASYNC_WORDCLOCK_SOURCE = 6,              // cAsyncValueFlagMsg (source, flag)
  ASYNC_SAMPLE_RATE = 7,                   // cAsyncValueMsg (rate)
  ASYNC_DOUBLE_SPEED = 8,                  // cAsyncValueMsg (0/1)
  ASYNC_PARTITION_MUTE = 9,                // cAsyncMachineMsg (unit, partition, mute)
  ASYNC_SYSTEM_MUTE = 10,                  // cAsyncValueMsg (0/1)
  ASYNC_LOCK = 11,                         // cAsyncValueMsg (0/1)
  ASYNC_STORE_MODE_CHANGE = 12,            // cAsyncValueMsg (0/1)
  ASYNC_RESTORE = 13,                      // cAsyncValueMsg (0/1)
  ASYNC_UNIT_INPUT_CHANGE = 14,            // cAsyncUnitInputsMsg
  ASYNC_UNIT_OUTPUT_CHANGE = 15,           // cAsyncUnitOutputsMsg
  ASYNC_LINK_STATE = 16,                   // cAsyncValueMsg (1 up, 0 down)
  ASYNC_TEXT_MESSAGE = 17,                 // cAsyncTextMsg
  ASYNC_FLOPPY_FORMAT = 18,                // cAsyncValueMsg (ERRVAL)
  ASYNC_FLOPPY_FLUSH = 19,                 // cAsyncValueMsg (ERRVAL)
  ASYNC_FLOPPY_LOAD = 20,                  // cAsyncValueMsg (ERRVAL)
  ASYNC_GLOBAL_MIX = 21,                   // cAsyncMachineMsg (unit, partition, flag)
  ASYNC_GLOBAL_IO = 22,                    // cAsyncMachineMsg (unit, partition, flag)
  ASYNC_TIMECODE_LOCK = 23,                // cAsyncValueMsg (0/1)
  ASYNC_AUTOMATION_RUNNING = 24,           // cAsyncValueFlagMsg (running, own)
  ASYNC_AUTOMATION_PENDING = 25,           // cAsyncMsg
  ASYNC_AUTOMATION_COMPLETE = 26,          // cAsyncValueMsg (ERRVAL)
  ASYNC_SESSION_OFFSET = 27,               // cAsyncValueMsg (TIMECODE_STATUS)
  ASYNC_SESSION_TIMECODE_RATE = 28,        // cAsyncValueMsg (TIMECODE_RATE)
  ASYNC_AUTOMATION_MASTER_STATE = 29,      // cAsyncValueMsg (AUTOMATION_MASTER_STATE)
  ASYNC_AUTOMATION_PARTITION_STATE = 30,   // cAsyncMachineMsg (unit, partition, state)
  ASYNC_AUTOMATION_TIMECODE_MATCH = 31,    // cAsyncValueMsg (0/1)
  ASYNC_AUTOMATION_UNDO_STATUS = 32,       // cAsyncMachineMsg (unit, partition, status)
  ASYNC_AUTOMATION_FLYWHEEL = 33,          // cAsyncValueMsg (signed frames)
  ASYNC_AUTOMATION_BANK_CHANGE = 34,       // cAsyncValueMsg (bank)
  ASYNC_AUTOMATION_STORE_MODE_CHANGE = 35, // cAsyncValueMsg (0/1)
  ASYNC_AUTOMATION_SESSION_NAME = 36,      // cAsyncValueMsg (own)
  ASYNC_AUTOMATION_SESSION_NOTES = 37,     // cAsyncValueMsg (own)
  ASYNC_AUTOMATION_BACKUP = 38,            // cAsyncValueMsg (ERRVAL)
  ASYNC_AUTOMATION_RESTORE = 39,           // cAsyncValueMsg (ERRVAL)
  ASYNC_AUTOMATION_FLOPPY_PROGRESS = 40,   // cAsyncValueMsg (percent)
  ASYNC_TIMECODE_LOCATE = 41,              // cAsyncValueMsg (TIMECODE_STATUS)
  ASYNC_AUTOMATION_EVENT_LOCATE = 43,      // cAsyncEventLocateMsg
  ASYNC_AUTOMATION_DROP_IN_TIMES = 44,     // cAsyncDropInTimesMsg
  ASYNC_AUTOMATION_DROP_IN_ENABLE = 45,    // cAsyncValueFlagMsg (enable, own)
  ASYNC_AUTOMATION_SNAPSHOT_ENABLE = 46,   // cAsyncMachineMsg (unit, partition, flag)
};

// The longest text a text message keeps, without its terminating zero.
constexpr u32 ASYNC_TEXT_MAX = 256;

class cAsyncMsg : public cListHanger {
 public:
  cAsyncMsg(ASYNC_MSG_TYPE type, cRemoteBridge* owner) : mType(type), mOwner(owner) {}

  ASYNC_MSG_TYPE Type() const { return mType; }
  cRemoteBridge* Owner() const { return mOwner; }

  // Set by a poster that waits until the display thread has handled the message; the
  // poster owns the event. Read and changed only under the signal list's lock.
  void* CompletionEvent() const { return mCompletion; }
  void SetCompletionEvent(void* event) { mCompletion = event; }

 private:
  ASYNC_MSG_TYPE mType;
  void* mCompletion = nullptr;
  cRemoteBridge* mOwner;
};

// One scalar: a flag (0/1), an index, a bank, a rate, a state or an ERRVAL.
class cAsyncValueMsg : public cAsyncMsg {
 public:
  cAsyncValueMsg(ASYNC_MSG_TYPE type, cRemoteBridge* owner, u32 value)
      : cAsyncMsg(type, owner), value(value) {}
  s32 SignedValue() const { return static_cast<s32>(value); }
  const u32 value;
};

// A scalar and a flag (word clock source, automation running, drop-in enable).
class cAsyncValueFlagMsg : public cAsyncMsg {
 public:
  cAsyncValueFlagMsg(ASYNC_MSG_TYPE type, cRemoteBridge* owner, u32 value, bool flag)
      : cAsyncMsg(type, owner), value(value), flag(flag) {}
  const u32 value;
  const bool flag;
};

// A machine (unit and partition) and one value for it.
class cAsyncMachineMsg : public cAsyncMsg {
 public:
  cAsyncMachineMsg(ASYNC_MSG_TYPE type, cRemoteBridge* owner, DSP_UNIT_ID unit, u32 partition,
                   u32 value)
      : cAsyncMsg(type, owner), unit(unit), partition(partition), value(value) {}
  const DSP_UNIT_ID unit;
  const u32 partition;
  const u32 value;
};

class cAsyncProgramChangeMsg : public cAsyncMsg {
 public:
  cAsyncProgramChangeMsg(cRemoteBridge* owner, DSP_UNIT_ID unit, u32 partition,
                         PROGRAM_CHANGE_MODE mode, bool own, bool core, bool third,
                         bool failed = false)
      : cAsyncMsg(ASYNC_PROGRAM_CHANGE, owner),
        unit(unit), partition(partition), mode(mode), own(own), core(core), third(third),
        failed(failed) {}
  const DSP_UNIT_ID unit;
  const u32 partition;
  const PROGRAM_CHANGE_MODE mode;
  const bool own;    // this user interface asked for the change
  const bool core;   // the core made the change itself
  const bool third;  // the notification's third flag
  const bool failed; // the load did not complete: the machine runs no program
};

class cAsyncUnitInputsMsg : public cAsyncMsg {
 public:
  cAsyncUnitInputsMsg(cRemoteBridge* owner, DSP_UNIT_ID unit, const UNIT_INPUT_REQUEST& request)
      : cAsyncMsg(ASYNC_UNIT_INPUT_CHANGE, owner), unit(unit), request(request) {}
  const DSP_UNIT_ID unit;
  const UNIT_INPUT_REQUEST request;
};

class cAsyncUnitOutputsMsg : public cAsyncMsg {
 public:
  cAsyncUnitOutputsMsg(cRemoteBridge* owner, DSP_UNIT_ID unit, const UNIT_OUTPUT_REQUEST& request)
      : cAsyncMsg(ASYNC_UNIT_OUTPUT_CHANGE, owner), unit(unit), request(request) {}
  const DSP_UNIT_ID unit;
  const UNIT_OUTPUT_REQUEST request;
};

// A text of at most ASYNC_TEXT_MAX characters, always terminated; a longer text keeps its
// beginning.
class cAsyncTextMsg : public cAsyncMsg {
 public:
  cAsyncTextMsg(cRemoteBridge* owner, const char* source);
  char text[ASYNC_TEXT_MAX + 1];
};

class cAsyncEventLocateMsg : public cAsyncMsg {
 public:
  cAsyncEventLocateMsg(cRemoteBridge* owner, DSP_UNIT_ID unit, u32 partition, u32 event, bool own)
      : cAsyncMsg(ASYNC_AUTOMATION_EVENT_LOCATE, owner),
        unit(unit), partition(partition), event(event), own(own) {}
  const DSP_UNIT_ID unit;
  const u32 partition;
  const u32 event;
  const bool own;
};

class cAsyncDropInTimesMsg : public cAsyncMsg {
 public:
  cAsyncDropInTimesMsg(cRemoteBridge* owner, TIMECODE_STATUS in, TIMECODE_STATUS out, bool own)
      : cAsyncMsg(ASYNC_AUTOMATION_DROP_IN_TIMES, owner), in(in), out(out), own(own) {}
  const TIMECODE_STATUS in;
  const TIMECODE_STATUS out;
  const bool own;
};
