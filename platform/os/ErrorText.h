#pragma once
// The texts of the platform's last error (platform/os/Handles.h): an errno value, or one of
// the platform's own refusals for which errno has no word.
#include "platform/os/Types.h"

#include <string>

// A file that is no regular file (a FIFO, a device, a socket) where a file is to be read or
// written: refused before it could block an open or feed a read without end. Beyond every
// errno value.
constexpr u32 OS_ERROR_NOT_A_FILE = 0x10000;
// A name that is a symbolic link, or a file with a second name (a hard link), where only a
// file of that name's own may be opened (OsLastLink::Refuse, platform/os/Files.h).
constexpr u32 OS_ERROR_NOT_OWN_FILE = 0x10001;

// "not a regular file" for OS_ERROR_NOT_A_FILE, "a link, not a file of its own" for
// OS_ERROR_NOT_OWN_FILE; the system's text for an errno value.
std::string OsErrorText(u32 error);
