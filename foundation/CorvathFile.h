#pragma once
// File wrappers: open, position, read and write platform file handles, returning ERRVAL
// 51 to 57 and logging each failure with ErrorMessage. Paths are Windows paths mapped
// through the drive map. Close a handle with OsCloseHandle (platform/os/Handles.h).
#include "foundation/CorvathLog.h"
#include "platform/os/Types.h"

// Every open first sets *handle to null; on success stores the handle and returns 0; on
// failure returns 57 and, when report is true, logs the failure. No open shares write
// access; ReadShared lets others read at the same time.
ERRVAL OpenExistingCorvathFileRead(const char* path, void** handle, bool report);
ERRVAL OpenExistingCorvathFileReadShared(const char* path, void** handle, bool report);
// Opens, or creates empty when missing.
ERRVAL OpenExistingCorvathFileReadWrite(const char* path, void** handle, bool report);
// Truncates, or creates when missing.
ERRVAL OpenNewCorvathFileWrite(const char* path, void** handle, bool report);
// Clears the read-only attribute, then truncates or creates.
ERRVAL OpenNewCorvathFileReadWrite(const char* path, void** handle, bool report);
// Clears the read-only attribute, then opens or creates empty.
ERRVAL OpenCorvathFileReadWrite(const char* path, void** handle, bool report);

// 51 no file, 52 the move failed.
ERRVAL SetCorvathFilePointer(void* handle, u32 offset);
// *position = 0 first; 51 no file, 53 the query failed.
ERRVAL GetCorvathFilePointer(void* handle, u32* position);
// 51 no file, 54 read failed, 56 fewer bytes than count (*done has the bytes read).
// Logged only when caller is not null.
ERRVAL ReadCorvathFile(void* handle, void* buffer, u32 count, const char* caller, u32* done);
// 51 no file, 55 write failed, 56 fewer bytes written than asked.
ERRVAL WriteCorvathFile(void* handle, const void* buffer, u32 count, u32* done);
ERRVAL SetPointerAndReadCorvathFile(void* handle, u32 offset, void* buffer, u32 count, u32* done);
ERRVAL SetPointerAndWriteCorvathFile(void* handle, u32 offset, const void* buffer, u32 count,
                                     u32* done);

// A file operation that has just failed in a platform call (a wrapper's 55 or 57, a stored
// file that could not be written): its result as the ERRVAL that carries the system's
// reason (the last error, platform/os/Handles.h; ErrvalOfSystemError, platform/enums/Errval.h)
// when the platform gave one, else as it is; 0 stays 0. Call it before any other platform
// call can fail, so that the reason is this failure's.
ERRVAL WithFileFailureReason(ERRVAL result);
// The same for a failure not logged yet: logs the formatted text with the system's reason
// and returns WithFileFailureReason(withoutReason).
ERRVAL LogFileFailure(ERRVAL withoutReason, const char* format, ...) CORVATH_PRINTF_FORMAT(2, 3);
