#pragma once
#include "DRAV/Database/DatabaseRecords.h"
#include "DRAV/Mixer/CMIXmapTypes.h"
#include "foundation/Errval.h"
#include "platform/os/Types.h"

class iFennocStandard;
class cIOmanagerSink;

// The I/O cards, buses and word clock of the mainframe. This version drives no I/O
// card yet: Init succeeds without touching the backplane and finds no backplane card, and
// a word-clock request for one of the five sources is accepted without changing the clock.
class cIOmanager {
 public:
  static constexpr u32 kLastWordclockSource = 4;

  cIOmanager() = default;
  cIOmanager(const cIOmanager&) = delete;
  cIOmanager& operator=(const cIOmanager&) = delete;

  ERRVAL Init(iFennocStandard*, cIOmanagerSink*, u32 unitCount) {
    mTable.unitCount = unitCount;
    return 0;
  }
  ERRVAL RequestWordclockSource(u32 source, u8) {
    return source <= kLastWordclockSource ? 0 : ERRVAL_OUT_OF_RANGE;
  }
  // The choice tables: the cards present.
  const IOCardTable& GetIOCardTable() const { return mTable; }

 private:
  IOCardTable mTable{};
};

// Filled by the I/O manager from unit 0's periodic data and read by each unit's card
// mixer; zeroed at construction. The AES validity records are what the card mixers read;
// only the manager gives the bytes a meaning.
struct IO_STATUS_BLOCK {
  AES_VALIDITY_RECORD aes[kAESinputs];
  u8 bytes[64];
};
