#pragma once
// A volume mounted inside a test's tree: a folder on another device, as a disk mounted
// inside a folder is, for the walks that must keep to their own volume. Mounting needs a
// mount namespace of the test's own, so the work runs in a child process that makes one
// (as root; otherwise in a user namespace that maps the caller to root), mounts a small
// tmpfs and hands back a report of what it saw. Nothing outside the child ever sees the
// volume, and it is gone when the child ends.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mounted_volume_detail {

inline bool WriteText(const char* path, const std::string& text) {
  const int file = open(path, O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  const bool written = write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(file);
  return written;
}

// A mount namespace of this process's own; as a user that is no root, inside a user
// namespace where it is root.
inline bool OwnMountNamespace() {
  if (unshare(CLONE_NEWNS) == 0) return true;
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  WriteText("/proc/self/setgroups", "deny");
  return WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace mounted_volume_detail

// Runs body in a child process with a fresh volume mounted on the host folder at (which
// must exist); true with body's report in *report, or false with the reason nothing could
// be mounted there.
inline bool WithVolumeMountedAt(const std::string& at, const std::function<std::string()>& body, std::string* report) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string text;
    int status = 0;
    // Private first: a mount made in a namespace that shares its mounts would reach the host.
    if (!mounted_volume_detail::OwnMountNamespace() || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") != 0) {
      text = std::string("cannot mount a volume at ") + at + ": " + std::strerror(errno);
      status = 1;
    } else {
      text = body();
    }
    const bool sent = write(pipeEnds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(sent ? status : 2);
  }
  close(pipeEnds[1]);
  report->clear();
  char buffer[512];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) report->append(buffer, static_cast<size_t>(got));
  close(pipeEnds[0]);
  int status = -1;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
