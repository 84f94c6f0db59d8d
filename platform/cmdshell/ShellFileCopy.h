#pragma once
// The copy of one file by copy and xcopy. Internal to platform/cmdshell.
#include "platform/cmdshell/CommandShell.h"

// Which side of a copy failed; the last error tells why.
enum class COPY_FAULT : u32 {
  NONE,
  SOURCE,
  TARGET,
  TEMPORARY,  // something at the temporary's name (ShellTemporaryPath) keeps it from being made
};

// The temporary a copy writes first beside its target: "<target>~".
std::string ShellTemporaryPath(const std::string& target);

// Whether a copy carries its source's read-only attribute: copy does, as the original's
// copy does; xcopy only with /K.
enum class COPY_READ_ONLY : u32 { CARRIED, DROPPED };

// Copies the file from (a link: the file it leads to) to the path given, through a temporary
// file beside the target ("<name>~") that is put in place in one step, a rename over the
// old file: at every moment the old file or the whole new one is there, never none and never
// a part. An existing target keeps the spelling of its name; a read-only one is never
// overwritten (EACCES). The new content of a file that is replaced reaches the disk before
// the rename, so that a power loss does not leave it empty either. The copy keeps the
// source's permission to run (a copied program still runs), is writable by no one but its
// owner whatever the umask (OsSetCopyPermissions) and, when readOnly says so, keeps the
// source's read-only attribute; else its owner may write it.
COPY_FAULT ShellReplaceFile(const std::string& from, const std::string& given, COPY_READ_ONLY readOnly);
