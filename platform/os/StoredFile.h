#pragma once
// Stored files replaced whole: the new content goes to "<path>.new" in the same folder, is
// flushed, and is moved over the old file in one step, so a process that dies at any moment
// leaves the old file or the new one, never an empty or half-written one. Damaged files are
// moved aside under a name that no earlier damaged copy holds.
#include "platform/os/Types.h"

#include <string>

// A path that is a symbolic link names the file the link points at: that file is replaced
// (its temporary and any damaged copy sit beside it) and the link stays.

// Writes the whole file. False with the last error set (platform/os/Handles.h) when the
// temporary cannot be written or the old file cannot be replaced (a read-only target: EACCES);
// the old file is then left as it was and the temporary removed.
bool OsWriteStoredFile(const std::string& path, const void* data, u32 size);
bool OsWriteStoredFile(const std::string& path, const std::string& content);

// The same for a writer that produces the file in pieces through a handle: the handle
// (closed by the commit or the abandon, never with OsCloseHandle) writes the temporary.
// Null with the last error set when the temporary cannot be made.
void* OsBeginStoredFile(const std::string& path);
// Flushes and closes the temporary and moves it over the file; false (last error set,
// the old file left as it was, the temporary removed) when that fails.
bool OsCommitStoredFile(void* file, const std::string& path);
// Closes and removes the temporary; the old file stays.
void OsAbandonStoredFile(void* file, const std::string& path);

// Copies a file as a stored file: the target ends as its old content or the whole copy.
// A read-only target is refused (EACCES).
bool OsCopyStoredFile(const std::string& from, const std::string& to);

// True for the name (or path) of a temporary left by a writer that died mid-write: folder
// listings leave such names out, and the next write of the file replaces it.
bool OsIsStoredFileTemporary(const std::string& name);

// Removes the temporary a writer that died mid-write left beside the file, if any: for the
// owner of the file when it loads it, so that a file never written again does not keep it
// for good. Never while the file may be being written.
void OsRemoveStoredFileTemporary(const std::string& path);

// Moves a damaged file (or a folder) aside as "<path>.damaged", or "<path>.damaged.2", ".3",
// ... when that name is taken, so every damaged copy is kept. *copy receives the name used.
// False with the last error set when it cannot be moved (it is then left where it was).
bool OsKeepDamagedCopy(const std::string& path, std::string* copy);

// The same for a damaged file that stays in use until a whole new one replaces it: the copy
// is a second name of the file (a hard link), so no moment passes without the file and no
// byte is copied. False with the last error set when no copy could be made.
bool OsKeepDamagedCopyInPlace(const std::string& path, std::string* copy);

// Test hook: called with the target path while a stored file is half written (the temporary
// holds the first half of the new content; a streamed file: the whole content, just before
// it replaces the old file). A test that ends the process there shows what a crash mid-write
// leaves. Null: no hook.
using OsStoredFileWriteHook = void (*)(const std::string& path);
void OsSetStoredFileWriteHook(OsStoredFileWriteHook hook);
