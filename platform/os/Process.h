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
