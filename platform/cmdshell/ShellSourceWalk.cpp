/*
 * Walks a copy's source depth first, handing each target folder and then each file to a visitor.
 * Sub-folders go through cShellWalk so a folder met again below itself stops the walk, and every
 * stop fills one SHELL_WALK_STOP.
 */
#include "platform/cmdshell/ShellSourceWalk.h"

#include "platform/cmdshell/ShellFileCopy.h"
#include "platform/cmdshell/ShellPaths.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <cerrno>
#include <climits>
#include <vector>

namespace {

// Returns false so a caller can end the walk with one return.
bool Stop(SHELL_WALK_STOP* stop, SHELL_WALK_FAULT fault, const std::string& path, const std::string& target,
          u32 error) {
  *stop = SHELL_WALK_STOP{fault, path, target, error};
  return false;
}

bool Walk(const std::string& source, const std::string& pattern, const std::string& target, bool recurse,
          cShellWalk* walk, iShellSourceVisitor* visitor, SHELL_WALK_STOP* stop) {
  std::vector<OsFolderEntry> files, folders;
  // Sub-folders are listed with "*", so recursion reaches folders whose names do not match the
  // pattern.
  if (!OsListFolderEntries(source, pattern, &files) || (recurse && !OsListFolderEntries(source, "*", &folders))) {
    return Stop(stop, SHELL_WALK_FAULT::READ, source, target, OsGetLastError());
  }
  // The target folder comes before its files, so empty folders are made too.
  if (!visitor->Folder(target)) return false;
  for (const OsFolderEntry& entry : files) {
    if (entry.kind == OsEntryKind::Folder) continue;
    const std::string from = ShellJoin(source, entry.name), to = ShellJoin(target, entry.name);
    // The copy writes the file under its temporary name first: the name fits when that does.
    if (ShellTemporaryPath(entry.name).size() > NAME_MAX) {
      return Stop(stop, SHELL_WALK_FAULT::NAME_TOO_LONG, from, to, ENAMETOOLONG);
    }
    if (!visitor->File(from, to)) return false;
  }
  for (const OsFolderEntry& entry : folders) {
    if (entry.kind != OsEntryKind::Folder) continue;
    const std::string from = ShellJoin(source, entry.name), to = ShellJoin(target, entry.name);
    if (!walk->Enter(entry)) return Stop(stop, SHELL_WALK_FAULT::CYCLE, from, to, ELOOP);
    const bool done = Walk(from, pattern, to, true, walk, visitor, stop);
    // Leave runs even when the sub-walk failed, keeping Enter and Leave paired.
    walk->Leave();
    if (!done) return false;
  }
  return true;
}

}  // namespace

bool ShellWalkSource(const std::string& folder, const std::string& pattern, const std::string& target, bool recurse,
                     iShellSourceVisitor* visitor, SHELL_WALK_STOP* stop) {
  *stop = SHELL_WALK_STOP{};
  OsFolderEntry top;
  if (!OsGetFolderEntry(folder, &top)) return Stop(stop, SHELL_WALK_FAULT::READ, folder, target, OsGetLastError());
  // The top itself is on the stack, so a link leading back to it is caught.
  cShellWalk walk(top);
  return Walk(folder, pattern, target, recurse, &walk, visitor, stop);
}
