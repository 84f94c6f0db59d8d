/*
 * Reads the device names for COM1 and COM2 from the settings and maps each port to its device,
 * then maps the MIDI devices.
 */
#include "diagnostics/app/DiagPortMap.h"

#include "platform/midi/MidiSettings.h"
#include "platform/os/Settings.h"
#include "platform/serial/SerialPortMap.h"

#include <string>

namespace {
constexpr const char* kSettingsKey = "HKLM\\Software\\Tervoxa\\Orvex";
constexpr const char* kPortNames[2] = {"COM1:", "COM2:"};
constexpr const char* kPortSettings[2] = {"COM1", "COM2"};
}  // namespace

void MapDiagPorts() {
  for (int port = 0; port < 2; ++port) {
    std::string device;
    // The value names are "COM1" and "COM2", while the ports being mapped carry a trailing colon.
    OsSettingsGetString(kSettingsKey, kPortSettings[port], &device);
    SetSerialPortDevice(kPortNames[port], device.c_str());
  }
  MapMidiDevicesFromSettings("", "");
}
