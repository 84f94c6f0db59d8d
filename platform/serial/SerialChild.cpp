#include "platform/serial/SerialChild.h"

#include "platform/serial/SerialDevice.h"

#include <cerrno>
#include <spawn.h>
#include <termios.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

bool StartOnSerialDevice(const std::vector<std::string>& arguments, const char* devicePath,
                         std::function<void(int exitStatus)> onExit) {
  if (arguments.empty() || devicePath == nullptr) return false;
  const int fd = OpenExclusiveSerialDevice(devicePath, false);
  if (fd < 0) return false;
  // A plain line for the program: raw, reads that wait for a byte, no flow-control
  // characters taken out of its data (the program sets its own mode as it likes).
  if (!ConfigureSerialLine(fd, false, 1)) {
    ReleaseExclusiveSerialDevice(fd);
    return false;
  }
  tcflush(fd, TCIOFLUSH);  // nothing the line's previous user left behind
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ReleaseExclusiveSerialDevice(fd);
    return false;
  }
  std::thread([child, fd, onExit = std::move(onExit)] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ReleaseExclusiveSerialDevice(fd);
    if (onExit) onExit(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }).detach();
  return true;
}
