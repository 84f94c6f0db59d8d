#pragma once
// A program started on a serial line: its standard input and output are the device,
// opened and locked as the port object opens it, so no one else (the boot link trying to
// reopen) can open the line while the program runs.
#include <functional>
#include <string>
#include <vector>

// Starts arguments[0] (a host path, no shell) detached, on a raw 57600 baud line whose
// reads wait for data and which takes no flow-control characters. The launcher keeps its own
// descriptor until the program has ended and been reaped, then switches exclusive mode off
// and closes it, and calls onExit (when given) with the exit status (-1 when killed).
// False when the device cannot be opened exclusively or the program cannot start.
bool StartOnSerialDevice(const std::vector<std::string>& arguments, const char* devicePath,
                         std::function<void(int exitStatus)> onExit = {});
