#pragma once
// The catalogue of every object the mainframe creates: its type, layer and position, and for
// a remote timer its period. Proxies create their object from it; no owner picks numbers.
#include "remote/widgets/RemoteObjects.h"

struct REMOTE_OBJECT_ENTRY {
  u8 id;
  u8 type;
  u8 layer;   // 1 the screen frame, 0 a page's object
  u16 x, y;   // 0 where the type takes no position
  u16 w, h;   // sent by text boxes and multi-line texts only
  u32 periodMs;  // remote timers: the period; 0 for a timer whose caller gives it
};

// The entry of an object id; null for an id the mainframe never creates.
const REMOTE_OBJECT_ENTRY* FindRemoteObject(u8 id);
