#pragma once
// Every ERRVAL value in use, by name, and the texts a user interface shows for them.
#include "platform/os/Types.h"

#include <string>

// X(name, value): one row per value. The names are what the log prints
// (FindErrvalString in platform/enums/Enums.h); two names share 0x20000.
#define ORVEX_ERRVAL_LIST(X)                     \
  X(ERRVAL_UNDEFINED, -1)                        \
  X(ERRVAL_OK, 0)                                \
  X(ERRVAL_NO_MEMORY, 1)                         \
  X(ERRVAL_FILE_TRUNCATED, 2)                    \
  X(ERRVAL_FILE_FORMAT, 3)                       \
  X(ERRVAL_VERSION, 4)                           \
  X(ERRVAL_NOT_FOUND, 5)                         \
  X(ERRVAL_OUT_OF_RANGE, 6)                      \
  X(ERRVAL_HOOK_FAILED, 7)                       \
  X(ERRVAL_SYNC_OBJECT, 8)                       \
  X(ERRVAL_NO_RESOURCE, 9)                       \
  X(ERRVAL_TRY_AGAIN, 10)                        \
  X(ERRVAL_FILESYSTEM, 11)                       \
  X(ERRVAL_NO_SAVED_STATE, 12)                   \
  X(ERRVAL_SYSTEM, 13)                           \
  X(ERRVAL_COMPARE_MODE, 14)                     \
  X(ERRVAL_NO_DSP_CARDS, 15)                     \
  X(ERRVAL_DSP_DIAGNOSTICS, 16)                  \
  X(ERRVAL_ABORT, 17)                            \
  X(ERRVAL_ALGORITHM_WONT_RUN, 18)               \
  X(ERRVAL_DOUBLESPEED_MISMATCH, 19)             \
  X(ERRVAL_LIBRARY_LOAD, 20)                     \
  X(ERRVAL_LOAD_UNDERWAY, 21)                    \
  X(ERRVAL_DRAV_UNAVAILABLE, 22)                 \
  X(ERRVAL_NOT_CONNECTED, 23)                    \
  X(ERRVAL_NO_AUDIO, 24)                         \
  X(ERRVAL_TIMED_OUT, 25)                        \
  X(ERRVAL_NO_FLOPPY, 26)                        \
  X(ERRVAL_FLOPPY_WRITE_PROTECTED, 27)           \
  X(ERRVAL_FLOPPY_CORRUPTED, 28)                 \
  X(ERRVAL_FLOPPY_FORMATTING, 29)                \
  X(ERRVAL_FLOPPY_SENDING, 30)                   \
  X(ERRVAL_FLOPPY_FLUSH, 31)                     \
  X(ERRVAL_FLOPPY_LOADING, 32)                   \
  X(ERRVAL_FLOPPY_LOAD, 33)                      \
  X(ERRVAL_MIDI_DEVICE, 34)                      \
  X(ERRVAL_SESSION_NOT_LOADABLE, 40)             \
  X(ERRVAL_AUTOMATION_ACTIVE, 41)                \
  X(ERRVAL_AUTOMATION_WRITING, 42)               \
  X(ERRVAL_BACKUP_STARTED, 43)                   \
  X(ERRVAL_RESTORE_STARTED, 44)                  \
  X(ERRVAL_RESTORE_ABORTED, 45)                  \
  X(ERRVAL_NEXT_FLOPPY, 46)                      \
  X(ERRVAL_WRONG_FLOPPY, 47)                     \
  X(ERRVAL_FLOPPY_FULL, 48)                      \
  X(ERRVAL_AUTOMATION_REFERENCED, 49)            \
  X(ERRVAL_NO_FILE, 51)                          \
  X(ERRVAL_FILE_SEEK, 52)                        \
  X(ERRVAL_FILE_TELL, 53)                        \
  X(ERRVAL_FILE_READ, 54)                        \
  X(ERRVAL_FILE_WRITE, 55)                       \
  X(ERRVAL_FILE_SHORT, 56)                       \
  X(ERRVAL_FILE_OPEN, 57)                        \
  X(ERRVAL_PARAM_NO_TEMPO, 100)                  \
  X(ERRVAL_PARAM_WRONG_MODE, 101)                \
  X(ERRVAL_PARAM_UNKNOWN_COMMAND, 102)           \
  X(ERRVAL_PARAM_OUT_OF_RANGE, 103)              \
  X(ERRVAL_PARAM_INVALID, 104)                   \
  X(ERRVAL_PARAM_TOO_MANY_ATTACHMENTS, 105)      \
  X(ERRVAL_PARAM_NO_ATTACHMENT, 106)             \
  X(ERRVAL_PARAM_BAD_INIT, 107)                  \
  X(ERRVAL_CONTROLLER_NOT_FOUND, 300)            \
  X(ERRVAL_UNKNOWN_COMMAND, 400)                 \
  X(ERRVAL_UNKNOWN_TARGET, 401)                  \
  X(ERRVAL_ALGORITHM_MISMATCH, 402)              \
  X(ERRVAL_NO_PARTITION, 403)                    \
  X(ERRVAL_NO_PARAMETER, 404)                    \
  X(ERRVAL_COMMAND_QUEUE_FULL, 405)              \
  X(ERRVAL_FLOPPY_QUEUE_FULL, 407)               \
  X(ERRVAL_MIDI_QUEUE_FULL, 408)                 \
  X(ERRVAL_PARTITION_QUEUE_FULL, 409)            \
  X(ERRVAL_BACKGROUND_QUEUE_FULL, 410)           \
  X(ERRVAL_UNIT_QUEUE_FULL, 411)                 \
  X(ERRVAL_LIST_GROWING, 412)                    \
  X(ERRVAL_LIST_FULL, 413)                       \
  X(ERRVAL_ALGORITHM_NOT_PRESENT, 500)           \
  X(ERRVAL_ALREADY_PARTITIONED, 501)             \
  X(ERRVAL_CLOCK_CARD, 600)                      \
  X(ERRVAL_AES_CARD, 601)                        \
  X(ERRVAL_AES_CARD_VERSION, 602)                \
  X(ERRVAL_ANALOG_IN_CARD, 603)                  \
  X(ERRVAL_ANALOG_IN_CARD_VERSION, 604)          \
  X(ERRVAL_ANALOG_OUT_CARD, 605)                 \
  X(ERRVAL_ANALOG_OUT_CARD_VERSION, 606)         \
  X(ERRVAL_IO_ROUTING, 607)                      \
  X(ERRVAL_WORD_CLOCK_LOSSES, 608)               \
  X(ERRVAL_NO_SESSION, 701)                      \
  X(ERRVAL_AUTOMATION_DRIVEN, 702)               \
  X(ERRVAL_TIMECODE_RUNNING, 703)                \
  X(ERRVAL_INVALID_SESSION, 705)                 \
  X(ERRVAL_DROP_IN_TIMES, 706)                   \
  X(ERRVAL_EVENT_NOT_EDITABLE, 707)              \
  X(ERRVAL_PAST_AUTOMATION_DAY, 709)             \
  X(ERRVAL_MERGE_EMPTY, 710)                     \
  X(ERRVAL_MERGE_ORDER, 711)                     \
  X(ERRVAL_UNIT_UNCONFIGURED, 712)               \
  X(ERRVAL_IMAGE_TOO_BIG, 800)                   \
  X(ERRVAL_IMAGE_READ_SHORT, 801)                \
  X(ERRVAL_IMAGE_WRITE_SHORT, 802)               \
  X(ERRVAL_FENNOC_BASE, 0x10000)                 \
  X(ERRVAL_FENNOC_CARD_RANGE, 0x10001)           \
  X(ERRVAL_FENNOC_QUEUE_ID, 0x10002)             \
  X(ERRVAL_FENNOC_QUEUE_FULL, 0x10003)           \
  X(ERRVAL_FENNOC_COMMAND_TIMEOUT, 0x10004)      \
  X(ERRVAL_FENNOC_INIT, 0x10005)                 \
  X(ERRVAL_FENNOC_Z80_FORMAT, 0x10006)           \
  X(ERRVAL_FENNOC_REGISTER, 0x10007)             \
  X(ERRVAL_FENNOC_DSP_DOWNLOAD, 0x10008)         \
  X(ERRVAL_FENNOC_INIT_2, 0x10009)               \
  X(ERRVAL_FENNOC_INVALID_PARAMETER, 0x1000A)    \
  X(ERRVAL_FENNOC_Z80_DOWNLOAD, 0x1000B)         \
  X(ERRVAL_FENNOC_QUEUE_INIT, 0x1000C)           \
  X(ERRVAL_FENNOC_MUTEX_NOT_SIGNALED, 0x1000D)   \
  X(ERRVAL_FENNOC_SIGNAL_AND_WAIT, 0x1000E)      \
  X(ERRVAL_FENNOC_IO_COMPLETION, 0x1000F)        \
  X(ERRVAL_FENNOC_Z80_OPCODE, 0x10017)           \
  X(ERRVAL_FENNOC_DIAG_BASE, 0x20000)            \
  X(ERRVAL_FENNOC_DIAG_QUEUE, 0x20000)           \
  X(ERRVAL_FENNOC_DIAG_EVENT, 0x20001)           \
  X(ERRVAL_FENNOC_DIAG_MISMATCH, 0x20002)

#define ORVEX_ERRVAL_CONSTANT(name, value) constexpr ERRVAL name = (value);
ORVEX_ERRVAL_LIST(ORVEX_ERRVAL_CONSTANT)
#undef ORVEX_ERRVAL_CONSTANT

// A failure whose cause the operating system named: ERRVAL_SYSTEM_ERROR_BASE plus the
// platform's error number (OsGetLastError, platform/os/Handles.h: an errno value, or one of
// the platform's own refusals up to 0x1FFFF). It reaches a user interface like any other
// ERRVAL, and its text is the system's own reason ("No space left on device"). Its log
// name is "ERRVAL_SYSTEM_ERROR".
constexpr ERRVAL ERRVAL_SYSTEM_ERROR_BASE = 0x40000;
constexpr u32 ERRVAL_SYSTEM_ERROR_SPAN = 0x20000;
// The ERRVAL of a platform error; ERRVAL_FILESYSTEM for 0 (no reason) or one out of span.
constexpr ERRVAL ErrvalOfSystemError(u32 error) {
  return error == 0 || error >= ERRVAL_SYSTEM_ERROR_SPAN ? ERRVAL_FILESYSTEM
                                                          : ERRVAL_SYSTEM_ERROR_BASE + static_cast<ERRVAL>(error);
}
// The platform error an ERRVAL carries; 0 for every other value.
constexpr u32 SystemErrorOfErrval(ERRVAL code) {
  return code > ERRVAL_SYSTEM_ERROR_BASE && code < ERRVAL_SYSTEM_ERROR_BASE + static_cast<ERRVAL>(ERRVAL_SYSTEM_ERROR_SPAN)
             ? static_cast<u32>(code - ERRVAL_SYSTEM_ERROR_BASE)
             : 0;
}

// The texts live in the Enums library (platform/enums/ErrvalTexts.cpp), so the stand-alone
// programs, which link no deliverable library, show them too.

// The text a user interface shows for a value, or null when the text table has no row
// for it (41, 51 to 57, 402 and others are in use but have no text).
const char* LookupErrvalText(ERRVAL code);

// The text to show: the system's reason for a value that carries one, the table's text, or
// "There is no definition for this error value: %d" with the code when the table has no row.
std::string ErrvalDisplayText(ERRVAL code);

// The reason a failure notice gives: the system's reason for a value that carries one, the
// table's text, else the value's name.
std::string ErrvalReasonText(ERRVAL code);
