#pragma once
// The process-wide map from the system's port names ("COM1:", "COM2:") to device paths.
// The host fills it from its settings at start-up; an unmapped name has no device.
#include <string>

void SetSerialPortDevice(const char* portName, const char* devicePath);
// The device path of a port name, or an empty string when it is not mapped.
std::string FindSerialPortDevice(const char* portName);

// Why a port that is mapped to no device cannot be opened.
constexpr const char* SERIAL_PORT_NO_DEVICE = "no device is set for the port";
// Why a program's link could not open its port, as every program tells it: "cannot open
// DEVICE: REASON" with the port's mapped device and the port's own reason
// (cSerialPort::OpenProblem), or SERIAL_PORT_NO_DEVICE when it has none.
std::string SerialPortOpenProblem(const std::string& device, const std::string& reason);
