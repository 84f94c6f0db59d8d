#pragma once
// A pseudo-terminal of a test's own: the master side the test reads and writes, the name of
// the slave side a program (or the code under test) opens as its terminal or serial line.
#include <cstdlib>
#include <fcntl.h>
#include <string>

// False when the system gives none.
inline bool OpenPseudoTerminal(int* master, std::string* slave) {
  *master = posix_openpt(O_RDWR | O_NOCTTY);
  if (*master < 0) return false;
  char name[128];
  if (grantpt(*master) != 0 || unlockpt(*master) != 0 || ptsname_r(*master, name, sizeof name) != 0) return false;
  *slave = name;
  return true;
}
