#pragma once
// The I/O backplane behind the DSP cards: five slots 0x200 apart. The byte at a slot's address
// identifies the board there (high nibble type: 0 clock, 1 analog in, 2 analog out, 3 AES; low
// nibble revision; 0xF0: empty slot) and is read-only. An AES board's other addresses are
// plain latches; clock and analog boards have one register, at +1, and read 0xFF beyond it (bit
// 0 of the clock board's +1 reads the jitter-free input). An empty slot reads 0xFF and ignores
// writes.
#include <array>
#include <map>

#include "platform/fennapi/cFennCellFaults.h"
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
  void SetJitterFree(bool present) { mJitterFree = present; }

  s32 Master() const { return mMaster; }
  void SetMaster(s32 card) { mMaster = card; }

  cFennCellFaults& Faults() { return mFaults; }

 private:
  static u32 mSlotOf(u32 offset) { return offset / FENN_BACKPLANE_SLOT_SIZE; }
  bool mSlotEmpty(u32 slot) const { return (mSlotIds[slot] & 0xF0) == FENN_EMPTY_SLOT_ID; }
  bool mBoardHas(u32 offset) const;
  u8 mStored(u32 offset) const;

  std::array<u8, FENN_BACKPLANE_SLOTS> mSlotIds{};
  std::map<u32, u8> mLatches;
  bool mJitterFree = false;
  s32 mMaster = -1;
  cFennCellFaults mFaults;
};
