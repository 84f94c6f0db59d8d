#pragma once
// The process-wide map from the system's port names ("COM1:", "COM2:") to device paths.
// The host fills it from its settings at start-up; an unmapped name has no device.
#include <string>

void SetSerialPortDevice(const char* portName, const char* devicePath);
// The device path of a port name, or an empty string when it is not mapped.
std::string FindSerialPortDevice(const char* portName);
