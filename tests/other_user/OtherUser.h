#pragma once
// Tests that run as root and must meet what an ordinary user meets (a file it may not read,
// a device handed to it) do that part as user 65534 in a child process. That user reaches
// nothing of a clone in a folder only root may enter (a mode-700 temporary folder, root's
// home), so such a case first asks whether the user reaches every path it needs, and skips
// with the reason when it does not.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

constexpr uid_t kOtherUser = 65534;

// In a child process of a test that runs as root: becomes kOtherUser, without root's groups.
// False when the process may not.
inline bool BecomeOtherUser() {
  return setgroups(0, nullptr) == 0 && setgid(kOtherUser) == 0 && setuid(kOtherUser) == 0;
}

// A path the other user needs and how (an access() mode: F_OK, or R_OK, W_OK, X_OK ORed).
struct OTHER_USER_NEED {
  std::string path;
  int mode;
};

// Why kOtherUser cannot reach one of the paths the way it needs to; "" when it can, and when
// the test does not run as root (it then meets the refusals as the user it is).
inline std::string OtherUserCannotReach(const std::vector<OTHER_USER_NEED>& needs) {
  if (geteuid() != 0) return "";
  int report[2];
  if (pipe(report) != 0) return std::string("no pipe: ") + std::strerror(errno);
  const pid_t child = fork();
  if (child == 0) {
    // Only what is safe after a fork: no allocation.
    close(report[0]);
    char reason[512] = "";
    if (!BecomeOtherUser()) {
      std::snprintf(reason, sizeof reason, "this process cannot become user %u: %s",
                    static_cast<unsigned>(kOtherUser), std::strerror(errno));
    } else {
      for (const OTHER_USER_NEED& need : needs) {
        if (access(need.path.c_str(), need.mode) == 0) continue;
        std::snprintf(reason, sizeof reason, "user %u cannot reach %s: %s", static_cast<unsigned>(kOtherUser),
                      need.path.c_str(), std::strerror(errno));
        break;
      }
    }
    const ssize_t written = write(report[1], reason, std::strlen(reason));
    _exit(written < 0 ? 1 : 0);
  }
  close(report[1]);
  if (child < 0) {
    close(report[0]);
    return std::string("cannot start a process: ") + std::strerror(errno);
  }
  std::string reason;
  char buffer[256];
  ssize_t count;
  while ((count = read(report[0], buffer, sizeof buffer)) > 0) reason.append(buffer, static_cast<size_t>(count));
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return reason;
}
