#pragma once
// How the verbs of the command-interpreter stand-in walk folders and word a system error.
// Internal to platform/cmdshell.
#include "platform/os/Files.h"

#include <string>
#include <utility>
#include <vector>

// folder + '\' + name (no second separator).
std::string ShellJoin(const std::string& folder, const std::string& name);

// A folder as such, not a link that leads to one: a walk that must keep inside a tree
// enters only these.
bool IsRealFolder(const OsFolderEntry& entry);
// A real folder on another volume than device (one mounted inside the tree): a walk that
// writes or removes leaves it as it is, as rm --one-file-system does, and says so.
bool IsOtherVolume(const OsFolderEntry& entry, u64 device);
// What such a walk says of a folder it did not enter.
constexpr const char* kShellOtherVolumeText = "Another volume is mounted there; it is left as it is.";
constexpr const char* kShellLinkedFolderText = "The folder is a link; nothing is written through it.";

// The folders a walk that follows links is in, from its top down: a folder met again below
// itself (a link that loops back) would have the walk go on for ever.
class cShellWalk {
 public:
  explicit cShellWalk(const OsFolderEntry& top);
  // False when folder is one the walk is already in; else the walk is in it from now.
  bool Enter(const OsFolderEntry& folder);
  void Leave();

 private:
  std::vector<std::pair<u64, u64>> mFolders;  // device and node of each
};

// True when the folder inner (or, not there yet, the folder it would be made in) is the
// folder outer or lies anywhere below it, as places on disk (after the drive map and every
// link); false when either cannot be found.
bool ShellFolderWithin(const std::string& inner, const std::string& outer);

// The original's text of a system error ("There is not enough space on the disk."); an
// error it has no text for keeps the system's own.
std::string ShellErrorText(u32 error);
// "Cannot read PATH: REASON" / "Cannot write to PATH: REASON" with the last error.
std::string ShellReadError(const std::string& path);
std::string ShellWriteError(const std::string& path);
