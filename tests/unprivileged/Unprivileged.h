#pragma once
// Tests that run as root and must meet what an ordinary process meets (a file it may not
// read, a terminal another holds in exclusive mode) do that part in a child process that
// stays user 0 but gives up every capability. The kernel then checks its file accesses by
// owner, group and mode as for any user, so it is refused a file of root's that root may not
// read, yet reaches everything of the clone that root owns, also below a folder only root may
// enter (a mode-700 temporary folder, root's home), where another user would reach nothing.
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// In a child process of a test (after fork, before any exec; it allocates nothing): gives up
// every capability, for good: with no_new_privs set, a program it starts gets none back (a
// root process's exec otherwise regains them all). Also without root, where there are none to
// give up. False when the process may not; it must then not go on.
inline bool DropEveryCapability() {
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
  return syscall(SYS_capset, &header, none) == 0;
}
