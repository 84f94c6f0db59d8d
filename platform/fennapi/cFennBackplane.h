#pragma once
// The I/O backplane behind the DSP cards: five slots 0x200 apart. The byte at a slot's address
// identifies the board there (high nibble type, low nibble revision; 0xF0: empty slot) and is
// read-only; every other address of an occupied slot is a plain latch. An empty slot reads 0xFF
// and ignores writes.
#include <array>
#include <map>

#include "platform/fennapi/iFennocStandard.h"

class cFennBackplane {
 public:
  cFennBackplane();

  static bool InRange(u32 offset) { return offset < FENN_BACKPLANE_SLOTS * FENN_BACKPLANE_SLOT_SIZE; }
  u8 Read(u32 offset) const;
  void Write(u32 offset, u8 value);

  u8 SlotId(u32 slot) const { return mSlotIds[slot]; }
  void SetSlotId(u32 slot, u8 id) { mSlotIds[slot] = id; }
  // The latch as last written (0 when never written), for tests and for boards' status bytes.
  u8 Latch(u32 offset) const;
  void SetLatch(u32 offset, u8 value) { mLatches[offset] = value; }

  s32 Master() const { return mMaster; }
  void SetMaster(s32 card) { mMaster = card; }

 private:
  static u32 mSlotOf(u32 offset) { return offset / FENN_BACKPLANE_SLOT_SIZE; }
  bool mSlotEmpty(u32 slot) const { return (mSlotIds[slot] & 0xF0) == FENN_EMPTY_SLOT_ID; }

  std::array<u8, FENN_BACKPLANE_SLOTS> mSlotIds{};
  std::map<u32, u8> mLatches;
  s32 mMaster = -1;
};
