#pragma once
// Files with the original platform's behaviour. Paths are Windows paths mapped through
// the drive map (platform/os/DriveMap.h); a path starting with '/' is a host path.
//  - the read-only attribute is enforced for every user, root included;
//  - sharing: an open names what others may do at the same time; a file open for
//    writing cannot be opened for writing again (in this process);
//  - rename refuses an existing target; copy does not overwrite unless asked;
//  - flushing means fsync of the file and of its folder.
// Failures return false / null and set the last error (platform/os/Handles.h).
#include "platform/os/Handles.h"
#include "platform/os/Types.h"

#include <string>
#include <vector>

enum class OsFileAccess : u32 { Read = 1, Write = 2, ReadWrite = 3 };
enum class OsFileShare : u32 { None = 0, Read = 1, Write = 2, ReadWrite = 3 };
enum class OsFileDisposition : u32 {
  OpenExisting,  // fail when missing
  OpenAlways,    // open, or create empty when missing
  CreateAlways,  // truncate, or create when missing
  CreateNew,     // fail when it exists
};

// What an open does with a symbolic link at the path's last part (links in the folders
// above it are followed: that is the folder named).
enum class OsLastLink : u32 {
  Follow,   // the file the link leads to is opened (a stored file, a file read)
  Replace,  // the link itself is removed and a new file made in its place: a file written
            // whole (a command's output, a batch file, a copy's temporary) never goes through
            // a link to a file that someone else owns; what the link led to stays as it was
  Refuse,   // OS_ERROR_NOT_OWN_FILE, also for a file with a second name (a hard link): a
            // log that must be only its own folder's file
};

// Who may write a file that an open makes; a file that is there keeps its permissions.
enum class OsNewFile : u32 {
  Shared,     // as the login's umask lets: 0666 less the umask
  OwnerOnly,  // its owner alone, whatever the umask (0644 less it), from the moment it is
              // made: a copy, which may be a program or a module that others must not change
};

// Opens a file; the handle is closed with OsCloseHandle. Null on failure: missing file
// (ENOENT), a folder (EISDIR), no regular file (OS_ERROR_NOT_A_FILE: a FIFO or a device is
// refused without being waited for), read-only file opened for writing (EACCES), sharing
// conflict (EBUSY), drive absent or empty (ENODEV / ENOMEDIUM), write-protected medium (EROFS),
// a link refused (OS_ERROR_NOT_OWN_FILE).
void* OsOpenFile(const std::string& path, OsFileAccess access, OsFileShare share,
                 OsFileDisposition disposition, OsLastLink lastLink = OsLastLink::Follow,
                 OsNewFile newFile = OsNewFile::Shared);

// Transfers at the current position; *done (when given) receives the bytes moved. A
// short read at the end of the file is not a failure. A file of the floppy whose disk was
// taken out fails (below).
bool OsReadFile(void* file, void* buffer, u32 count, u32* done);
bool OsWriteFile(void* file, const void* buffer, u32 count, u32* done);

// Reads a whole file of at most limit bytes (a limit that fits the file's kind: no reader
// takes more of a file than such a file holds). False with the last error set: missing
// (ENOENT), a folder (EISDIR), not a regular file (OS_ERROR_NOT_A_FILE,
// platform/os/ErrorText.h), longer than limit (EFBIG), or a failed read.
bool OsReadWholeFile(const std::string& path, u32 limit, std::string* content);

// Position from the start of the file.
bool OsSetFilePointer(void* file, u32 offset);
bool OsGetFilePointer(void* file, u32* offset);
bool OsGetFileSize(void* file, u32* size);

// fsync of the file and of the folder that holds it (a file of the floppy whose disk was
// taken out fails, below).
bool OsFlushFile(void* file);

// The read-only attribute. OsSetFileAttributesNormal clears it.
bool OsSetFileReadOnly(const std::string& path, bool readOnly);
bool OsSetFileAttributesNormal(const std::string& path);
bool OsIsFileReadOnly(const std::string& path);

bool OsFileExists(const std::string& path);    // a regular file
bool OsFolderExists(const std::string& path);  // a folder
bool OsGetFileSizeByPath(const std::string& path, u32* size);

// Deletion refuses a read-only file (EACCES) and a file that is open.
bool OsDeleteFile(const std::string& path);
// Deletion whatever the read-only attribute (the original's forced delete); an open file is
// still refused (EBUSY).
bool OsForceDeleteFile(const std::string& path);
// Refuses an existing target (EEXIST).
bool OsRenameFile(const std::string& from, const std::string& to);
// Moves a file over an existing one in one step (a missing target is fine), so that a
// reader finds either the old or the new file, never none and never half of one. Refuses
// a read-only or open target (EACCES / EBUSY), as deletion would.
bool OsReplaceFile(const std::string& from, const std::string& to);
// Refuses an existing target unless overwrite is true (a read-only target is refused).
// The copy carries the source's read-only attribute and has a copy's permissions
// (OsSetCopyPermissions).
bool OsCopyFile(const std::string& from, const std::string& to, bool overwrite);
// Gives `to` the permissions of a copy of `from`: writable by no one but its owner,
// whatever the login's umask (a copied program or module is changed by no one else), and
// the execute bits of from for whoever may read to, as a copy of a program is a program (so
// a copy made under a narrow umask is run by no one who may not read it). Read-only or not
// stays as it is. Copies make their file with OsNewFile::OwnerOnly, so that no one else can
// open it for writing before this.
bool OsSetCopyPermissions(const std::string& from, const std::string& to);
// Whether a copy of the file (OsCopyFile, the command shell's copy and xcopy) is a program
// that its owner, the login that made it, may run: the copy keeps the file's execute bits
// as they stand (OsSetCopyPermissions), so this is the file's own execute permission for
// its owner, whoever owns it. False with the last error set when the file cannot be looked
// at (a folder: EISDIR, no regular file: OS_ERROR_NOT_A_FILE).
bool OsCopyCanBeRun(const std::string& path, bool* canBeRun);

// Makes a folder writable by its owner alone, whatever the login's umask (0755 less it):
// the system's folders hold its programs and modules, and the core loads no module from a
// folder that others may change. True also when it exists (as it is).
bool OsCreateFolder(const std::string& path);
bool OsRemoveFolder(const std::string& path);  // an empty folder only

// Names (not paths) of the entries of a folder that match a pattern with '*' and '?'
// (case-insensitive, "*" = all), sorted by name. Folders are included when withFolders.
bool OsListFolder(const std::string& path, const std::string& pattern, bool withFolders,
                  std::vector<std::string>* names);

// What an entry of a folder is, as the folder holds it: a symbolic link is told apart from
// what it leads to, so that a walk through a tree can keep inside it.
enum class OsEntryKind : u32 {
  File,     // a regular file
  Folder,   // a folder
  Other,    // a FIFO, a device, a socket
  Missing,  // a link that leads nowhere, or where it cannot be followed
};
struct OsFolderEntry {
  std::string name;
  bool link = false;  // a symbolic link: kind (and the identity) tell what it leads to
  OsEntryKind kind = OsEntryKind::Missing;
  u64 device = 0, node = 0;  // which file or folder it is on disk: one met twice has the same
};

// Every entry of a folder whose name matches pattern (as OsListFolder), links and special
// files included, sorted by name as OsListFolder sorts. No entry is left out unseen: false
// with the last error set when the folder cannot be read or an entry cannot be looked at.
bool OsListFolderEntries(const std::string& path, const std::string& pattern, std::vector<OsFolderEntry>* entries);
// One path told as OsListFolderEntries tells an entry (its name: the path's last part).
// False with the last error set when there is nothing at the path (ENOENT).
bool OsGetFolderEntry(const std::string& path, OsFolderEntry* entry);
// Removes a symbolic link itself, never what it leads to (EINVAL when path is no link).
bool OsRemoveLink(const std::string& path);

// fsync of every regular file in a folder (recursively) and of the folders: the
// original's flush of a whole volume. The path is a drive ("F:") or a folder.
bool OsFlushFolder(const std::string& path);

// Removable media: the floppy (A:) and the CD-ROM are folders too; tests switch them.
// The floppy's folder is the disk in the drive: with the folder missing the drive is empty,
// and every call on a path of A: (an open, a listing, a folder made, an entry looked at, a
// delete, a rename, ...) fails with ENOMEDIUM, never with a missing file (ENOENT).
// A file open on the floppy stays on its disk: once the disk is taken out (the drive
// reported empty or absent, or the file's path no longer leading to that file because the
// file or the drive's folder was removed or another file put in its place), the file's
// next read, write or flush fails with the drive not ready (ENOMEDIUM, ENODEV without a
// drive); a disk write-protected meanwhile refuses its writes (EROFS). Closing never fails.
enum class OsMediaState : u32 {
  Ready,           // normal
  Absent,          // no drive at all: every access fails (ENODEV)
  Empty,           // no disk in the drive: every access fails (ENOMEDIUM)
  WriteProtected,  // reads work; every change fails (EROFS)
};
void OsSetMediaState(char drive, OsMediaState state);
OsMediaState OsGetMediaState(char drive);

// A medium of limited size (a floppy holds 1,457,664 bytes): writes that would make the
// files of the drive's folder exceed it write what fits and fail with ENOSPC. 0: no limit.
void OsSetMediaCapacity(char drive, u32 bytes);
u32 OsGetMediaCapacity(char drive);
// The bytes of every file on a drive's medium (its folder and the folders below it), as
// the capacity counts them.
u64 OsGetMediaUsedBytes(char drive);

// The disk in a removable drive, for a job of several files that must stay on the disk it
// began on: the handle (closed with OsCloseHandle) names the disk in the drive when it was
// opened. Null with the last error set when there is no disk: the drive reports none
// (ENOMEDIUM / ENODEV) or its folder is missing (ENOMEDIUM). OsIsDiskStillIn makes the
// check a file of the floppy makes at each read (above): false (ENOMEDIUM, ENODEV) once
// that disk was taken out, also when another disk has been put in since.
void* OsOpenDisk(char drive);
bool OsIsDiskStillIn(void* disk);

// Empties a drive's folder (the floppy format). Refused unless the medium is Ready and a
// disk is in (the drive's folder exists: else ENOMEDIUM); nothing makes the folder. A disk
// taken out or changed while it is emptied stops the format (ENOMEDIUM): another disk put
// in meanwhile is not touched.
bool OsFormatDrive(char drive);
