#include "platform/serial/SerialDeviceHolder.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/sysmacros.h>

namespace {

// The process's name (its command, at most 15 characters), or "" when it has gone.
std::string ProcessName(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

}  // namespace

// A line of /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 00:1a:3 0 EOF"; a lock that waits
// carries "->" after the number and holds nothing.
std::string SerialDeviceHolder(dev_t device, ino_t inode) {
  std::ifstream table("/proc/locks");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream words(line);
    std::string number, kind, mode, access, place;
    long pid = 0;
    if (!(words >> number >> kind) || kind == "->") continue;
    if (!(words >> mode >> access >> pid >> place)) continue;
    unsigned major = 0, minor = 0;
    unsigned long lockedInode = 0;
    if (std::sscanf(place.c_str(), "%x:%x:%lu", &major, &minor, &lockedInode) != 3) continue;
    if (makedev(major, minor) != device || lockedInode != inode || pid <= 0) continue;
    const std::string name = ProcessName(pid);
    if (!name.empty()) return name + " (process " + std::to_string(pid) + ")";
  }
  return "another process";
}
