#include "platform/os/RootLock.h"

#include "platform/os/ErrorText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string LockPath(const std::string& root) { return root + "/Root.lock"; }

// The descriptor handed over by the program that replaced itself with this one, when it
// is open on this root's lock file; -1 otherwise. The variable is removed either way, and
// the descriptor is not passed on, so that programs this one starts do not take it for
// theirs. One that is not adopted stays open: its number may name any file this program
// has open (its output, for one), which is not the lock's to close.
int HandedOverDescriptor(const std::string& path) {
  const char* setting = std::getenv(ORVEX_ROOT_LOCK_VARIABLE);
  if (setting == nullptr) return -1;
  char* end = nullptr;
  const long number = std::strtol(setting, &end, 10);
  unsetenv(ORVEX_ROOT_LOCK_VARIABLE);
  if (end == setting || *end != '\0' || number < 0 || number > 65535) return -1;
  const int descriptor = static_cast<int>(number);
  struct stat handed{}, named{};
  if (fstat(descriptor, &handed) != 0) return -1;
  fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  if (stat(path.c_str(), &named) != 0 || handed.st_dev != named.st_dev || handed.st_ino != named.st_ino) return -1;
  return descriptor;
}

std::string Holder(int descriptor) {
  char text[128] = {};
  const ssize_t got = pread(descriptor, text, sizeof text - 1, 0);
  std::string holder(text, got > 0 ? static_cast<size_t>(got) : 0);
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0')) holder.pop_back();
  const size_t space = holder.find(' ');
  if (holder.empty() || space == std::string::npos) return "another process";
  return holder.substr(space + 1) + " (process " + holder.substr(0, space) + ")";
}

}  // namespace

cRootLock::~cRootLock() {
  if (mDescriptor >= 0) close(mDescriptor);
}

bool cRootLock::Take(const std::string& root, const std::string& program, std::string* error) {
  const std::string path = LockPath(root);
  int descriptor = HandedOverDescriptor(path);
  // Without blocking, and a regular file only: a FIFO or a device in its place is no lock.
  if (descriptor < 0) descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (descriptor < 0) {
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat opened{};
  if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    *error = "cannot open " + path + ": " + OsErrorText(OS_ERROR_NOT_A_FILE);
    close(descriptor);
    return false;
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    *error = cause == EWOULDBLOCK
                 ? "the root " + root + " is in use by " + Holder(descriptor) +
                       "; only one program runs on a root at a time"
                 : "cannot lock " + path + ": " + std::strerror(cause);
    close(descriptor);
    return false;
  }
  const std::string holder = std::to_string(getpid()) + " " + program + "\n";
  // Without the note the lock holds all the same; a refused program then names no holder.
  if (ftruncate(descriptor, 0) == 0) (void)!pwrite(descriptor, holder.data(), holder.size(), 0);
  if (mDescriptor >= 0) close(mDescriptor);
  mDescriptor = descriptor;
  return true;
}

std::string cRootLock::HandOverSetting() {
  if (mDescriptor < 0) return "";
  fcntl(mDescriptor, F_SETFD, 0);
  return std::string(ORVEX_ROOT_LOCK_VARIABLE) + "=" + std::to_string(mDescriptor);
}

cRootLock& ProgramRootLock() {
  static cRootLock* lock = new cRootLock;
  return *lock;
}
