/*
 * Starts child programs without a shell, or replaces the current program. Both are given this
 * process's environment, with the supplied NAME=value settings replacing variables of the same
 * name. OsRunProcess connects the child's standard output to a pipe, splits what arrives into
 * lines for the callback, then reaps the child. The file also holds a replaceable reboot hook and
 * makes symbolic links at mapped paths after creating their parent folders.
 */
#include "platform/os/Process.h"

#include "platform/os/DriveMap.h"
#include "platform/os/Handles.h"
#include "platform/os/OwnerFolders.h"

#include <atomic>
#include <filesystem>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// For example, with PATH=/bin inherited and PATH=/x given, PATH=/bin is dropped and PATH=/x is
// appended after the inherited variables. A setting matches only when the name is directly
// followed by '='.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& settings) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    const size_t nameLength = equals == nullptr ? std::strlen(*entry) : static_cast<size_t>(equals - *entry);
    bool replaced = false;
    for (const std::string& setting : settings) {
      replaced = replaced || (setting.size() > nameLength && setting[nameLength] == '=' &&
                              setting.compare(0, nameLength, *entry, nameLength) == 0);
    }
    if (!replaced) merged.emplace_back(*entry);
  }
  merged.insert(merged.end(), settings.begin(), settings.end());
  return merged;
}

// The pointers point into the strings' own buffers, so texts must stay alive and unchanged while
// they are used; the final null ends the vector as execve and posix_spawn require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

bool OsRunProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                  const std::function<void(const std::string& line)>& onLine, int* exitStatus) {
  if (arguments.empty()) {
    OsSetLastError(EINVAL);
    return false;
  }
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environmentTexts = MergedEnvironment(environment);
  std::vector<char*> argv = Pointers(argumentTexts);
  std::vector<char*> envp = Pointers(environmentTexts);

  int ends[2];
  // O_CLOEXEC keeps both ends out of the child; dup2 onto standard output clears that flag on the
  // copy, so only standard output stays open there.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    OsSetLastError(static_cast<u32>(errno));
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  pid_t child = 0;
  // argv[0] is used as the path itself, with no PATH search.
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed, or read would never see end of file after the child
  // ends.
  close(ends[1]);
  if (spawned != 0) {
    close(ends[0]);
    OsSetLastError(static_cast<u32>(spawned));
    return false;
  }

  std::string line;
  char buffer[512];
  for (;;) {
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    // An interrupted read is retried; any other error ends the reading as end of file does.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      if (buffer[i] == '\n') {
        // A line ending in "\r\n" loses its '\r' as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        onLine(line);
        line.clear();
      } else {
        line += buffer[i];
      }
    }
  }
  // A last line without a line break is still delivered.
  if (!line.empty()) onLine(line);
  close(ends[0]);

  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

bool OsReplaceProcess(const std::string& hostPath, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment) {
  std::vector<std::string> argumentTexts = arguments;
  std::vector<std::string> environmentTexts = MergedEnvironment(environment);
  std::vector<char*> argv = Pointers(argumentTexts);
  std::vector<char*> envp = Pointers(environmentTexts);
  // execve returns only when it fails, so reaching the next line means an error.
  execve(hostPath.c_str(), argv.data(), envp.data());
  OsSetLastError(static_cast<u32>(errno));
  return false;
}

namespace {

std::atomic<OsRebootHook> gRebootHook{nullptr};

}  // namespace

int OsRequestReboot() {
  // With no hook installed, the request is answered with 0.
  if (OsRebootHook hook = gRebootHook.load()) return hook();
  return 0;
}

void OsSetRebootHook(OsRebootHook hook) { gRebootHook.store(hook); }

bool OsLinkFile(const std::string& hostTarget, const std::string& path) {
  std::string host;
  if (!OsMapPath(path, &host)) return false;
  std::error_code error;
  // Failures from creating the folders and from creating the link share one error_code, so the
  // single check below covers both.
  if (OsCreateOwnerFolders(std::filesystem::path(host).parent_path().string(), &error)) {
    std::filesystem::create_symlink(hostTarget, host, error);
  }
  if (error) {
    OsSetLastError(static_cast<u32>(error.value()));
    return false;
  }
  return true;
}
