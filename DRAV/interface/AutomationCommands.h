/*
 * Defines the records a sender fills to ask the automation executor for session, bank, backup,
 * pass, event and timecode work. Each record derives from cAutomationCommand, which passes
 * TARGET_AUTOMATION, the command number and a unit to cCommand and keeps the mark. Every subclass
 * constructor fixes its own number and mark, so a sender selects both just by choosing the class.
 * Parameters follow as plain fields; a pointer field either carries text to the core or names
 * memory the core writes results into. One-byte flags are stored as 1 or 0 and aligned to four
 * bytes.
 */
#pragma once
// Records of the automation commands (target 8). The first parameter byte is the mark:
// 0 the engine carries the command out at once and completes it with its result; 1 a
// state-changing command that completes with 0 once its preconditions hold and reports the
// result of its work later. The command's own parameters start at the next 32-bit boundary.
#include "DRAV/interface/AutomationRecords.h"
#include "DRAV/interface/cCommand.h"

// The constructor is protected, so only subclasses build these records. The unit defaults to
// DSP_UNIT_NONE; only the four event commands and cSetAutomationPartitionState pass a real unit to
// the header.
class cAutomationCommand : public cCommand {
public:
    // Set once by the subclass constructor to MARK_IMMEDIATE (0) or MARK_STATE_CHANGING (1); no
    // constructor takes it from the caller.
    u8 mark;

protected:
    cAutomationCommand(COMMAND code, u8 mark, DSP_UNIT_ID unit = DSP_UNIT_NONE)
        : cCommand(TARGET_AUTOMATION, code, unit), mark(mark)
    {
    }
};

class cAutomationCreateSessionCommand : public cAutomationCommand {
public:
    // Carries no parameters: the command number and the state-changing mark are the whole request,
    // as for the exit command.
    cAutomationCreateSessionCommand() : cAutomationCommand(CMD_CREATE_SESSION, MARK_STATE_CHANGING) {}
};

class cAutomationOpenSessionCommand : public cAutomationCommand {
public:
    u32 bank;
    u32 session;

    // bank and session pick the stored session, and the state-changing mark means the result is
    // reported after the command completes.
    cAutomationOpenSessionCommand(u32 bank, u32 session)
        : cAutomationCommand(CMD_OPEN_SESSION, MARK_STATE_CHANGING), bank(bank), session(session)
    {
    }
};

class cAutomationSaveSessionCommand : public cAutomationCommand {
public:
    u32 bank;
    u32 session;
    // The record keeps only the pointers to name and notes, not a copy of the text.
    const char* name;
    const char* notes;

    cAutomationSaveSessionCommand(u32 bank, u32 session, const char* name, const char* notes)
        : cAutomationCommand(CMD_SAVE_SESSION, MARK_STATE_CHANGING), bank(bank), session(session),
          name(name), notes(notes)
    {
    }
};

class cAutomationExitSessionCommand : public cAutomationCommand {
public:
    cAutomationExitSessionCommand() : cAutomationCommand(CMD_EXIT_SESSION, MARK_STATE_CHANGING) {}
};

class cGetAutomationBankDataCommand : public cAutomationCommand {
public:
    u32 bank;
    // Points at a SessionBankDataStructure of 1818 bytes: the bank name, its comment and ten
    // session slots, each with valid and loadable bytes and a summary.
    SessionBankDataStructure* bankData; // filled by the core

    cGetAutomationBankDataCommand(u32 bank, SessionBankDataStructure* bankData)
        : cAutomationCommand(CMD_GET_AUTOMATION_BANK_DATA, MARK_IMMEDIATE), bank(bank),
          bankData(bankData)
    {
    }
};

// Renaming and commenting a bank are immediate, while deleting a session and clearing a bank are
// state-changing.
class cNameAutomationBankCommand : public cAutomationCommand {
public:
    u32 bank;
    const char* name;

    cNameAutomationBankCommand(u32 bank, const char* name)
        : cAutomationCommand(CMD_NAME_AUTOMATION_BANK, MARK_IMMEDIATE), bank(bank), name(name)
    {
    }
};

class cCommentAutomationBankCommand : public cAutomationCommand {
public:
    u32 bank;
    const char* comment;

    cCommentAutomationBankCommand(u32 bank, const char* comment)
        : cAutomationCommand(CMD_COMMENT_AUTOMATION_BANK, MARK_IMMEDIATE), bank(bank),
          comment(comment)
    {
    }
};

class cDeleteSessionCommand : public cAutomationCommand {
public:
    u32 bank;
    u32 session;

    cDeleteSessionCommand(u32 bank, u32 session)
        : cAutomationCommand(CMD_DELETE_SESSION, MARK_STATE_CHANGING), bank(bank), session(session)
    {
    }
};

class cClearAutomationBankCommand : public cAutomationCommand {
public:
    u32 bank;

    explicit cClearAutomationBankCommand(u32 bank)
        : cAutomationCommand(CMD_CLEAR_AUTOMATION_BANK, MARK_STATE_CHANGING), bank(bank)
    {
    }
};

// The offset and rate commands are immediate and each take a single value by copy.
class cSetSessionOffsetCommand : public cAutomationCommand {
public:
    TIMECODE_STATUS offset;

    explicit cSetSessionOffsetCommand(TIMECODE_STATUS offset)
        : cAutomationCommand(CMD_SET_SESSION_OFFSET, MARK_IMMEDIATE), offset(offset)
    {
    }
};

class cSetSessionRateCommand : public cAutomationCommand {
public:
    TIMECODE_RATE rate;

    explicit cSetSessionRateCommand(TIMECODE_RATE rate)
        : cAutomationCommand(CMD_SET_SESSION_RATE, MARK_IMMEDIATE), rate(rate)
    {
    }
};

class cSetAutomationMasterStateCommand : public cAutomationCommand {
public:
    AUTOMATION_MASTER_STATE state;

    explicit cSetAutomationMasterStateCommand(AUTOMATION_MASTER_STATE state)
        : cAutomationCommand(CMD_SET_AUTOMATION_MASTER_STATE, MARK_IMMEDIATE), state(state)
    {
    }
};

// Addresses a partition of the unit passed to the header, not through a unit field of its own.
class cSetAutomationPartitionState : public cAutomationCommand {
public:
    u32 partition;
    PARTITION_AUTOMATION_STATE state;

    cSetAutomationPartitionState(DSP_UNIT_ID unit, u32 partition, PARTITION_AUTOMATION_STATE state)
        : cAutomationCommand(CMD_SET_AUTOMATION_PARTITION_STATE, MARK_IMMEDIATE, unit),
          partition(partition), state(state)
    {
    }
};

class cAutomationEstimateBackup : public cAutomationCommand {
public:
    u32 bank;
    u32 session;
    // bytes and disks are out-parameters: the core writes the estimate through them, so both must
    // point at writable u32 storage.
    u32* bytes; // filled by the core
    u32* disks; // filled by the core

    cAutomationEstimateBackup(u32 bank, u32 session, u32* bytes, u32* disks)
        : cAutomationCommand(CMD_ESTIMATE_AUTOMATION_BACKUP, MARK_IMMEDIATE), bank(bank),
          session(session), bytes(bytes), disks(disks)
    {
    }
};

class cAutomationRequestBackup : public cAutomationCommand {
public:
    u32 bank;
    u32 session;

    cAutomationRequestBackup(u32 bank, u32 session)
        : cAutomationCommand(CMD_REQUEST_AUTOMATION_BACKUP, MARK_IMMEDIATE), bank(bank),
          session(session)
    {
    }
};

class cAutomationContinueBackup : public cAutomationCommand {
public:
    // alignas(4) places the flag on the 32-bit boundary where parameters start, rather than right
    // after the mark byte; the constructor turns the bool into 1 or 0.
    alignas(4) u8 proceed; // 1 the next disk, 0 abort

    explicit cAutomationContinueBackup(bool proceed)
        : cAutomationCommand(CMD_CONTINUE_AUTOMATION_BACKUP, MARK_IMMEDIATE),
          proceed(proceed ? 1 : 0)
    {
    }
};

class cAutomationRequestRestore : public cAutomationCommand {
public:
    u32 bank;
    u32 session;

    cAutomationRequestRestore(u32 bank, u32 session)
        : cAutomationCommand(CMD_REQUEST_AUTOMATION_RESTORE, MARK_IMMEDIATE), bank(bank),
          session(session)
    {
    }
};

class cAutomationContinueRestore : public cAutomationCommand {
public:
    // Aligned and stored as 1 or 0, the same as the backup flag.
    alignas(4) u8 proceed; // 1 the next disk, 0 abort

    explicit cAutomationContinueRestore(bool proceed)
        : cAutomationCommand(CMD_CONTINUE_AUTOMATION_RESTORE, MARK_IMMEDIATE),
          proceed(proceed ? 1 : 0)
    {
    }
};

// passUnit names the unit as a parameter, while the header unit stays DSP_UNIT_NONE; the redo and
// snapshot records do the same.
class cAutomationUndoPassCommand : public cAutomationCommand {
public:
    DSP_UNIT_ID passUnit;
    u32 partition;

    cAutomationUndoPassCommand(DSP_UNIT_ID passUnit, u32 partition)
        : cAutomationCommand(CMD_UNDO_AUTOMATION_PASS, MARK_STATE_CHANGING), passUnit(passUnit),
          partition(partition)
    {
    }
};

class cAutomationRedoPassCommand : public cAutomationCommand {
public:
    DSP_UNIT_ID passUnit;
    u32 partition;

    cAutomationRedoPassCommand(DSP_UNIT_ID passUnit, u32 partition)
        : cAutomationCommand(CMD_REDO_AUTOMATION_PASS, MARK_STATE_CHANGING), passUnit(passUnit),
          partition(partition)
    {
    }
};

class cAutomationSetFlywheelCompensation : public cAutomationCommand {
public:
    // Signed, so the compensation can be a negative number of frames.
    s32 frames;

    explicit cAutomationSetFlywheelCompensation(s32 frames)
        : cAutomationCommand(CMD_SET_FLYWHEEL_COMPENSATION, MARK_IMMEDIATE), frames(frames)
    {
    }
};

class cAutomationSnapshotCommand : public cAutomationCommand {
public:
    DSP_UNIT_ID snapshotUnit;
    u32 partition;
    AUTOMATION_SNAPSHOT_TYPE type;

    cAutomationSnapshotCommand(DSP_UNIT_ID snapshotUnit, u32 partition,
                               AUTOMATION_SNAPSHOT_TYPE type)
        : cAutomationCommand(CMD_AUTOMATION_SNAPSHOT, MARK_STATE_CHANGING),
          snapshotUnit(snapshotUnit), partition(partition), type(type)
    {
    }
};

class cAutomationSetWorkingSessionName : public cAutomationCommand {
public:
    const char* name;

    explicit cAutomationSetWorkingSessionName(const char* name)
        : cAutomationCommand(CMD_SET_WORKING_SESSION_NAME, MARK_IMMEDIATE), name(name)
    {
    }
};

class cAutomationSetWorkingSessionNotes : public cAutomationCommand {
public:
    const char* notes;

    explicit cAutomationSetWorkingSessionNotes(const char* notes)
        : cAutomationCommand(CMD_SET_WORKING_SESSION_NOTES, MARK_IMMEDIATE), notes(notes)
    {
    }
};

class cAutomationSetDropInTimesCommand : public cAutomationCommand {
public:
    // Both drop-in times are held by value, unlike the timecode that the correction command passes
    // by pointer.
    TIMECODE_STATUS in;
    TIMECODE_STATUS out;

    cAutomationSetDropInTimesCommand(TIMECODE_STATUS in, TIMECODE_STATUS out)
        : cAutomationCommand(CMD_SET_DROP_IN_TIMES, MARK_IMMEDIATE), in(in), out(out)
    {
    }
};

class cAutomationEnableDropInCommand : public cAutomationCommand {
public:
    // Same four-byte alignment and 1-or-0 storage as the backup and restore flags.
    alignas(4) u8 enable;

    explicit cAutomationEnableDropInCommand(bool enable)
        : cAutomationCommand(CMD_ENABLE_DROP_IN, MARK_IMMEDIATE), enable(enable ? 1 : 0)
    {
    }
};

class cGetAutomationEventDataCommand : public cAutomationCommand {
public:
    u32 partition;
    u32 eventIndex;
    // Receives an AutomationEventDataBlock of 136 bytes: a first index, a count and up to eight
    // 16-byte event records.
    AutomationEventDataBlock* eventData; // filled by the core

    cGetAutomationEventDataCommand(DSP_UNIT_ID unit, u32 partition, u32 eventIndex,
                                   AutomationEventDataBlock* eventData)
        : cAutomationCommand(CMD_GET_AUTOMATION_EVENT_DATA, MARK_IMMEDIATE, unit),
          partition(partition), eventIndex(eventIndex), eventData(eventData)
    {
    }
};

// State-changing, unlike reading events: partition and eventIndex pick the event, and time is its
// new time.
class cChangeAutomationEventTimeCommand : public cAutomationCommand {
public:
    u32 partition;
    u32 eventIndex;
    TIMECODE_STATUS time;

    cChangeAutomationEventTimeCommand(DSP_UNIT_ID unit, u32 partition, u32 eventIndex,
                                      TIMECODE_STATUS time)
        : cAutomationCommand(CMD_CHANGE_AUTOMATION_EVENT_TIME, MARK_STATE_CHANGING, unit),
          partition(partition), eventIndex(eventIndex), time(time)
    {
    }
};

// Deleting an event is also state-changing, so it completes only once its preconditions hold.
class cDeleteAutomationEventCommand : public cAutomationCommand {
public:
    u32 partition;
    u32 eventIndex;

    cDeleteAutomationEventCommand(DSP_UNIT_ID unit, u32 partition, u32 eventIndex)
        : cAutomationCommand(CMD_DELETE_AUTOMATION_EVENT, MARK_STATE_CHANGING, unit),
          partition(partition), eventIndex(eventIndex)
    {
    }
};

class cGetCurrentAutomationEventCommand : public cAutomationCommand {
public:
    u32 partition;
    // The core writes the current index through this pointer.
    u32* eventIndex; // filled by the core

    cGetCurrentAutomationEventCommand(DSP_UNIT_ID unit, u32 partition, u32* eventIndex)
        : cAutomationCommand(CMD_GET_CURRENT_AUTOMATION_EVENT, MARK_IMMEDIATE, unit),
          partition(partition), eventIndex(eventIndex)
    {
    }
};

class cCorrectAutomationTimecodeCommand : public cAutomationCommand {
public:
    // The same pointer serves as input and output, so the caller's value is overwritten.
    TIMECODE_STATUS* time; // corrected in place by the core

    explicit cCorrectAutomationTimecodeCommand(TIMECODE_STATUS* time)
        : cAutomationCommand(CMD_CORRECT_AUTOMATION_TIMECODE, MARK_IMMEDIATE), time(time)
    {
    }
};

class cSetAutomationSafeModeCommand : public cAutomationCommand {
public:
    // Aligned to four bytes and stored as 1 or 0, like the other flags.
    alignas(4) u8 safeMode;

    explicit cSetAutomationSafeModeCommand(bool safeMode)
        : cAutomationCommand(CMD_SET_AUTOMATION_SAFE_MODE, MARK_IMMEDIATE),
          safeMode(safeMode ? 1 : 0)
    {
    }
};
