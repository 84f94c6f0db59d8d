#include "platform/serial/cSerialPort.h"

#include "platform/os/Handles.h"
#include "platform/serial/SerialDevice.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <ctime>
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
  return true;
}

bool cSerialPort::Open(const char* devicePath, SERIAL_LINE line) {
  if (IsOpen() || devicePath == nullptr) return false;
  int fd = OpenExclusiveSerialDevice(devicePath, true);
  if (fd < 0) return false;
  if (!ConfigureSerialLine(fd, line == SERIAL_LINE::FLOW_CONTROL, 0)) {
    ReleaseExclusiveSerialDevice(fd);
    return false;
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
  if (!mFinishOpen(fd, true)) {
    ReleaseExclusiveSerialDevice(fd);
    return false;
  }
  return true;
}

bool cSerialPort::OpenPseudoTerminal() {
  if (IsOpen()) return false;
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0) return false;
  char name[128];
  if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
    close(master);
    return false;
  }
  // The line settings live on the slave side; holding it open also keeps the master from
  // seeing a hang-up while the other side has the device closed.
  int slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0 || !ConfigureSerialLine(slave, true, 0)) {
    if (slave >= 0) close(slave);
    close(master);
    return false;
  }
  mHeldSlaveFd = slave;
  mSlavePath = name;
  if (!mWatchFarEnd(name) || !mFinishOpen(master, false)) {
    close(master);
    close(mHeldSlaveFd);
    if (mWatchFd >= 0) close(mWatchFd);
    mHeldSlaveFd = mWatchFd = -1;
    mSlavePath.clear();
    return false;
  }
  return true;
}

// Watched after our own end is open, so only other openers are counted.
bool cSerialPort::mWatchFarEnd(const char* devicePath) {
  mWatchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (mWatchFd < 0) return false;
  mFarEndOpeners = 0;
  return inotify_add_watch(mWatchFd, devicePath, IN_OPEN | IN_CLOSE) >= 0;
}

// Takes the far end's queued open and close events; true when a close left it without an
// opener (a lost count, an overflowing queue, counts as one).
bool cSerialPort::mFarEndLeft() {
  bool left = false;
  alignas(inotify_event) char events[4096];
  ssize_t length;
  while ((length = read(mWatchFd, events, sizeof events)) > 0) {
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->mask & IN_OPEN) ++mFarEndOpeners;
      if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
        if (mFarEndOpeners > 0) --mFarEndOpeners;
        left = left || mFarEndOpeners == 0;
      }
      if (event->mask & IN_Q_OVERFLOW) {
        mFarEndOpeners = 0;
        left = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return left;
}

bool cSerialPort::ReleaseAbandonedFarEnd() {
  std::lock_guard<std::mutex> guard(mLock);
  if (mHeldSlaveFd < 0) return false;
  // Every opener holds the lock while it has the device; a process that died has let it go.
  if (flock(mHeldSlaveFd, LOCK_EX | LOCK_NB) != 0) return false;
  int exclusive = 0;
  const bool wasExclusive = ioctl(mHeldSlaveFd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
  if (wasExclusive) ioctl(mHeldSlaveFd, TIOCNXCL);
  flock(mHeldSlaveFd, LOCK_UN);
  return wasExclusive;
}

bool cSerialPort::mEnter() {
  std::lock_guard<std::mutex> guard(mLock);
  if (mFd < 0 || mCancelled) return false;
  ++mUsers;
  return true;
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
// read first; a departure is told once, and the wait then goes on for the next opener.
SERIAL_RESULT cSerialPort::mWaitForInput(u32 timeoutMs) {
  const u64 deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    int waitMs = -1;
    if (timeoutMs != OS_INFINITE) {
      const u64 now = MonotonicMs();
      waitMs = now >= deadline ? 0 : static_cast<int>(deadline - now);
    }
    pollfd fds[3] = {{mFd, POLLIN, 0}, {mWakeFd, POLLIN, 0}, {mWatchFd, POLLIN, 0}};
    int ready;
    do {
      ready = poll(fds, mWatchFd >= 0 ? 3 : 2, waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) return SERIAL_RESULT::FAILED;
    if (fds[1].revents != 0) return SERIAL_RESULT::CANCELLED;
    if (fds[0].revents & POLLIN) return SERIAL_RESULT::OK;
    if (fds[0].revents & POLLHUP) return SERIAL_RESULT::HANGUP;
    if (fds[0].revents & (POLLERR | POLLNVAL)) return SERIAL_RESULT::FAILED;
    if (fds[2].revents != 0 && mFarEndLeft()) return SERIAL_RESULT::HANGUP;
    if (ready == 0) return SERIAL_RESULT::TIMEOUT;
  }
}

SERIAL_RESULT cSerialPort::ReadByte(u8* byte, u32 timeoutMs) {
  u32 got = 0;
  return Read(byte, 1, &got, timeoutMs);
}

SERIAL_RESULT cSerialPort::Read(u8* buffer, u32 size, u32* got, u32 timeoutMs) {
  *got = 0;
  if (!mEnter()) return SERIAL_RESULT::CANCELLED;
  SERIAL_RESULT result = mWaitForInput(timeoutMs);
  if (result == SERIAL_RESULT::OK) {
    const ssize_t count = read(mFd, buffer, size);
    if (count > 0) {
      *got = static_cast<u32>(count);
    } else if (count < 0 && (errno == EAGAIN || errno == EINTR)) {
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
  if (!mEnter()) return SERIAL_RESULT::CANCELLED;
  SERIAL_RESULT result = SERIAL_RESULT::OK;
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
  if (mWatchFd >= 0) close(mWatchFd);
  if (mHeldSlaveFd >= 0) close(mHeldSlaveFd);
  if (mWakeFd >= 0) close(mWakeFd);
  mFd = mHeldSlaveFd = mWakeFd = mWatchFd = -1;
  mSlavePath.clear();
  mCancelled = false;
}

int OpenExclusiveSerialDevice(const char* devicePath, bool nonBlocking) {
  int fd = open(devicePath, O_RDWR | O_NOCTTY | O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0));
  if (fd < 0) return -1;
  // One opener at a time: the advisory lock also holds against a privileged second opener,
  // which the terminal's exclusive mode alone would let through.
  if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    close(fd);
    return -1;
  }
  return fd;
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
