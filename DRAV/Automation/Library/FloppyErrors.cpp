/*
 * Maps a failed floppy call's platform error code to a library result. Unrecognised codes are
 * logged and answered with the general filesystem error.
 */
#include "DRAV/Automation/Library/FloppyErrors.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

#include <cerrno>

ERRVAL FloppyError(u32 systemError, bool write) {
  switch (systemError) {
    case ENODEV:
    case ENOMEDIUM:
      return ERRVAL_NO_FLOPPY;
    case EROFS:
      return ERRVAL_FLOPPY_WRITE_PROTECTED;
    case ENOSPC:
      return write ? ERRVAL_NEXT_FLOPPY : ERRVAL_FLOPPY_FULL;
    default:
      ErrorMessage(ERRVAL_FILESYSTEM, "Unknown floppy error %u", systemError);
      return ERRVAL_FILESYSTEM;
  }
}
