#pragma once
// Who holds a serial device: a device another opener holds is named with its holder in the
// reason an open was refused.
#include <string>
#include <sys/types.h>

// The program that holds the advisory lock of the file (device, inode) as "NAME (process
// PID)", from the kernel's lock table and the process's name; "another process" when that
// cannot be told (the holder is in another process namespace, or the table is unreadable).
std::string SerialDeviceHolder(dev_t device, ino_t inode);
