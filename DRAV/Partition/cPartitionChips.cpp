// The chip commands of the partition's algorithm. The first failing chip command is
// latched for the life of the partition: from then on every chip command is counted as
// refused and not sent.
#include "DRAV/Partition/cPartition.h"

#include <algorithm>

namespace {
// The largest piece of a download that one bulk load carries.
constexpr u32 DOWNLOAD_PIECE_BYTES = 24;
}  // namespace

bool cPartition::mChipAddress(u32 chip, u32* z80, u32* dspChip) const {
  if (chip >= GetChipCount()) return false;
  *z80 = mDescriptor[MD_CHIPS + 2 * chip];
  *dspChip = mDescriptor[MD_CHIPS + 2 * chip + 1];
  return true;
}

bool cPartition::mRefuseLatched(ERRVAL* error) {
  *error = mDSPError.load();
  if (*error == 0) return false;
  mRefusedChipCommands.fetch_add(1);
  return true;
}

void cPartition::mLatch(ERRVAL error) {
  if (error == 0) return;
  ERRVAL none = 0;
  mDSPError.compare_exchange_strong(none, error);
}

template <class SEND>
ERRVAL cPartition::mChipCommand(u32 chip, SEND send) {
  u32 z80 = 0, dspChip = 0;
  if (!mChipAddress(chip, &z80, &dspChip)) return mDSPError.load();
  ERRVAL err = 0;
  if (mRefuseLatched(&err)) return err;
  err = send(z80, dspChip);
  mLatch(err);
  return err;
}

ERRVAL cPartition::DSPcommand(u32 chip, const u8* bytes, u32 length) {
  return mChipCommand(chip, [&](u32 z80, u32 dspChip) {
    return mUnitLink->SendDSPcommand(z80, dspChip, bytes, length);
  });
}

ERRVAL cPartition::ExtensionDSPcommand(u32 chip, const void* bytes, u32 length) {
  return mChipCommand(chip, [&](u32 z80, u32 dspChip) {
    return mUnitLink->SendExtensionCommand(z80, dspChip, bytes, length);
  });
}

ERRVAL cPartition::DownloadChip(u32 chip, u16 address, const u8* data, u32 length) {
  return mChipCommand(chip, [&](u32 z80, u32 dspChip) {
    ERRVAL err = 0;
    for (u32 at = address; length > 0 && err == 0;) {
      const u32 piece = std::min(length, DOWNLOAD_PIECE_BYTES);
      err = mUnitLink->BulkLoad(z80, dspChip, at, piece, data);
      at += piece;
      data += piece;
      length -= piece;
    }
    return err;
  });
}
