#pragma once
// What the boot console's main flow asks of a session: start it, read its decision, tell
// whether its remote left, show a text on its remote, check a program file, announce the
// application start. Destroying a session stops it. The sessions implement it; tests of
// the main flow give doubles.
#include "platform/os/Types.h"

#include <string>

namespace boot {

class iBootSession {
public:
  virtual ~iBootSession() = default;
  // 0 when the remote answered; -1 when it was not found.
  virtual int Start() = 0;
  virtual u32 Decision() const = 0;
  // True once the remote's line hung up (or failed): the remote left, and the session counts
  // as one whose remote was not found. Told after every message the remote sent before it.
  virtual bool RemoteLeft() const = 0;
  virtual void Display(const std::string& text) = 0;
  virtual const std::string& Path(u32 index) const = 0;
  virtual bool FileExists(const std::string& path, bool report) = 0;
  // Sends CSYS_RUN_APP and gives the remote a second to act on it.
  virtual void SendRunApp() = 0;
};

}  // namespace boot
