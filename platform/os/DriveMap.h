#pragma once
// The drive map: the system keeps Windows paths ("C:\Orvex\x", "%SystemDrive%\...",
// "A:\Back.arx"); at the last step each drive letter maps to a folder under the
// process-wide root (<root>/C, <root>/A, ...) and '\' becomes '/'. Existing names are
// found case-insensitively, as on the original file system.
#include "platform/os/Types.h"

#include <string>

// The root under which every drive folder lives. Set by the host (and tests) before
// anything touches a file; the default is the current directory. Kept as an absolute path
// (a relative one is taken from the current directory when set), so that the root's own
// files are host paths.
void OsSetPlatformRoot(const std::string& root);
std::string OsGetPlatformRoot();

// The drive letter "%SystemDrive%" names (default 'D').
void OsSetSystemDrive(char letter);
char OsGetSystemDrive();

// Expands every "%SystemDrive%" in text (the name case-insensitive, as the environment
// treats it) to the system drive, e.g. "D:". False, with *expanded untouched, when the
// environment cannot be read, which here only a test makes happen
// (OsSetSystemDriveExpansionFails): the system drive is always known on this platform.
bool OsExpandSystemDrive(const std::string& text, std::string* expanded);
void OsSetSystemDriveExpansionFails(bool fails);

// The CD-ROM drive letter (default 'G'); the floppy is always 'A'.
void OsSetCdromDrive(char letter);
char OsGetCdromDrive();

// The host folder of a drive letter (either case): <root>/<LETTER>.
std::string OsDriveFolder(char letter);

// Maps a Windows path to a host path. Accepted forms: "X:\..." (or "X:/..."), "X:" alone
// and "%SystemDrive%\..." (case-insensitive). A path that already starts with '/' is a
// host path and is returned unchanged. Each existing component is matched
// case-insensitively; missing components keep the given spelling. Components "." are
// dropped; ".." is refused. Returns false (and sets the last error to EINVAL) for a
// refused or malformed path. *drive receives the drive letter (upper case) or 0 for a
// host path.
bool OsMapPath(const std::string& windowsPath, std::string* hostPath, char* drive = nullptr);

// Joins a name that comes from data (a file, the serial link, MIDI, a floppy) to a
// Windows folder path: the name may hold sub-folders separated by '\' or '/', but no
// "..", no absolute part (leading '\' or '/'), no drive (':') and no control characters.
// Returns false (EINVAL) when the name would leave the folder; otherwise *joined is
// folder + '\' + name, still a Windows path.
bool OsJoinDataName(const std::string& folder, const std::string& name, std::string* joined);
