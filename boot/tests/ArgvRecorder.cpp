// A stand-in for the programs the boot console starts: it writes its argument vector and
// ORVEX_ROOT, separated by '|', to ran.txt in that root, to lock.txt "locked" when it
// could take the root's lock as the started programs do, else the message of the refusal,
// and to ports.txt the devices of COM1 and COM2 it maps as the started programs do.
#include "platform/os/DriveMap.h"
#include "platform/os/RootLock.h"
#include "platform/serial/SerialPortMap.h"
#include "platform/serial/SerialPortSettings.h"

#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* root = std::getenv("ORVEX_ROOT");
  if (root == nullptr) return 1;
  std::ofstream out(std::string(root) + "/ran.txt");
  for (int i = 0; i < argc; ++i) out << argv[i] << '|';
  out << root;
  std::string error;
  std::ofstream(std::string(root) + "/lock.txt") << (ProgramRootLock().Take(root, "ArgvRecorder", &error) ? "locked" : error);
  OsSetPlatformRoot(root);
  const std::string given[2];
  MapSerialPortsFromSettings(given);
  std::ofstream(std::string(root) + "/ports.txt") << FindSerialPortDevice("COM1:") << '|' << FindSerialPortDevice("COM2:");
  return 0;
}
