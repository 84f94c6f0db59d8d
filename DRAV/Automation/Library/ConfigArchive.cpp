#include "DRAV/Automation/Library/ConfigArchive.h"

#include "DRAV/Files/cOpenFile.h"
#include "foundation/CorvathFile.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

ERRVAL WriteConfigArchive(const std::string& path, const SESSION_CONFIG& config) {
  ERRVAL result = 0;
  {
    cOpenFile file;
    result = OpenNewCorvathFileReadWrite(path.c_str(), file.Out(), true);
    if (result != 0) return result;
    const CONFIG_ARCHIVE_HEADER header{SESSION_CONFIG_MAGIC, SESSION_CONFIG_VERSION};
    result = WriteCorvathFile(file.Get(), &header, sizeof header, nullptr);
    if (result == 0) result = WriteCorvathFile(file.Get(), &config, sizeof config, nullptr);
  }
  if (result == 0) OsSetFileReadOnly(path, true);
  return result;
}

ERRVAL ReadConfigArchive(const std::string& path, const char* context, SESSION_CONFIG* config) {
  cOpenFile file;
  ERRVAL result = OpenExistingCorvathFileRead(path.c_str(), file.Out(), true);
  if (result != 0) return result;
  CONFIG_ARCHIVE_HEADER header{};
  const std::string headerCaller = std::string(context) + "(reading session hdr)";
  result = ReadCorvathFile(file.Get(), &header, sizeof header, headerCaller.c_str(), nullptr);
  if (result != 0) return result;
  if (header.magic != SESSION_CONFIG_MAGIC || header.version != SESSION_CONFIG_VERSION)
    return ERRVAL_VERSION;
  const std::string bodyCaller = std::string(context) + "(reading session cfg)";
  result = ReadCorvathFile(file.Get(), config, sizeof *config, bodyCaller.c_str(), nullptr);
  // Name and notes from a file end within their fields.
  config->summary.name[SESSION_NAME_LENGTH] = '\0';
  config->summary.notes[SESSION_NOTES_LENGTH] = '\0';
  return result;
}
