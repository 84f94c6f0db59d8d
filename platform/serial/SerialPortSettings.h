#pragma once
// The programs' one way to fill the port map: COM1 and COM2 take the devices a program was
// given (its --com1 and --com2 options), else the settings values "COM1" and "COM2" under
// the system's key; a port with neither stays unmapped.
#include <string>

inline constexpr const char* SERIAL_SETTINGS_KEY = "HKLM\\Software\\Tervoxa\\Orvex";

// devices[0] for COM1 and devices[1] for COM2; empty: from the settings.
void MapSerialPortsFromSettings(const std::string devices[2]);

// "COM1:" for port 1, "COM2:" for port 2 (the settings' port numbers); empty otherwise.
std::string SerialPortName(int port);
