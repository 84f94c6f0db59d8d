#pragma once
// Where a path leads on disk, so that two names can be told to be one file whatever their
// spelling: after the drive map ("." parts and doubled or trailing separators dropped, names
// found case-insensitively) and every symbolic link on the way, also a last one that points
// at a file not yet there (an open that creates would make that file).
#include "platform/os/Types.h"

#include <string>

struct OS_FILE_PLACE {
  std::string folder;   // the folder's own host path, links resolved
  std::string name;     // the file's name in that folder
  bool exists = false;  // something is there under that name; device and inode say what
  u64 device = 0;
  u64 inode = 0;
};

// False with the last error set when the drive map refuses the path (EINVAL), its folder is
// not there (ENOENT, ENOTDIR) or its links loop (ELOOP).
bool OsFindFilePlace(const std::string& path, OS_FILE_PLACE* place);

// True when both places are one file: the same device and inode (a hard link too), or the
// same folder and the same name ignoring case, as the drive map finds names.
bool OsIsSameFile(const OS_FILE_PLACE& a, const OS_FILE_PLACE& b);

// True when path leads to the stored file (platform/os/StoredFile.h) or to a name beside it
// that begins with the file's name and a dot (its temporary "<file>.new", its damaged copies
// "<file>.damaged..."), by any spelling, link or hard link. The stored file's own path may
// be a link: its writer keeps those names beside the file the link points at.
bool OsLeadsToStoredFile(const std::string& path, const std::string& stored);
