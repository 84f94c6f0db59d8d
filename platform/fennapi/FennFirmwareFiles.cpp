#include "platform/fennapi/FennFirmwareFiles.h"

#include "platform/fennapi/firmware/DramTestImage.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <cstring>
#include <vector>

namespace {

// True when the file holds exactly the image.
bool HoldsImage(const std::string& path, const u8* image, u32 size) {
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (file == nullptr) return false;
  u32 fileSize = 0;
  std::vector<u8> bytes(size);
  u32 done = 0;
  const bool same = OsGetFileSize(file, &fileSize) && fileSize == size && OsReadFile(file, bytes.data(), size, &done) &&
                    done == size && std::memcmp(bytes.data(), image, size) == 0;
  OsCloseHandle(file);
  return same;
}

}  // namespace

std::string FennDramTestPath(const std::string& systemDrive) {
  return systemDrive + "\\Orvex\\Fenn\\DramTest.pci";
}

bool WriteFennDramTestProgram(const std::string& systemDrive) {
  const std::string path = FennDramTestPath(systemDrive);
  const u32 size = sizeof kFennDramTestImage;
  if (HoldsImage(path, kFennDramTestImage, size)) return true;
  OsCreateFolder(systemDrive + "\\Orvex");
  OsCreateFolder(systemDrive + "\\Orvex\\Fenn");
  // Written whole aside and then put in place in one step, so that a crash leaves either
  // the old file or the new one, never a part.
  const std::string temporary = path + ".new";
  void* file = OsOpenFile(temporary, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
  if (file == nullptr) return false;
  u32 done = 0;
  const bool written = OsWriteFile(file, kFennDramTestImage, size, &done) && done == size && OsFlushFile(file);
  const u32 error = OsGetLastError();
  OsCloseHandle(file);
  OsSetFileAttributesNormal(path);
  OsSetLastError(error);
  if (!written || !OsReplaceFile(temporary, path)) {
    const u32 error = OsGetLastError();
    OsDeleteFile(temporary);
    OsSetLastError(error);
    return false;
  }
  return true;
}
