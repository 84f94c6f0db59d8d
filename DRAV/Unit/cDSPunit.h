#pragma once
// One DSP card of the control core (unit i serves card i).
//
// This version runs the unit thread with the card initialisation (boot diagnostics and
// audio kernel) and the command entry of the command road; it has no partitions, no
// card mixer and no background thread yet. Unit commands are answered "unknown
// command" (400) and partition commands "no partition" (403), which is what an
// unpartitioned unit answers.
#include "DRAV/Command/iCommandUnit.h"
#include "DRAV/IO/cIOmanager.h"
#include "foundation/CorvathList.h"
#include "foundation/CorvathThread.h"
#include "platform/os/Types.h"

#include <atomic>

class cDRAV;
class iCommandPartition;
class cDSPunit;
class iFennocStandard;
struct FENN_UNIT_ENTRY;

// Recomputes the links between the cards' mixers, from the first unit on. The units
// have no card mixer yet, so there is nothing to link.
inline void RelinkCardMixers(cDSPunit*) {}

class cDSPunit final : public cListHanger, public iCommandUnit {
 public:
  cDSPunit(cDRAV* drav, u32 index, const FENN_UNIT_ENTRY* unitEntry, iFennocStandard* card,
           u32 baseAddressNormal, u32 baseAddressDouble);
  ~cDSPunit() override;

  // "Creating DRAV Threads": the events and the unit thread.
  ERRVAL CreateUnitThreads();
  // "Starting up units": waits up to 45000 ms for the card initialisation; its status.
  ERRVAL WaitForUnitReady();
  // The periodic pass; returns the release-clock-mute byte for the next unit.
  u8 PeriodicPass(IO_STATUS_BLOCK* status, u8 releaseClockMute);

  // Posts a rate change to the unit thread.
  void SignalSampleRateChange();

  // The front LEDs: bits 0 to 2, sent to the card through the mixer-block database.
  void SetLedValue(u8 value);
  u8 GetLedValue() const { return mLedValue.load(); }
  // The DSP base address that partitions hand to their algorithm at each speed.
  u32 GetDSPBaseAddress(bool doubleSpeed) const { return mBaseAddress[doubleSpeed ? 1 : 0]; }

  // The partition at a position (0 = first); null when there is none.
  iCommandPartition* GetPartitionAt(u32 position) {
    (void)position;
    return nullptr;
  }

  // iCommandUnit
  u32 GetUnitID() const override { return mIndex; }
  bool PostUnitCommand(cCommand* command) override;

  cDSPunit* NextUnit() const { return static_cast<cDSPunit*>(ListNext()); }

 private:
  enum : u16 { kMsgUnitCommand = 0, kMsgPartitionCommand = 1, kMsgRateChange = 2, kMsgExit = 3 };

  static void UnitThread(void* unit);
  void mUnitThread();
  ERRVAL mInitialiseCard();
  void mRunUnitCommand(cCommand* command);
  void mRunPartitionCommand(cCommand* command);
  // Completes the commands still queued when the thread ends.
  void mDrainRing();
  void mSendLed();

  cDRAV* mDRAV;
  u32 mIndex;
  const FENN_UNIT_ENTRY* mUnitEntry;  // kept for the partitions; not read yet
  iFennocStandard* mCard;
  u32 mBaseAddress[2];
  void* mInitDoneEvent = nullptr;
  cCorvathThreadBlock mUnitThreadBlock;
  std::atomic<ERRVAL> mCardStatus{0};
  std::atomic<u8> mLedValue{0};
};
