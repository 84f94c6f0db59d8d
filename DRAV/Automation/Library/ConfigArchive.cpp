/*
 * Writes a session configuration as a magic-and-version header followed by the raw SESSION_CONFIG
 * bytes, and reads it back after checking that header.
 */
#include "DRAV/Automation/Library/ConfigArchive.h"

#include "DRAV/Files/cOpenFile.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

#include <cstring>
#include <vector>

ERRVAL WriteConfigArchive(const std::string& path, const SESSION_CONFIG& config) {
  // Made writable, then replaced whole: a process that dies mid-write leaves the old
  // archive, read-only again only after the next whole write.
  OsSetFileAttributesNormal(path);
  std::vector<u8> bytes(sizeof(CONFIG_ARCHIVE_HEADER) + sizeof config);
  const CONFIG_ARCHIVE_HEADER header{SESSION_CONFIG_MAGIC, SESSION_CONFIG_VERSION};
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &config, sizeof config);
  if (!OsWriteStoredFile(path, bytes.data(), static_cast<u32>(bytes.size())))
    return LogFileFailure(ERRVAL_FILE_WRITE, "Writing %s", path.c_str());
  // Reached only after the whole write succeeds; a failed write returns with the file still
  // writable.
  OsSetFileReadOnly(path, true);
  return 0;
}

ERRVAL ReadConfigArchive(const std::string& path, const char* context, SESSION_CONFIG* config) {
  cOpenFile file;
  ERRVAL result = OpenExistingCorvathFileRead(path.c_str(), file.Out(), true);
  if (result != 0) return result;
  CONFIG_ARCHIVE_HEADER header{};
  // The caller strings name both the context and the part being read, so a context of "Open" logs
  // as "Open(reading session hdr)".
  const std::string headerCaller = std::string(context) + "(reading session hdr)";
  result = ReadCorvathFile(file.Get(), &header, sizeof header, headerCaller.c_str(), nullptr);
  if (result != 0) return result;
  // A wrong magic or version returns before the body is read, which leaves *config untouched.
  if (header.magic != SESSION_CONFIG_MAGIC || header.version != SESSION_CONFIG_VERSION)
    return ERRVAL_VERSION;
  const std::string bodyCaller = std::string(context) + "(reading session cfg)";
  // A failed body read still gets the terminators below, and its error is what the function
  // returns.
  result = ReadCorvathFile(file.Get(), config, sizeof *config, bodyCaller.c_str(), nullptr);
  // Name and notes from a file end within their fields.
  config->summary.name[SESSION_NAME_LENGTH] = '\0';
  config->summary.notes[SESSION_NOTES_LENGTH] = '\0';
  return result;
}
