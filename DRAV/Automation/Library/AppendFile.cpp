/*
 * Copies count bytes between two open files through a 1024-byte stack buffer, one read and one
 * write per piece, so a count of 2500 goes as 1024, 1024 and 452.
 */
#include "DRAV/Automation/Library/AppendFile.h"

#include "foundation/CorvathFile.h"
#include "platform/enums/Errval.h"

ERRVAL AppendFile(void* destination, void* source, u32 count) {
  u8 piece[APPEND_FILE_PIECE];
  while (count > 0) {
    const u32 size = count < APPEND_FILE_PIECE ? count : APPEND_FILE_PIECE;
    u32 done = 0;
    const ERRVAL read = ReadCorvathFile(source, piece, size, "mAppendFile", &done);
    if (read != 0) return read;
    if (WriteCorvathFile(destination, piece, size, &done) != 0) return WithFileFailureReason(ERRVAL_FILESYSTEM);
    count -= size;
  }
  return 0;
}
