#pragma once
// The programs' one way to fill the port map: COM1 and COM2 take the devices a program was
// given (its --com1 and --com2 options), else the devices the boot console that started it
// was given (ORVEX_COM1 and ORVEX_COM2 in its environment), else the settings values "COM1"
// and "COM2" under the machine's key (platform/os/MachineSettings.h); a port with none
// stays unmapped.
#include <string>
#include <vector>

inline constexpr const char* SERIAL_HAND_OVER_VARIABLES[2] = {"ORVEX_COM1", "ORVEX_COM2"};

// devices[0] for COM1 and devices[1] for COM2; empty: handed over, else from the settings.
void MapSerialPortsFromSettings(const std::string devices[2]);

// The environment settings ("ORVEX_COM1=DEVICE") that hand the given devices to a program
// started in this one's place; none for an empty device.
std::vector<std::string> SerialPortHandOverSettings(const std::string devices[2]);

// "COM1:" for port 1, "COM2:" for port 2 (the settings' port numbers); empty otherwise.
std::string SerialPortName(int port);
