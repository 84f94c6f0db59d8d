#pragma once
// The partition the machine boots. C:\boot.ini's [boot loader] section names it in its
// default= entry, in the form multi(0)disk(0)rdisk(0)partition(N)\WINNT; the machine's one
// disk has fixed partitions: 1 is C:, 2 D:, 3 E:. An install points the entry at the
// partition it filled, so the next start of any program runs the new system.
#include <string>

constexpr const char* OS_BOOT_INI = "C:\\boot.ini";
// The drive a machine boots when boot.ini does not name one of the disk's partitions.
constexpr char OS_FALLBACK_SYSTEM_DRIVE = 'D';

// The drive letter that a boot.ini text's default entry names; false, with *why saying
// what is wrong with the text, when it has no such entry or the entry names no partition of
// the disk.
bool OsBootIniSystemDrive(const std::string& text, char* drive, std::string* why);

// The drive letter of the booted partition, read from C:\boot.ini: OS_FALLBACK_SYSTEM_DRIVE
// when the file is missing or unreadable or names no partition, with *why saying so (a
// line for the log); *why is empty when boot.ini named the drive.
char OsBootedSystemDrive(std::string* why);
