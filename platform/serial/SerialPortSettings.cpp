/*
 * Chooses a device for each of the two ports, in order: the given device, then the handed-over
 * environment variable, then the stored setting. It maps the port's name to that device.
 * SerialPortHandOverSettings writes the environment strings that this lookup reads back in a
 * program started in this one's place.
 */
#include "platform/serial/SerialPortSettings.h"

#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"
#include "platform/serial/SerialPortMap.h"

#include <cstdlib>

void MapSerialPortsFromSettings(const std::string devices[2]) {
  for (int port = 0; port < 2; ++port) {
    std::string device = devices[port];
    const char* handedOver = std::getenv(SERIAL_HAND_OVER_VARIABLES[port]);
    // The environment is consulted only when no device was given.
    if (device.empty() && handedOver != nullptr) device = handedOver;
    if (device.empty()) OsSettingsGetString(ORVEX_SETTINGS_KEY, SETTING_COM_PORTS[port].name, &device);
    // Index 0 becomes "COM1:" through port + 1; a port still without a device is skipped, so any
    // earlier mapping of that name stays.
    if (!device.empty()) SetSerialPortDevice(SerialPortName(port + 1).c_str(), device.c_str());
  }
}

std::string SerialPortName(int port) {
  if (port < 1 || port > 2) return std::string();
  return "COM" + std::to_string(port) + ":";
}

std::vector<std::string> SerialPortHandOverSettings(const std::string devices[2]) {
  std::vector<std::string> settings;
  for (int port = 0; port < 2; ++port) {
    // Example: devices[1] "/dev/ttyUSB0" gives "ORVEX_COM2=/dev/ttyUSB0".
    if (!devices[port].empty()) settings.push_back(std::string(SERIAL_HAND_OVER_VARIABLES[port]) + "=" + devices[port]);
  }
  return settings;
}
