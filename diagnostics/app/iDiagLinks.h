#pragma once
// What the settings form switches at once besides the log: the serial terminal and the
// remote link. The frame hands in the components that do it; until they exist the form
// only stores the flags.
#include "platform/os/Types.h"

class iDiagLinks {
 public:
  virtual ~iDiagLinks() = default;
  // Opens the serial terminal on COM<port> (1 or 2), or closes it; true when it runs
  // afterwards.
  virtual bool EnableTerminal(bool on, s32 port) = 0;
  // Moves the remote link to another port (PELLORANID: 0 for COM1, 1 for COM2); while the
  // remote is enabled the link is started there, whether it ran before or not.
  virtual void MoveRemoteLink(s32 link) = 0;
  // Starts the remote link on a port (PELLORANID), moving it there when it runs elsewhere,
  // or stops it and leaves it on that port.
  virtual void EnableRemoteLink(bool on, s32 link) = 0;
};
