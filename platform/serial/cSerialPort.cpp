#include "platform/serial/cSerialPort.h"

#include "platform/os/Handles.h"
#include "platform/serial/SerialDevice.h"
#include "platform/serial/SerialDeviceHolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <ctime>
#include <termios.h>
#include <unistd.h>

namespace {

u64 MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<u64>(now.tv_sec) * 1000 + static_cast<u64>(now.tv_nsec) / 1000000;
}

}  // namespace

cSerialPort::cSerialPort() = default;

cSerialPort::~cSerialPort() { Close(); }

bool cSerialPort::IsOpen() const { return mFd >= 0; }

bool cSerialPort::mFinishOpen(int fd, bool exclusive) {
  mWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (mWakeFd < 0) return false;  // the caller closes fd
  std::lock_guard<std::mutex> guard(mLock);
  mFd = fd;
  mExclusive = exclusive;
  mCancelled = false;
  mLineDown = false;
  return true;
}

namespace {

// Opens a device for exclusive use and sets its line up; the descriptor, or -1 with
// *problem (when given) saying why and *inUse (when given) whether another opener holds it.
int OpenLine(const char* devicePath, SERIAL_LINE line, std::string* problem, bool* inUse = nullptr) {
  int fd = OpenExclusiveSerialDevice(devicePath, true, problem, inUse);
  if (fd < 0) return -1;
  if (!ConfigureSerialLine(fd, line == SERIAL_LINE::FLOW_CONTROL, 0)) {
    if (problem != nullptr) *problem = std::string("cannot be set up as a serial line: ") + std::strerror(errno);
    ReleaseExclusiveSerialDevice(fd);
    return -1;
  }
  if (line == SERIAL_LINE::PLAIN) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIC, &lines);
  }
  // Input the line's previous user left unread is dropped; its output is not, since the
  // far end may not have read it yet (a flush of a pseudo-terminal's output discards what
  // is still on its way to the other side).
  tcflush(fd, TCIFLUSH);
  // Output starts enabled: an XON that was waiting in the flushed input (the line was held
  // by XOFF while nobody read it) would otherwise leave it stopped for good. Restarting
  // output by request (TCOON) also ends a stop by XOFF, but only after a stop by request.
  tcflow(fd, TCOOFF);
  tcflow(fd, TCOON);
  return fd;
}

}  // namespace

bool cSerialPort::Open(const char* devicePath, SERIAL_LINE line) {
  mOpenRefusedInUse = false;
  if (IsOpen()) {
    mOpenProblem = "the port is open already";
    return false;
  }
  if (devicePath == nullptr) {
    mOpenProblem = "no device";
    return false;
  }
  const int fd = OpenLine(devicePath, line, &mOpenProblem, &mOpenRefusedInUse);
  if (fd < 0) return false;
  if (!mFinishOpen(fd, true)) {
    mOpenProblem = std::strerror(errno);
    ReleaseExclusiveSerialDevice(fd);
    return false;
  }
  mOpenProblem.clear();
  mDevicePath = devicePath;
  mLine = line;
  return true;
}

bool cSerialPort::OpenPseudoTerminal() {
  if (IsOpen()) return false;
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0) return false;
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0 ||
      !mFarEnd.Open(master, name) || !mFinishOpen(master, false)) {
    mFarEnd.Close();
    close(master);
    return false;
  }
  mSlavePath = name;
  return true;
}

SERIAL_RESULT cSerialPort::mEnter() {
  std::lock_guard<std::mutex> guard(mLock);
  if (mCancelled) return SERIAL_RESULT::CANCELLED;
  if (mLineDown) return SERIAL_RESULT::HANGUP;
  if (mFd < 0) return SERIAL_RESULT::CANCELLED;
  ++mUsers;
  return SERIAL_RESULT::OK;
}

void cSerialPort::mLeave() {
  std::lock_guard<std::mutex> guard(mLock);
  if (--mUsers == 0) mIdle.notify_all();
}

SERIAL_RESULT cSerialPort::mWaitFor(short events, u32 timeoutMs) {
  pollfd fds[2] = {{mFd, events, 0}, {mWakeFd, POLLIN, 0}};
  int ready;
  do {
    ready = poll(fds, 2, timeoutMs == OS_INFINITE ? -1 : static_cast<int>(timeoutMs));
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return SERIAL_RESULT::FAILED;
  if (fds[1].revents != 0) return SERIAL_RESULT::CANCELLED;
  if (ready == 0) return SERIAL_RESULT::TIMEOUT;
  if (fds[0].revents & (POLLERR | POLLNVAL)) return SERIAL_RESULT::FAILED;
  return SERIAL_RESULT::OK;
}

// Bytes come before a departure of the far end, so what a remote wrote before it left is
// read first; a departure is told once, and the wait then goes on for the next opener. After
// the far end's events were taken (it may have been let go) the line is looked at again at
// once.
SERIAL_RESULT cSerialPort::mWaitForInput(u32 timeoutMs) {
  const u64 deadline = MonotonicMs() + timeoutMs;
  bool lookAgain = false;
  for (;;) {
    int waitMs = -1;
    if (lookAgain || (mMadeHere() && mFarEnd.Replaced())) {
      waitMs = 0;
    } else if (timeoutMs != OS_INFINITE) {
      const u64 now = MonotonicMs();
      waitMs = now >= deadline ? 0 : static_cast<int>(deadline - now);
    }
    const bool watchLine = !mMadeHere() || mFarEnd.WatchesMaster();
    pollfd fds[3] = {{watchLine ? mFd : -1, POLLIN, 0}, {mWakeFd, POLLIN, 0}, {mFarEnd.EventDescriptor(), POLLIN, 0}};
    int ready;
    do {
      ready = poll(fds, mMadeHere() ? 3 : 2, waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return SERIAL_RESULT::FAILED;
    if (fds[1].revents != 0) return SERIAL_RESULT::CANCELLED;
    lookAgain = fds[2].revents != 0;
    if (lookAgain) mFarEnd.TakeEvents();
    if (fds[0].revents & POLLIN) return SERIAL_RESULT::OK;
    if (!mMadeHere() && (fds[0].revents & POLLHUP)) return SERIAL_RESULT::HANGUP;
    if (fds[0].revents & (POLLERR | POLLNVAL)) return SERIAL_RESULT::FAILED;
    if (mMadeHere() && mFarEnd.Left(fds[0].revents)) return SERIAL_RESULT::HANGUP;
    if (!lookAgain && timeoutMs != OS_INFINITE && MonotonicMs() >= deadline) return SERIAL_RESULT::TIMEOUT;
  }
}

SERIAL_RESULT cSerialPort::ReadByte(u8* byte, u32 timeoutMs) {
  u32 got = 0;
  return Read(byte, 1, &got, timeoutMs);
}

// The master of a pair made here reads nothing (or fails) only when its far end has nobody:
// the next wait tells that departure.
SERIAL_RESULT cSerialPort::Read(u8* buffer, u32 size, u32* got, u32 timeoutMs) {
  *got = 0;
  SERIAL_RESULT result = mEnter();
  if (result != SERIAL_RESULT::OK) return result;
  result = mWaitForInput(timeoutMs);
  if (result == SERIAL_RESULT::OK) {
    const ssize_t count = read(mFd, buffer, size);
    if (count > 0) {
      *got = static_cast<u32>(count);
      if (mMadeHere()) mFarEnd.NoteBytes();
    } else if ((count < 0 && (errno == EAGAIN || errno == EINTR)) || mMadeHere()) {
      result = SERIAL_RESULT::TIMEOUT;
    } else if (count == 0 || errno == EIO) {
      result = SERIAL_RESULT::HANGUP;
    } else {
      result = SERIAL_RESULT::FAILED;
    }
  }
  mLeave();
  return result;
}

SERIAL_RESULT cSerialPort::Write(const u8* data, u32 length, u32 stallTimeoutMs) {
  SERIAL_RESULT result = mEnter();
  if (result != SERIAL_RESULT::OK) return result;
  u32 done = 0;
  u64 stallDeadline = MonotonicMs() + stallTimeoutMs;
  while (done < length) {
    ssize_t put = write(mFd, data + done, length - done);
    if (put > 0) {
      done += static_cast<u32>(put);
      result = SERIAL_RESULT::OK;
      stallDeadline = MonotonicMs() + stallTimeoutMs;  // progress restarts the stall clock
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EIO) {
      result = SERIAL_RESULT::HANGUP;
      break;
    }
    if (put < 0 && errno != EAGAIN) {
      result = SERIAL_RESULT::FAILED;
      break;
    }
    const u64 now = MonotonicMs();
    if (now >= stallDeadline) {
      result = SERIAL_RESULT::TIMEOUT;
      break;
    }
    result = mWaitFor(POLLOUT, static_cast<u32>(stallDeadline - now));
    if (result == SERIAL_RESULT::TIMEOUT) continue;  // checked against the deadline above
    if (result != SERIAL_RESULT::OK) break;
  }
  mLeave();
  return result;
}

void cSerialPort::DropUnreadOutput() {
  if (mEnter() != SERIAL_RESULT::OK) return;
  if (mMadeHere()) {
    mFarEnd.DropUnread();
  } else {
    tcflush(mFd, TCOFLUSH);
  }
  mLeave();
}

// Threads inside the port leave a hung-up line at once (its reads and writes fail at once), so
// the line is closed as soon as they are out.
SERIAL_RESULT cSerialPort::Reopen(u32 waitMs) {
  {
    std::unique_lock<std::mutex> lock(mLock);
    if (mCancelled) return SERIAL_RESULT::CANCELLED;
    if (mDevicePath.empty() || (mFd < 0 && !mLineDown)) return SERIAL_RESULT::FAILED;
    mLineDown = true;
    mIdle.wait(lock, [this] { return mUsers == 0; });
    if (mFd >= 0) ReleaseExclusiveSerialDevice(mFd);
    mFd = -1;
  }
  pollfd wake{mWakeFd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&wake, 1, waitMs > INT_MAX ? -1 : static_cast<int>(waitMs));
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return SERIAL_RESULT::FAILED;
  if (ready > 0) return SERIAL_RESULT::CANCELLED;
  const int fd = OpenLine(mDevicePath.c_str(), mLine, nullptr);
  if (fd < 0) return SERIAL_RESULT::HANGUP;
  std::lock_guard<std::mutex> guard(mLock);
  if (mCancelled) {
    ReleaseExclusiveSerialDevice(fd);
    return SERIAL_RESULT::CANCELLED;
  }
  mFd = fd;
  mLineDown = false;
  return SERIAL_RESULT::OK;
}

void cSerialPort::Cancel() {
  std::lock_guard<std::mutex> guard(mLock);
  if (mWakeFd < 0 || mCancelled) return;
  mCancelled = true;
  u64 one = 1;
  ssize_t put = write(mWakeFd, &one, sizeof one);
  (void)put;  // an eventfd write of 1 cannot fail short of overflow
}

void cSerialPort::Close() {
  Cancel();
  std::unique_lock<std::mutex> lock(mLock);
  mIdle.wait(lock, [this] { return mUsers == 0; });
  if (mFd >= 0 && mExclusive) {
    ReleaseExclusiveSerialDevice(mFd);
  } else if (mFd >= 0) {
    close(mFd);
  }
  mExclusive = false;
  mFarEnd.Close();
  if (mWakeFd >= 0) close(mWakeFd);
  mFd = mWakeFd = -1;
  mSlavePath.clear();
  mDevicePath.clear();
  mCancelled = false;
  mLineDown = false;
}

// A device held by another opener: refused by its exclusive mode (EBUSY, for an opener
// without privilege) or by its lock (EWOULDBLOCK); the holder is named. Every other refusal
// (no such device, no permission, not a terminal) is the device's own and stays.
int OpenExclusiveSerialDevice(const char* devicePath, bool nonBlocking, std::string* problem, bool* inUse) {
  if (inUse != nullptr) *inUse = false;
  int fd = open(devicePath, O_RDWR | O_NOCTTY | O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0));
  struct stat device{};
  if (fd < 0) {
    const int cause = errno;
    if (inUse != nullptr) *inUse = cause == EBUSY;
    if (problem != nullptr) {
      *problem = cause == EBUSY && stat(devicePath, &device) == 0
                     ? "in use by " + SerialDeviceHolder(device.st_dev, device.st_ino)
                     : std::strerror(cause);
    }
    return -1;
  }
  // One opener at a time: the advisory lock also holds against a privileged second opener,
  // which the terminal's exclusive mode alone would let through.
  std::string refusal;
  if (!isatty(fd)) {
    refusal = "not a terminal";
  } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int cause = errno;
    if (inUse != nullptr) *inUse = cause == EWOULDBLOCK;
    refusal = cause == EWOULDBLOCK && fstat(fd, &device) == 0
                  ? "in use by " + SerialDeviceHolder(device.st_dev, device.st_ino)
                  : std::strerror(cause);
  } else if (ioctl(fd, TIOCEXCL) != 0) {
    refusal = std::strerror(errno);
  }
  if (refusal.empty()) return fd;
  close(fd);
  if (problem != nullptr) *problem = refusal;
  return -1;
}

// Exclusive mode stays on the terminal for as long as anyone holds it open (a held
// pseudo-terminal end does), so it is switched off before our descriptor goes; otherwise
// the next opener, a remote attaching again or a restarted link, would be refused.
void ReleaseExclusiveSerialDevice(int fd) {
  ioctl(fd, TIOCNXCL);
  close(fd);
}

// Raw line: no echo, no canonical input, no CR/NL mapping, no parity marking or stripping
// of the eighth bit; 57600 baud, 8 data bits, no parity, 1 stop bit.
bool ConfigureSerialLine(int fd, bool softwareFlowControl, u8 minimumRead) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  tio.c_iflag &= ~(PARMRK | ISTRIP | ICRNL | INPCK | IGNPAR | IXANY | IXON | IXOFF);
  if (softwareFlowControl) tio.c_iflag |= IXON | IXOFF;
  tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_cc[VSTART] = cSerialPort::kXon;
  tio.c_cc[VSTOP] = cSerialPort::kXoff;
  tio.c_cc[VMIN] = minimumRead;
  tio.c_cc[VTIME] = 0;
  if (cfsetispeed(&tio, B57600) != 0 || cfsetospeed(&tio, B57600) != 0) return false;
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}
