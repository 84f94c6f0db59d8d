#pragma once
// Serial devices that a program cannot open, each with the reason the system gives, for the
// tests of what a program says when its remote's device cannot be opened: one that is not
// there, one this test process holds (in exclusive mode and locked, as a running program
// holds its line), and one its opener may not use (mode 000, which only an opener without
// capabilities meets: tests run as root).
#include "platform/serial/cSerialPort.h"

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

enum class UNOPENABLE { MISSING, IN_USE, NO_PERMISSION };

struct UNOPENABLE_CASE {
  const char* name;
  UNOPENABLE kind;
  bool unprivileged;  // the program runs without any capability (DropEveryCapability)
};

// In use twice: a privileged opener passes the exclusive mode and meets the lock; an
// unprivileged one is refused by the exclusive mode itself.
inline const UNOPENABLE_CASE UNOPENABLE_CASES[] = {
    {"missing", UNOPENABLE::MISSING, false},
    {"in use", UNOPENABLE::IN_USE, false},
    {"in use, refused by its exclusive mode", UNOPENABLE::IN_USE, true},
    {"no permission", UNOPENABLE::NO_PERMISSION, true},
};

// The name the kernel keeps for this process (at most 15 characters), by which a program
// that meets the device this process holds names its holder.
inline std::string OwnProcessName() {
  std::ifstream in("/proc/self/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

class cUnopenableDevice {
 public:
  // A missing device is named in folder.
  cUnopenableDevice(UNOPENABLE kind, const std::string& folder) {
    if (kind == UNOPENABLE::MISSING) {
      mPath = folder + "/ttyNOPE";
      mReason = "No such file or directory";
      return;
    }
    if (!mFarEnd.OpenPseudoTerminal()) return;
    mPath = mFarEnd.SlavePath();
    if (kind == UNOPENABLE::IN_USE) {
      if (!mHolder.Open(mPath.c_str())) return;
      mReason = "in use by " + OwnProcessName() + " (process " + std::to_string(getpid()) + ")";
    } else {
      if (chmod(mPath.c_str(), 0) != 0) return;
      mReason = "Permission denied";
    }
  }
  // False when the device could not be made as asked.
  bool Made() const { return !mReason.empty(); }
  const std::string& Path() const { return mPath; }
  // The reason the system gives for refusing it.
  const std::string& Reason() const { return mReason; }

 private:
  cSerialPort mFarEnd;
  cSerialPort mHolder;
  std::string mPath;
  std::string mReason;
};
