#pragma once
// One program per root: the host, the diagnostics console and the boot console write the
// same files (Settings.ini, the ring log, System.cfg), so each holds an exclusive advisory
// lock (flock) on <root>/Root.lock while it runs. The kernel drops the lock when its holder
// ends, however it ends, so a crashed holder never blocks the next start. The holder writes
// "<process id> <program>" into the file for the message of the program that is refused.
//
// The boot console hands its lock over when it replaces itself with the program it starts:
// the lock's descriptor survives the exec, its number travels in ORVEX_ROOT_LOCK, and the
// started program adopts it instead of taking a second lock that its own inherited one
// would block.
#include <string>

constexpr const char* ORVEX_ROOT_LOCK_VARIABLE = "ORVEX_ROOT_LOCK";

class cRootLock {
 public:
  cRootLock() = default;
  ~cRootLock();
  cRootLock(const cRootLock&) = delete;
  cRootLock& operator=(const cRootLock&) = delete;

  // Takes the lock of the root for the named program without waiting. False with a
  // message in *error that names the root and the process holding it; nothing in the
  // root is changed then. A lock handed over through ORVEX_ROOT_LOCK for this root is
  // adopted.
  bool Take(const std::string& root, const std::string& program, std::string* error);

  // Keeps the lock across the coming exec: the descriptor stays open in the new program
  // image. Gives the "ORVEX_ROOT_LOCK=<descriptor>" setting for its environment, or ""
  // when no lock is held.
  std::string HandOverSetting();

 private:
  int mDescriptor = -1;
};

// The process-wide lock of the programs that run on a root.
cRootLock& ProgramRootLock();
