/*
 * Keeps one process-wide map from port name to device path behind a single mutex, so setting and
 * finding can run on any thread; a null or empty path removes a name's entry.
 */
#include "platform/serial/SerialPortMap.h"

#include <map>
#include <mutex>

namespace {

// The lock and the map are function-local statics, built on first call, so they exist even for
// callers that run during static initialization.
std::mutex& MapLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, std::string>& PortMap() {
  static std::map<std::string, std::string> map;
  return map;
}

}  // namespace

void SetSerialPortDevice(const char* portName, const char* devicePath) {
  if (portName == nullptr) return;
  std::lock_guard<std::mutex> guard(MapLock());
  if (devicePath == nullptr || *devicePath == '\0') {
    PortMap().erase(portName);
  } else {
    PortMap()[portName] = devicePath;
  }
}

std::string FindSerialPortDevice(const char* portName) {
  if (portName == nullptr) return {};
  std::lock_guard<std::mutex> guard(MapLock());
  auto found = PortMap().find(portName);
  // The path is returned by value, so it stays valid after the lock is released.
  return found == PortMap().end() ? std::string() : found->second;
}

std::string SerialPortOpenProblem(const std::string& device, const std::string& reason) {
  // Example: device "/dev/ttyS0" with reason "busy" gives "cannot open /dev/ttyS0: busy"; an empty
  // device ignores the reason.
  return device.empty() ? SERIAL_PORT_NO_DEVICE : "cannot open " + device + ": " + reason;
}
