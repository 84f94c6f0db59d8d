// The meters of every DSP unit, handed to the attached user interfaces once per
// periodic pass.
#include "DRAV/System/UnitMeters.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/interface/iDRAVuserInterface.h"

// Unit numbers past kMaxUnits are ignored; without periodic data the unit's buffer is zeroed, so
// the interfaces receive empty meters.
void cDRAV::DeliverUnitMeters(u32 unit, const u8* periodicData) {
  if (unit >= kMaxUnits) return;
  METER_BUFFER& meters = mMeterBuffers[unit];
  if (periodicData != nullptr)
    BuildUnitMeters(periodicData, &meters);
  else
    meters = METER_BUFFER{};
  SendMetersToUIs(unit, &meters);
}

// Under the broadcast mutex, an interface that has fetched its last copy gets the meters copied
// in; otherwise they are folded into its unread copy with AccumulateMeters. Interfaces without a
// record or mark for the unit are skipped.
void cDRAV::SendMetersToUIs(u32 unit, const METER_BUFFER* meters) {
  if (meters == nullptr || mBroadcastMutex == nullptr ||
      !WaitForCorvathMutex(mBroadcastMutex, CORVATH_INFINITE))
    return;
  for (auto* node = static_cast<cListReferenceHanger*>(mAttachedUIs.ListFirst()); node != nullptr;
       node = node->NextReferenceHanger()) {
    auto* ui = static_cast<iDRAVuserInterface*>(node->GetReference());
    METER_BUFFER* copy = ui->MeterRecord(unit);
    u8* fetched = ui->MeterFetchedMark(unit);
    if (copy == nullptr || fetched == nullptr) continue;
    ui->GrabMeters();
    if (*fetched != 0) {
      *copy = *meters;
      *fetched = 0;
    } else {
      AccumulateMeters(copy, *meters);
    }
    ui->FreeMeters();
  }
  ReleaseCorvathMutex(mBroadcastMutex);
}
