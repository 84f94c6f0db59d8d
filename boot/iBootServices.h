#pragma once
// What a boot session asks of its services: texts and messages to its remote, the log,
// the program files, updates, installs and maintenance, and its decision. The boot
// services implement it; tests give a recording double, so the session's message table and
// state machine run without a port.
#include "platform/os/Types.h"

#include <string>

namespace boot {

struct REMOTE_IMAGE_HEADER;

class iBootServices {
public:
  virtual ~iBootServices() = default;

  virtual u32 LinkNumber() const = 0;
  virtual u32 Decision() const = 0;
  virtual void SetDecision(u32 decision) = 0;

  virtual void LogLine(const std::string& line) = 0;
  virtual void Display(const std::string& text) = 0;
  virtual int SendSystemMessage(u16 id, u32 n, const void* data) = 0;

  virtual const std::string& Path(u32 index) const = 0;
  virtual bool FileExists(const std::string& path, bool report) = 0;
  virtual int ReadImageHeader(REMOTE_IMAGE_HEADER* header) = 0;

  virtual int UpdateRemote(u16 messageId, u32 imagePathIndex) = 0;
  virtual int FindInstallDisc() = 0;
  // The volume label of the disc FindInstallDisc found (at most 20 characters).
  virtual std::string DiscLabel() = 0;
  virtual bool CheckInstallDisc() = 0;
  virtual int InstallFromDisc() = 0;
  virtual void RestoreFactoryDefaults() = 0;
  virtual void EraseUserItems() = 0;
  virtual int CopyLogToFloppy() = 0;
};

}  // namespace boot
