#pragma once
#include "DRAV/Mixer/CMIXmapTypes.h"
#include "platform/os/Types.h"

class iFennocStandard;
class cIOmanagerSink;

// The I/O cards, buses and word clock of the mainframe. This version drives no I/O
// card yet: Init succeeds without touching the backplane, and a word-clock request
// is accepted without changing the clock.
class cIOmanager {
 public:
  cIOmanager() = default;
  cIOmanager(const cIOmanager&) = delete;
  cIOmanager& operator=(const cIOmanager&) = delete;

  ERRVAL Init(iFennocStandard*, cIOmanagerSink*, u32) { return 0; }
  ERRVAL RequestWordclockSource(u32, u8) { return 0; }
};

// Filled by the I/O manager from unit 0's periodic data and read by each unit's card
// mixer; zeroed at construction. The AES validity records are what the card mixers read;
// only the manager gives the bytes a meaning.
struct IO_STATUS_BLOCK {
  AES_VALIDITY_RECORD aes[kAESinputs];
  u8 bytes[64];
};
