/*
 * Answers the backplane's byte reads and writes. Read and Write first map the offset to its cell
 * through the fault set. Offset 0 of a slot always answers with the slot's ID byte. Only addresses
 * the board has reach the latch map; others read 0xFF and drop writes.
 */
#include "platform/fennapi/cFennBackplane.h"

namespace {
constexpr u8 kClockType = 0;
constexpr u8 kAesType = 3;
constexpr u32 kControlRegister = 1;
constexpr u8 kJitterFreeBit = 0x01;
}  // namespace

cFennBackplane::cFennBackplane() { mSlotIds.fill(FENN_EMPTY_SLOT_ID); }

bool cFennBackplane::mBoardHas(u32 offset) const {
  const u32 slot = mSlotOf(offset);
  if (mSlotEmpty(slot)) return false;
  // Offset 0x201, for example, is slot 1 at +1, the control register, which any occupied slot has.
  // AES boards have every address of the slot.
  return (mSlotIds[slot] >> 4) == kAesType || offset % FENN_BACKPLANE_SLOT_SIZE == kControlRegister;
}

u8 cFennBackplane::mStored(u32 offset) const {
  const u32 slot = mSlotOf(offset);
  const u32 within = offset % FENN_BACKPLANE_SLOT_SIZE;
  if (within == 0) return mSlotIds[slot];
  if (!mBoardHas(offset)) return 0xFF;
  u8 value = Latch(offset);
  if ((mSlotIds[slot] >> 4) == kClockType && within == kControlRegister) {
    // Bit 0 of the clock board's control register always shows the jitter-free input, whatever was
    // latched there.
    value = static_cast<u8>((value & ~kJitterFreeBit) | (mJitterFree ? kJitterFreeBit : 0));
  }
  return value;
}

u8 cFennBackplane::Read(u32 offset) const {
  const u32 cell = mFaults.Cell(offset);
  return static_cast<u8>(mFaults.Read(cell, mStored(cell)));
}

void cFennBackplane::Write(u32 offset, u8 value) {
  offset = mFaults.Cell(offset);
  if (offset % FENN_BACKPLANE_SLOT_SIZE == 0 || !mBoardHas(offset)) return;
  // The ID byte at +0 and addresses the board lacks ignore writes; the cell, not the raw offset,
  // is what gets stored.
  mLatches[offset] = value;
}

u8 cFennBackplane::Latch(u32 offset) const {
  auto it = mLatches.find(offset);
  return it == mLatches.end() ? 0 : it->second;
}
