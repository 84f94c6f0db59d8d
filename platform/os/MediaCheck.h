#pragma once
// Internal to the platform layer: the removable-media check every file operation makes.
// True when the drive may be used (for a change when forChange); otherwise false with the
// last error set (ENODEV absent, ENOMEDIUM empty or, for the floppy, its folder missing:
// no disk in the drive; EROFS write-protected). Drive 0 (a host path) always passes.
bool OsCheckMedia(char drive, bool forChange);

// The floppy drive, whose folder is the disk in it.
constexpr char OS_FLOPPY_DRIVE = 'A';

// Internal: whether a host path is open through a file handle of this process.
bool OsIsHostFileOpen(const char* hostPath);
