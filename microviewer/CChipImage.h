#pragma once
// The model of the microcode viewer: a byte image of one Dorazadov chip's control store (WCS),
// DLMU, XMOQ and ADF regions as its Z80 sees them, the snapshot of the image before the last
// read (what differs shows as changed), the decoded steps, slots and entries, and the edits,
// each written to the chip at once. Every chip access goes through the card interface that
// the calling process registered (CMicroListerApp).
//
// Image layout (image offset, chip offset, length):
//   0x000  0x600  1280  WCS: plane k of step s at 0x100 k + s
//   0x500  0x400   288  DLMU: plane k of slot d at 0x500 + 32 k + d
//   0x620  0x200   512  XMOQ: byte j of entry x at 0x620 + 4 x + j
//   0x820  0x000   384  ADF: 96 locations of 4 bytes, read through the read latch
#include <array>
#include <string>

#include "microviewer/CMicroListerApp.h"
#include "microviewer/ChipRecords.h"
#include "microviewer/iChipImagePage.h"

constexpr u32 CHIP_IMAGE_BYTES = 2464;

class CChipImage {
 public:
  explicit CChipImage(CMicroListerApp& app = TheMicroListerApp());

  void SelectChip(u32 card, u32 z80, u32 chip);
  u32 Card() const { return mCard; }
  u32 Z80() const { return mZ80; }
  u32 Chip() const { return mChip; }

  // Remembers the page, keeps the image as the snapshot and reads the chip again.
  void Reload(iChipImagePage* page);
  // Reads the four regions, numbers the XMOQ steps and refreshes the remembered page.
  void ReadImage();

  // Decoded records. A step keeps its record until an edit or a read; a step number is taken
  // modulo 256. Slots and entries decode afresh; an index past the region gives an empty record.
  const WcsStep& GetStep(u32 step);
  // Drops a step's decoded record, so the next GetStep decodes it again.
  void ForgetStep(u32 step) { mSteps[step % WCS_STEPS].decoded = false; }
  DlmuSlot GetDlmuSlot(u32 slot) const;
  XmoqEntry GetXmoqEntry(u32 entry) const;
  static std::string GetRegisterName(u32 index);

  // One transfer of at most 8 bytes; a transfer refused with queue full is tried up to 50
  // times. A read copies into the buffer only on success.
  void WriteChipBytes(const u8* data, u32 count, u32 chipOffset);
  bool ReadChipBytes(u8* buffer, u32 count, u32 chipOffset);

  // Edits: each changes the image and writes the changed bytes to the chip.
  void SetStore(u32 step, u32 reg);
  void SetOperand(u32 step, u32 reg);
  void SetAdd(u32 step, bool flag);
  void SetTimesOne(u32 step, bool flag);
  void SetUseDlmu(u32 step, bool flag);
  void SetDlmuGate(u32 step, bool flag);
  void SetStep(u32 step, bool flag);
  void SetWcsCoefficient(u32 step, double value);
  void SetDlmuCoefficient(const DlmuSlot& slot, double value);
  void SetXmoqOffset(u32 entry, u32 value);
  void SetXmoqRegister(u32 entry, u32 reg);
  void SetMemWrite(u32 entry, bool flag);

  const std::array<u8, CHIP_IMAGE_BYTES>& Image() const { return mImage; }
  const std::array<u8, CHIP_IMAGE_BYTES>& Snapshot() const { return mSnapshot; }

 private:
  struct Region {
    u32 imageOffset;
    u32 chipOffset;
    u32 length;
  };
  static const std::array<Region, 4> kRegions;

  void mDecodeStep(WcsStep& step) const;
  void mNumberXmoqSteps();
  u32 mChangeMask(u32 imageOffset, u32 count, u32 stride, u32 firstBit) const;
  // Sets or clears bits of one image byte, writes it to the chip and drops the step's record.
  void mEditWcs(u32 step, u32 plane, u8 keep, u8 set);
  void mWriteImageByte(u32 imageOffset, u32 chipOffset);

  CMicroListerApp& mApp;
  u32 mCard = 0;
  u32 mZ80 = 0;
  u32 mChip = 0;
  u32 mWindow = 0x3000;
  iChipImagePage* mPage = nullptr;
  std::array<u8, CHIP_IMAGE_BYTES> mImage{};
  std::array<u8, CHIP_IMAGE_BYTES> mSnapshot{};
  std::array<WcsStep, WCS_STEPS> mSteps{};
};
