#include "platform/fennapi/FennFirmwareFiles.h"

#include "platform/fennapi/firmware/DramTestImage.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

std::string FennDramTestPath(const std::string& systemDrive) {
  return systemDrive + "\\Orvex\\Fenn\\DramTest.pci";
}

bool WriteFennDramTestProgram(const std::string& systemDrive) {
  const std::string path = FennDramTestPath(systemDrive);
  void* existing = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (existing != nullptr) {
    OsCloseHandle(existing);
    return true;
  }
  OsCreateFolder(systemDrive + "\\Orvex");
  OsCreateFolder(systemDrive + "\\Orvex\\Fenn");
  void* file = OsOpenFile(path, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateNew);
  if (file == nullptr) return false;
  u32 done = 0;
  const bool written = OsWriteFile(file, kFennDramTestImage, sizeof kFennDramTestImage, &done) &&
                       done == sizeof kFennDramTestImage;
  OsCloseHandle(file);
  return written;
}
