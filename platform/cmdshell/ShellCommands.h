#pragma once
// The verbs of the command-interpreter stand-in, each on parsed arguments. Internal to
// platform/cmdshell.
#include "platform/cmdshell/CommandShell.h"

#include <set>
#include <vector>

struct SHELL_ARGUMENTS {
  std::vector<std::string> paths;  // the arguments that are not switches, in order
  std::set<char> switches;         // switch letters, upper case ("/E/Q/I" gives E, Q, I)
};

SHELL_STATUS ShellMkdir(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output);
SHELL_STATUS ShellRmdir(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output);
SHELL_STATUS ShellXcopy(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output);
SHELL_STATUS ShellCopy(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output);
// "+r" or "-r" stands among the paths.
SHELL_STATUS ShellAttrib(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output);
SHELL_STATUS ShellDel(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output);
SHELL_STATUS ShellDir(const SHELL_ARGUMENTS& arguments, const SHELL_OUTPUT& output);
