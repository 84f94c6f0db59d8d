#pragma once
// The walk of a copy's source as xcopy makes it, and the one walk a check before the copy
// takes too (the installer's), so that whatever the copy would fail on the check finds
// first: links followed (a link to a file is that file, a link to a folder that folder), a
// folder met again below itself (a link that loops) refused, a folder that cannot be listed
// refused, and each file's name taken as the copy writes it in the target (first as a
// temporary one character longer).
#include "platform/os/Types.h"

#include <string>

// What the copy does with what the walk meets; each answers false to end the walk (having
// said why itself).
class iShellSourceVisitor {
 public:
  virtual ~iShellSourceVisitor() = default;
  // A folder of the target the copy makes, before anything is copied into it.
  virtual bool Folder(const std::string& target) = 0;
  // A file to copy (or what stands in its place: a link, a special file, a link that leads
  // nowhere; the copy opens it as a file and fails there).
  virtual bool File(const std::string& from, const std::string& to) = 0;
};

enum class SHELL_WALK_FAULT : u32 {
  NONE,           // the walk went through, or a visitor ended it
  READ,           // a source folder cannot be listed or an entry in it looked at (error)
  CYCLE,          // a folder met again below itself (error ELOOP)
  NAME_TOO_LONG,  // a file's name in the target would be too long (error ENAMETOOLONG)
};
struct SHELL_WALK_STOP {
  SHELL_WALK_FAULT fault = SHELL_WALK_FAULT::NONE;
  std::string path;    // the source that stopped the walk
  std::string target;  // where it was to go
  u32 error = 0;       // the system's reason
};

// Walks the files of folder that match pattern into target, and with recurse every
// sub-folder (its files matching pattern too, empty folders made as well). False when the
// walk stopped: *stop says why, or stays NONE when a visitor ended it.
bool ShellWalkSource(const std::string& folder, const std::string& pattern, const std::string& target, bool recurse,
                     iShellSourceVisitor* visitor, SHELL_WALK_STOP* stop);
