#include "platform/serial/SerialChild.h"

#include "platform/serial/SerialDevice.h"

#include <cerrno>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr size_t kChunk = 4096;

// Waits until fd is ready for events, or until stop (when given) is signalled; true when fd
// is ready (or failed or hung up, which the next read or write reports).
bool WaitReady(int fd, short events, int stop) {
  pollfd fds[2] = {{fd, events, 0}, {stop, POLLIN, 0}};
  for (;;) {
    const int ready = poll(fds, stop >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (stop < 0 || fds[1].revents == 0);
  }
}

// Writes every byte: false when fd fails or stop is signalled. A socket is written without
// the signal that a closed far side would raise.
bool WriteAll(int fd, const char* data, size_t length, int stop, bool socket) {
  while (length > 0) {
    if (!WaitReady(fd, POLLOUT, stop)) return false;
    const ssize_t put = socket ? send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT) : write(fd, data, length);
    if (put < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (put <= 0) return false;
    data += put;
    length -= static_cast<size_t>(put);
  }
  return true;
}

// What the far end sends goes to the program until stop is signalled or either side fails.
// Then the program's input ends, so that a program still reading after a hang-up ends too.
void PassToProgram(int line, int program, int stop) {
  char buffer[kChunk];
  while (WaitReady(line, POLLIN, stop)) {
    const ssize_t got = read(line, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0 || !WriteAll(program, buffer, static_cast<size_t>(got), stop, true)) break;
  }
  shutdown(program, SHUT_WR);
}

// What the program writes goes to the line until the program has closed its output (it
// has ended). A line that fails still has the program's output drained, so that it ends.
void PassToLine(int program, int line) {
  char buffer[kChunk];
  bool lineWorks = true;
  for (;;) {
    const ssize_t got = read(program, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    if (lineWorks) lineWorks = WriteAll(line, buffer, static_cast<size_t>(got), -1, false);
  }
}

}  // namespace

bool StartOnSerialDevice(const std::vector<std::string>& arguments, const char* devicePath,
                         std::function<void(int exitStatus)> onExit) {
  if (arguments.empty() || devicePath == nullptr) return false;
  const int line = OpenExclusiveSerialDevice(devicePath, false);
  if (line < 0) return false;
  // A plain line, raw, with no flow-control characters taken out of the program's data.
  // Only the input the line's previous user left unread is dropped: its output may still
  // be on its way to the far end.
  int program[2] = {-1, -1};
  const int stop = eventfd(0, EFD_CLOEXEC);
  if (!ConfigureSerialLine(line, false, 1) || stop < 0 ||
      socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, program) != 0) {
    if (stop >= 0) close(stop);
    ReleaseExclusiveSerialDevice(line);
    return false;
  }
  tcflush(line, TCIFLUSH);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, program[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, program[1], STDOUT_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(program[1]);
  if (spawned != 0) {
    close(program[0]);
    close(stop);
    ReleaseExclusiveSerialDevice(line);
    return false;
  }
  std::thread([child, line, socket = program[0], stop, onExit = std::move(onExit)] {
    std::thread toProgram(PassToProgram, line, socket, stop);
    PassToLine(socket, line);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const u64 one = 1;
    (void)!write(stop, &one, sizeof one);
    toProgram.join();
    close(socket);
    close(stop);
    ReleaseExclusiveSerialDevice(line);
    if (onExit) onExit(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }).detach();
  return true;
}
