#pragma once
// The stand-in for the command interpreter: it runs the command forms the boot console and
// the installer write (mkdir, rmdir /S /Q, xcopy /E/Q[/I][/K], attrib +r/-r [/S], copy, del
// [/F/Q], dir [/S], a .bat file line by line, and > / >> redirection) over the drive map,
// never through a shell. Every path is a drive path ("X:\..."): found case-insensitively,
// ".." refused, so no command leaves its drive. A link inside a folder a command walks or
// changes is never followed out of it (rmdir, del and attrib act on the link itself or leave
// it); only xcopy's source walk follows links, as the real xcopy does. Nothing is written
// through a link at the name written (a redirection's target, a copy's target or temporary:
// the link is replaced), nor into a linked folder of xcopy's target; a walk that writes or
// removes (rmdir /S, attrib /S, xcopy's target) leaves a volume mounted inside and says so.
// Read-only files as the real commands treat them: rmdir /S removes them with the tree and
// del /F deletes them; del without /F, copy and xcopy never delete or overwrite one. copy
// and xcopy replace a writable target through a temporary file beside it, put in place in
// one step only when complete; a copy keeps its source's permission to run, and its
// read-only attribute with copy and xcopy /K (xcopy's copies are otherwise writable). A copy
// that cannot read its source, or write its target, names the path and the reason.
#include "platform/os/Types.h"

#include <functional>
#include <string>

enum class SHELL_STATUS : u32 {
  OK,           // the command did what it says
  FAILED,       // reported on the error output; a batch file goes on (also an xcopy whose
                // source folder is missing or holds nothing to copy, as a copy of a missing file)
  COPY_FAILED,  // copy or xcopy could not copy an existing file; a batch file ends here
  NOT_RUN,      // its output file or its batch file cannot be opened, so nothing of it ran;
                // reported on the error output; a batch file goes on (the line failed)
};

struct SHELL_OUTPUT {
  std::function<void(const std::string&)> out;  // standard output: > and >> redirect it
  std::function<void(const std::string&)> err;  // error messages: never redirected
};

// Runs one command line (a redirection target is created before the command runs).
SHELL_STATUS RunShellCommand(const std::string& line, const SHELL_OUTPUT& output);

// Test hook: called with the target's path when a copy's new content is complete beside the
// target, just before it replaces it. A test that ends the process there shows what a kill
// at that moment leaves. Null: no hook.
using SHELL_REPLACE_HOOK = void (*)(const std::string& target);
void SetShellReplaceHook(SHELL_REPLACE_HOOK hook);
