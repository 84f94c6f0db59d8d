#pragma once
// An AES/EBU card: four receivers and four transmitters, its routing byte, and the
// clock reference and drive bits. It also counts each receiver's clean polls.
#include "DRAV/IO/cIOCard.h"

constexpr u32 kAESChannels = 4;

class cAESCard final : public cIOCard {
 public:
  cAESCard(iFennocStandard* card, u32 slot, u32 indexInKind, u8 revision);

  void AttachClockReference() override;
  void DetachClockReference() override;
  void EnableClockDrive() override;
  void DisableClockDrive() override;
  void SetMute(bool on) override;
  void SetDoubleSpeed(bool on) override;
  ERRVAL Init() override;

  // The reset pulse after a rate change.
  void PulseReset();
  // Backplane address of receiver i's status register.
  u32 ReceiverStatusAddress(u32 receiver) const;
  // Takes one poll's status byte of each receiver; the mask of valid receivers (a receiver
  // is valid from the poll after 20 clean polls in a row: bits 3 and 4 clear).
  u32 UpdateValidity(const u8 status[kAESChannels]);
  u32 ValidMask() const { return mValidMask; }
  void ClearValidity();

 private:
  void mWriteControl() { mWrite(kControl, mControl); }
  void mWriteMode(u8 mode);
  static constexpr u32 kControl = 0x20;
  static constexpr u32 kMode = 0x40;
  static constexpr u32 kReset = 0x62;
  static constexpr u32 kRouting = 0x80;

  u8 mReceiverSetup[kAESChannels] = {};     // shadow of B+0x103+0x20i
  u8 mTransmitterSetup[kAESChannels] = {};  // shadow of B+0x182+0x20i
  u8 mCounters[kAESChannels] = {};
  u32 mValidMask = 0;
};
