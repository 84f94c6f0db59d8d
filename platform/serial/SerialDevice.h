#pragma once
// The exclusive open of a serial device that every user of a line shares: the port
// object, and a program started on the line (the ZModem sender).

#include "platform/os/Types.h"

#include <string>

// Opens a terminal device for reading and writing, locked (flock) and in exclusive mode
// (TIOCEXCL); the descriptor, or -1 when it is missing, busy or not a terminal. Then
// *problem (when given) says why, in the system's words ("No such file or directory",
// "Permission denied"), "in use by NAME (process PID)" for a device another opener holds,
// or "not a terminal"; and *inUse (when given) whether it was refused because another opener
// holds it, the one refusal that passes once that opener lets go.
int OpenExclusiveSerialDevice(const char* devicePath, bool nonBlocking, std::string* problem = nullptr,
                              bool* inUse = nullptr);
// Switches exclusive mode off and closes the descriptor (the lock goes with it).
void ReleaseExclusiveSerialDevice(int fd);

// Sets a raw line at 57600 baud, 8N1: with XON 0xF9 / XOFF 0xFB both ways when
// softwareFlowControl, and reads that wait for minimumRead bytes (0: never wait; the port
// object waits with poll itself).
bool ConfigureSerialLine(int fd, bool softwareFlowControl, u8 minimumRead);
