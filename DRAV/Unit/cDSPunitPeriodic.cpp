// The unit's periodic pass (periodic thread, every 30 ms).
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

namespace {
constexpr u32 kErrorsLogged = 3;
constexpr u8 kReleaseClockMute = 1;
}  // namespace

u8 cDSPunit::PeriodicPass(IO_STATUS_BLOCK* status, u8 releaseClockMute) {
  const ERRVAL error = mCard->GetPeriodicData(mIndex, mPeriodicData);
  if (error != 0) {
    if (++mPeriodicErrors == kErrorsLogged)
      ErrorMessage(error, "Getting periodic data for Unit %d", mIndex);
    return releaseClockMute;
  }
  mMixer.SmoothMeters(mPeriodicData);
  mCheckOpcodes(mPeriodicData);
  mDRAV->DeliverUnitMeters(mIndex, mPartitions.Count() != 0 ? mPeriodicData : nullptr);
  // Unit 0 feeds the I/O manager, which says when a word-clock change has completed.
  if (mIndex == 0) releaseClockMute = mDRAV->PollIOmanager(mPeriodicData, status);
  if (releaseClockMute == kReleaseClockMute) mMixer.RequestMute(MUTE_CLOCK, kAllMixerChannels, false);
  mMixer.RunPeriodicPass(status->aes);
  // Only a run of consecutive failures is reported; any success ends the run.
  if (mPeriodicErrors >= kErrorsLogged) ErrorMessage(ERRVAL_OK, "Getting periodic data for Unit %d", mIndex);
  mPeriodicErrors = 0;
  return releaseClockMute;
}

// A chip that met an invalid opcode raises its flag in the periodic data.
void cDSPunit::mCheckOpcodes(const u8* data) {
  for (u32 z80 = 0; z80 < FENN_Z80_COUNT; ++z80) {
    for (u32 chip = 0; chip < 2; ++chip) {
      const u32 block = FENN_PD_CHIP_BLOCK_0 + FENN_PD_CHIP_Z80_STRIDE * z80 + FENN_PD_CHIP_STRIDE * chip;
      if (data[block + FENN_PD_CHIP_ERROR] == 0) continue;
      ErrorMessage(ERRVAL_FENNOC_Z80_OPCODE, "Unit:%d Z80:%d Tervi:%d OPCODE:%d\n", mIndex, z80, chip,
                   static_cast<s8>(data[block + FENN_PD_CHIP_OPCODE]));
    }
  }
}
