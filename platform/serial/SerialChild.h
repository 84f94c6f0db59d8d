#pragma once
// A program started on a serial line. The line is opened and locked as the port object
// opens it, so no one else (the boot link trying to reopen) can open it while the program
// runs; the program talks to it through a socket that the launcher relays to and from the
// line. So what the program does to its own terminal as it ends (the ZModem sender
// flushes its line on exit) cannot drop its last bytes before the far end has read them.
#include <functional>
#include <string>
#include <vector>

// Starts arguments[0] (a host path, no shell) detached, its standard input and output
// relayed to and from a raw 57600 baud line that takes no flow-control characters. The
// launcher holds the line until the program has ended, every byte it wrote has gone to
// the line, and it has been reaped; then it switches exclusive mode off, closes the line
// and calls onExit (when given) with the exit status (-1 when killed). False when the
// device cannot be opened exclusively or the program cannot start.
bool StartOnSerialDevice(const std::vector<std::string>& arguments, const char* devicePath,
                         std::function<void(int exitStatus)> onExit = {});
