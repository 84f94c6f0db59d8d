// The texts a user interface shows for ERRVAL values (declared in platform/enums/Errval.h),
// in table order: a lookup takes the first row whose code matches.
#include "platform/enums/Errval.h"

#include "platform/enums/Enums.h"
#include "platform/os/ErrorText.h"

#include <cstdio>

namespace {

// One row of the text table: a code and the text shown for it. The text is a string literal, so a
// pointer handed out by LookupErrvalText stays valid for the whole run.
struct ErrvalText {
  ERRVAL code;
  const char* text;
};

// Not every listed value has a row here. 0x20000 has two rows, ERRVAL_FENNOC_DIAG_BASE and then
// ERRVAL_FENNOC_DIAG_QUEUE. The lookup stops at the first, so 0x20000 always shows "Fennoc base
// diag error" and the second row is never reached. Values that carry a system error have no rows,
// because the callers below handle them before any lookup.
constexpr ErrvalText kErrvalTexts[] = {
    {ERRVAL_UNDEFINED, "Undefined error"},
    {ERRVAL_OK, "No problem found"},
    {ERRVAL_NO_MEMORY, "Could not get memory"},
    {ERRVAL_FILE_TRUNCATED, "File truncated or broken"},
    {ERRVAL_FILE_FORMAT, "File in incorrect format"},
    {ERRVAL_VERSION, "Version problem"},
    {ERRVAL_NOT_FOUND, "Could not locate item"},
    {ERRVAL_OUT_OF_RANGE, "Out of range"},
    {ERRVAL_HOOK_FAILED, "Init or shutdown hook failed"},
    {ERRVAL_SYNC_OBJECT, "Couldn't create semaphore/mutex/event"},
    {ERRVAL_NO_RESOURCE, "System couldn't provide a resource"},
    {ERRVAL_TRY_AGAIN, "Try again later"},
    {ERRVAL_FILESYSTEM, "Some sort of filesystem error"},
    {ERRVAL_NO_SAVED_STATE, "No saved state for system"},
    {ERRVAL_SYSTEM, "Some sort of system error"},
    {ERRVAL_COMPARE_MODE, "Operation not possible in COMPARE mode"},
    {ERRVAL_NO_DSP_CARDS, "No DSP cards available"},
    {ERRVAL_DSP_DIAGNOSTICS, "DSP card failed diagnostics"},
    {ERRVAL_ABORT, "Abort requested"},
    {ERRVAL_ALGORITHM_WONT_RUN, "Algorithm won't run in this partition"},
    {ERRVAL_DOUBLESPEED_MISMATCH, "Mismatch based on doublespeed"},
    {ERRVAL_LIBRARY_LOAD, "Failed loading libraries"},
    {ERRVAL_LOAD_UNDERWAY, "Load is underway.  No commands accepted"},
    {ERRVAL_DRAV_UNAVAILABLE, "DRAV is not available"},
    {ERRVAL_NOT_CONNECTED, "not connected to DRAV"},
    {ERRVAL_NO_AUDIO, "No audio available"},
    {ERRVAL_TIMED_OUT, "Timed out"},
    {ERRVAL_NO_FLOPPY, "No disk in Floppy Drive"},
    {ERRVAL_FLOPPY_WRITE_PROTECTED, "Floppy Disk is write-protected"},
    {ERRVAL_FLOPPY_CORRUPTED, "Floppy Disk is corrupted"},
    {ERRVAL_FLOPPY_FORMATTING, "Floppy is being formatted"},
    {ERRVAL_FLOPPY_SENDING, "Data being sent to floppy"},
    {ERRVAL_FLOPPY_FLUSH, "Error flushing to floppy"},
    {ERRVAL_FLOPPY_LOADING, "Data being loaded from floppy"},
    {ERRVAL_FLOPPY_LOAD, "Error loading from floppy"},
    {ERRVAL_PARAM_NO_TEMPO, "Parameter doesn't support tempo mode"},
    {ERRVAL_PARAM_WRONG_MODE, "Parameter in wrong mode"},
    {ERRVAL_PARAM_UNKNOWN_COMMAND, "Command is unknown to parameter"},
    {ERRVAL_PARAM_OUT_OF_RANGE, "Value out of parameter's range"},
    {ERRVAL_PARAM_INVALID, "Invalid parameter"},
    {ERRVAL_PARAM_TOO_MANY_ATTACHMENTS, "Too many attachments for parameter"},
    {ERRVAL_PARAM_NO_ATTACHMENT, "Could not find parameter attachment"},
    {ERRVAL_PARAM_BAD_INIT, "Bad init data for parameter"},
    {ERRVAL_CONTROLLER_NOT_FOUND, "Controller could not be found"},
    {ERRVAL_UNKNOWN_COMMAND, "Unknown command"},
    {ERRVAL_UNKNOWN_TARGET, "Unknown command target"},
    {ERRVAL_ALGORITHM_NOT_PRESENT, "Algorithm not present"},
    {ERRVAL_CLOCK_CARD, "Missing or extra clock card"},
    {ERRVAL_AES_CARD, "Problem with AES card"},
    {ERRVAL_AES_CARD_VERSION, "Unsupported AES card version"},
    {ERRVAL_ANALOG_IN_CARD, "Problem with Analog Input card"},
    {ERRVAL_ANALOG_IN_CARD_VERSION, "Unsupported Analog Input card version"},
    {ERRVAL_ANALOG_OUT_CARD, "Problem with Analog Output card"},
    {ERRVAL_ANALOG_OUT_CARD_VERSION, "Unsupported Analog Output card version"},
    {ERRVAL_IO_ROUTING, "I/O routing problem"},
    {ERRVAL_FENNOC_BASE, "Fennoc base error"},
    {ERRVAL_FENNOC_CARD_RANGE, "Card out of range"},
    {ERRVAL_FENNOC_QUEUE_ID, "Fennoc queue ID out of range"},
    {ERRVAL_FENNOC_QUEUE_FULL, "Fennoc queue full"},
    {ERRVAL_FENNOC_COMMAND_TIMEOUT, "Fennoc command timeout"},
    {ERRVAL_FENNOC_INIT, "Fennoc init error"},
    {ERRVAL_FENNOC_Z80_FORMAT, "Fennoc Z80 command format"},
    {ERRVAL_FENNOC_REGISTER, "Fennoc Register error"},
    {ERRVAL_FENNOC_DSP_DOWNLOAD, "Fennoc DSP download error"},
    {ERRVAL_FENNOC_INIT_2, "Fennoc init error"},
    {ERRVAL_FENNOC_INVALID_PARAMETER, "Fenoc driver received invalid parameter"},
    {ERRVAL_FENNOC_Z80_DOWNLOAD, "Fennoc Z80 download error"},
    {ERRVAL_FENNOC_QUEUE_INIT, "Fenoc driver error initializing queues"},
    {ERRVAL_FENNOC_MUTEX_NOT_SIGNALED, "Fenoc mutex not signaled"},
    {ERRVAL_FENNOC_SIGNAL_AND_WAIT, "Fenoc SignalObjectAndWait function failed"},
    {ERRVAL_FENNOC_IO_COMPLETION, "Fenoc I/O Completion routines queued"},
    {ERRVAL_FENNOC_DIAG_BASE, "Fennoc base diag error"},
    {ERRVAL_FENNOC_DIAG_QUEUE, "Fennoc diag queue error"},
    {ERRVAL_FENNOC_DIAG_EVENT, "Fennoc diag event error"},
    {ERRVAL_FENNOC_DIAG_MISMATCH, "Fennoc diag data mismatch"},
};
// Pins the row count, so adding or removing a row stops the build until this number is changed to
// match.
static_assert(sizeof(kErrvalTexts) / sizeof(kErrvalTexts[0]) == 75, "the text table has 75 rows");

}  // namespace

// Linear scan that returns the first matching row. LookupErrvalText(25) gives "Timed out", while
// LookupErrvalText(402) gives null because 402 is listed in Errval.h but has no row here.
const char* LookupErrvalText(ERRVAL code) {
  for (const ErrvalText& row : kErrvalTexts) {
    if (row.code == code) return row.text;
  }
  return nullptr;
}

std::string ErrvalDisplayText(ERRVAL code) {
  // The system check runs first, so a value from 0x40001 to 0x5FFFF gets the operating system's
  // reason even though the table has no row for it. For example, 0x4001C carries error 28 and
  // shows OsErrorText(28). 0x40000 itself carries nothing and falls through.
  if (const u32 error = SystemErrorOfErrval(code)) return OsErrorText(error);
  if (const char* text = LookupErrvalText(code)) return text;
  // The fixed text is 45 characters, which leaves room in 80 bytes for the number and the
  // terminator; snprintf truncates rather than writing past the buffer.
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "There is no definition for this error value: %d", code);
  // For example, code 402 returns "There is no definition for this error value: 402".
  return buffer;
}

// Same order as ErrvalDisplayText; only the last fallback differs.
std::string ErrvalReasonText(ERRVAL code) {
  if (const u32 error = SystemErrorOfErrval(code)) return OsErrorText(error);
  if (const char* text = LookupErrvalText(code)) return text;
  // Returns the log name instead of a numbered sentence. For example, 402 gives
  // "ERRVAL_ALGORITHM_MISMATCH". 0x40000 has no row in either table and gives "ERRVAL_UNKNOWN", so
  // the result is never null.
  return FindErrvalString(code);
}
