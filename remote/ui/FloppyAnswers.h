#pragma once
// What the remote shows for each notice of a floppy format, flush (write) and load: the
// status text and the message box (a box with OK, or a notice without one).
#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"

struct FLOPPY_ANSWER {
  ASYNC_MSG_TYPE signal;
  ERRVAL result;
  const char* status;
  const char* box;
  bool confirm;  // a box with OK; else a notice without callback
};

inline constexpr FLOPPY_ANSWER FLOPPY_ANSWERS[] = {
    {ASYNC_FLOPPY_FORMAT, ERRVAL_OK, "Floppy Format Complete",
     "Floppy Format Complete.\nPress OK to continue", true},
    {ASYNC_FLOPPY_FORMAT, ERRVAL_NO_FLOPPY, "No Floppy in Drive!",
     "ERROR: No Floppy in Drive!\nPress OK to continue", true},
    {ASYNC_FLOPPY_FORMAT, ERRVAL_FLOPPY_WRITE_PROTECTED, "Floppy is Write Protected!",
     "ERROR: Floppy is Write Protected!\nPress OK to continue", true},
    {ASYNC_FLOPPY_FORMAT, ERRVAL_FLOPPY_CORRUPTED, "Bad Floppy Disk!",
     "ERROR: Bad Floppy Disk!\nPress OK to continue", true},
    {ASYNC_FLOPPY_FORMAT, ERRVAL_FLOPPY_FORMATTING, "Formatting Floppy...",
     "Formatting Floppy. Please wait...", false},
    {ASYNC_FLOPPY_FLUSH, ERRVAL_FLOPPY_SENDING, "Writing Floppy...",
     "Writing Floppy. Please wait...", false},
    {ASYNC_FLOPPY_FLUSH, ERRVAL_FLOPPY_FLUSH, "ERROR: Writing Floppy!",
     "ERROR: Writing Floppy!\nPress OK to continue", true},
    {ASYNC_FLOPPY_FLUSH, ERRVAL_OK, "Floppy Write Complete",
     "Floppy Write Complete.\nPress OK to continue", true},
    {ASYNC_FLOPPY_LOAD, ERRVAL_FLOPPY_LOADING, "Loading Floppy...",
     "Loading Floppy. Please wait...", false},
    {ASYNC_FLOPPY_LOAD, ERRVAL_FLOPPY_LOAD, "ERROR: Loading Floppy!",
     "ERROR: Loading Floppy!\nPress OK and try again", true},
    {ASYNC_FLOPPY_LOAD, ERRVAL_OK, "Floppy Load Complete",
     "Floppy Load Complete.\nPress OK to continue", true},
};

// The answer to a notice, null when the remote shows nothing for it.
inline const FLOPPY_ANSWER* FindFloppyAnswer(ASYNC_MSG_TYPE signal, ERRVAL result) {
  for (const FLOPPY_ANSWER& answer : FLOPPY_ANSWERS) {
    if (answer.signal == signal && answer.result == result) return &answer;
  }
  return nullptr;
}
