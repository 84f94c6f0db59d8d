#pragma once
// Child processes: started from an argument vector (posix_spawn), never through a shell,
// and always reaped.
#include <functional>
#include <string>
#include <vector>

// Runs arguments[0] (a host path) with the inherited environment plus the given
// "NAME=value" settings, hands each line of its standard output to onLine as it comes
// (without its line end), and waits for it to end. False (last error set) when it cannot
// start; otherwise *exitStatus is its exit code, or -1 when a signal ended it.
bool OsRunProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                  const std::function<void(const std::string& line)>& onLine, int* exitStatus);

// Replaces the calling process with the program at hostPath, run with these arguments and
// the inherited environment plus the given settings. Returns only on failure (last error
// set).
bool OsReplaceProcess(const std::string& hostPath, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment);

// Restarting the machine is a hook: the request is recorded (tests install a recorder) and
// answered with 0; the program then ends with OS_REBOOT_EXIT_STATUS, which tells whatever
// started it to restart the machine.
constexpr int OS_REBOOT_EXIT_STATUS = 64;
using OsRebootHook = int (*)();
int OsRequestReboot();
void OsSetRebootHook(OsRebootHook hook);

// Makes path (a Windows path) a symbolic link to an existing host file; false when it cannot.
bool OsLinkFile(const std::string& hostTarget, const std::string& path);
