#include "platform/fennapi/cFennBackplane.h"

cFennBackplane::cFennBackplane() { mSlotIds.fill(FENN_EMPTY_SLOT_ID); }

u8 cFennBackplane::Read(u32 offset) const {
  const u32 slot = mSlotOf(offset);
  if (offset % FENN_BACKPLANE_SLOT_SIZE == 0) return mSlotIds[slot];
  if (mSlotEmpty(slot)) return 0xFF;
  return Latch(offset);
}

void cFennBackplane::Write(u32 offset, u8 value) {
  const u32 slot = mSlotOf(offset);
  if (offset % FENN_BACKPLANE_SLOT_SIZE == 0 || mSlotEmpty(slot)) return;
  mLatches[offset] = value;
}

u8 cFennBackplane::Latch(u32 offset) const {
  auto it = mLatches.find(offset);
  return it == mLatches.end() ? 0 : it->second;
}
