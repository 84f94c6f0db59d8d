#pragma once
// Folders a program makes in its root belong to it: each one that is missing is made
// rwxr-xr-x less the login's umask, never writable by group or others whatever the umask
// (a Debian login with a group of its own has 002). The drive folders hold the programs and
// the algorithm modules the core loads, which it refuses from a folder others may change.
#include <string>
#include <system_error>

// Makes the host folder and the missing ones above it; folders already there keep their
// mode. False with the reason in *error when one cannot be made.
bool OsCreateOwnerFolders(const std::string& hostPath, std::error_code* error);
