#pragma once
// What the original platform tells about a drive: its type, its volume label, the release
// of its medium (dismount and allow removal), and whether the system is Windows NT. Tests
// and the root's Settings.ini (key PLATFORM_SETTINGS_KEY) set what the machine would.
#include "platform/os/Types.h"

#include <string>

enum class OsDriveType : u32 { None, Removable, Fixed, Cdrom };

// A is removable; the CD-ROM letter is a CD-ROM unless its medium is absent; another
// letter whose drive folder exists is fixed; anything else is no drive.
OsDriveType OsGetDriveType(char letter);

// The volume label (at most 20 characters); false when the drive has no medium ready.
bool OsGetVolumeLabel(char letter, std::string* label);
void OsSetVolumeLabel(char letter, const std::string& label);

// Dismounts the medium and allows its removal; false unless the medium is ready.
bool OsReleaseMedia(char letter);

// True here (the programs run as they would on Windows NT 4); tests can make it false.
bool OsIsWindowsNT();
void OsSetWindowsNT(bool windowsNT);

// A formatted 1.44 MB floppy: what drive A: holds unless the settings say otherwise.
constexpr u32 OS_FLOPPY_BYTES = 1457664;

// Settings.ini key with the machine's drive facts: CdromDrive (text, a letter, "G" or "G:"),
// SystemDrive (text, a letter; pins the system drive; an empty text makes the
// "%SystemDrive%" expansion fail; without it the system drive is the partition that
// C:\boot.ini boots, platform/os/BootIni.h),
// Label<X> (text, at most 20 characters), Media<X> (text: Ready, Absent, Empty or
// WriteProtected), Capacity<X> (number, the bytes the medium holds, 0 for no limit; A: holds
// OS_FLOPPY_BYTES without it) and WindowsNT (number, 0 for no, 1 for yes). Every program
// applies them once its root is set. A value there but not understood, and a name that is
// none of these, is told once a run (OsReportSettingNotUnderstood) and does what it did:
// a drive text is taken by its first letter (none: the drive stays, and SystemDrive's
// expansion fails), a label is cut, a medium stays as it was, WindowsNT other than 0 is yes;
// a number written as a text is told with its limits and leaves the medium's size and
// WindowsNT as they were.
constexpr const char* PLATFORM_SETTINGS_KEY = "Platform";
void OsApplyPlatformSettings();

// Why the last OsApplyPlatformSettings took the fallback system drive (C:\boot.ini missing,
// unreadable or naming no partition), as one line for the ring log; empty when the
// settings or boot.ini named the drive.
std::string OsSystemDriveNote();
