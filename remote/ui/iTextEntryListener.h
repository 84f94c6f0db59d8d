#pragma once
// The listener of the shared text editor: it hears the editor open for it (event 0, when it
// puts its text in) and close (event 1).
#include "platform/os/Types.h"

enum TEXT_EDITOR_EVENT : u32 {
  TEXT_EDITOR_OPENED = 0,
  TEXT_EDITOR_CLOSED = 1,
};

class iTextEntryListener {
 public:
  virtual ~iTextEntryListener() = default;
  virtual void OnTextEntryEvent(u32 id, u32 event, u32 index, u32 value) = 0;
};
