/*
 * Applies parsed description lines and the matching typed test calls to the library's state by
 * writing straight into cFennAPI's private members. It takes no lock and checks no index, so the
 * caller must hold the library lock and must have range-checked cards, units and banks first.
 * Presence, DPRAM size and faults go to the cards, while slot ids, jitter-free input and backplane
 * faults go to the backplane.
 */
#pragma once
// Inside the simulated card library: what applies description lines to the card's state.
#include "platform/fennapi/cFennAPI.h"

// Applies description lines to the card's state; the caller holds the library lock.
class cFennAPI::cDescriber : public iFennDescriptionTarget {
 public:
  explicit cDescriber(cFennAPI& api) : mApi(api) {}

  void SetCardPresent(u32 card, bool present) override { mApi.mCards[card]->present = present; }
  void SetDpramBytes(u32 bytes) override {
    // Every card slot is resized, whether or not the card is present.
    for (auto& card : mApi.mCards) card->SetDpramBytes(bytes);
  }
  // Only the stored set-up value changes; nothing on the cards is touched here.
  void SetZ80Budget(u32 instructions) override { mApi.mSetup.z80InstructionsPerCall = instructions; }
  void SetSlotId(u32 slot, u8 id) override { mApi.mBackplane.SetSlotId(slot, id); }
  void SetJitterFree(bool present) override { mApi.mBackplane.SetJitterFree(present); }
  void SetInitResult(ERRVAL result) override { mApi.mInitResult = result; }
  u32 InjectFault(const FennFault& fault) override { return mApi.mFaults.Add(fault); }
  void StickBits(const FennPlace& place, u32 cell, u32 mask, bool high) override {
    FaultsOf(place).Stick(cell, mask, high);
  }
  void AliasBit(const FennPlace& place, u32 bit) override { FaultsOf(place).Alias(bit); }
  // Each case only sets its flag and nothing here clears it, so planting the same fault twice has
  // no further effect.
  void PlantZ80Fault(u32 card, u32 z80, FennZ80Fault fault) override {
    FennZ80Faults& faults = mApi.mCards[card]->Z80(z80).Faults();
    switch (fault) {
      case FennZ80Fault::ProgramsHang: faults.programsHang = true; break;
      case FennZ80Fault::ChipBusHangs: faults.chipBusHangs = true; break;
      case FennZ80Fault::NoSignal: faults.noSignal = true; break;
      case FennZ80Fault::DeadMailbox: faults.deadMailbox = true; break;
    }
  }
  void StopClocks(u32 card) override { mApi.mCards[card]->deadClock = true; }
  void SetLinkFault(u32 card, u32 device, u32 port, const FennLinkFault& fault) override {
    mApi.mCards[card]->SetLinkFault(device, port, fault);
  }

 private:
  // Chip and DRAM places count two chip devices per Z80, so unit 3 means Z80 1, device 1. A
  // backplane place ignores card, unit and bank.
  cFennCellFaults& FaultsOf(const FennPlace& place) {
    cFennCard& card = *mApi.mCards[place.card];
    switch (place.store) {
      case FennStore::Dpram: return card.Z80(place.unit).DpramFaults();
      case FennStore::Sram: return card.Z80(place.unit).SramFaults(place.bank);
      case FennStore::Chip: return card.Z80(place.unit / 2).ChipDevice(place.unit % 2).Faults();
      case FennStore::Dram: return card.Z80(place.unit / 2).ChipDevice(place.unit % 2).DramFaults();
      case FennStore::CmixMemory: return card.Cmix(place.unit).MemoryFaults();
      case FennStore::CmixRegister: return card.Cmix(place.unit).RegisterFaults();
      case FennStore::Backplane: break;
    }
    return mApi.mBackplane.Faults();
  }

  cFennAPI& mApi;
};
