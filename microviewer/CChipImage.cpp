/*
 * Reads one chip's four regions into the byte image and moves bytes between image and chip through
 * the card interface registered for the calling process. SelectChip sets card, Z80 and the chip's
 * memory window, and Reload keeps the current image as the snapshot before ReadImage refills it,
 * so later differences show as changes. ReadImage reads each region in transfers of at most 8
 * bytes, or 4 for ADF with a latch write before each, then numbers the XMOQ steps and refreshes
 * the remembered page. Each transfer is retried while the card answers queue full, up to 50 tries.
 */
#include "microviewer/CChipImage.h"

#include <algorithm>

namespace {
// Chip 0 uses the first window and any other chip number the second; every chip offset is added to
// the window.
constexpr u32 kChipWindows[2] = {0x3000, 0x8000};
constexpr u32 kMaxTransfer = 8;
constexpr u32 kAdfTransfer = 4;
constexpr u32 kAdfReadLatch = 0xB0A;
constexpr u8 kAdfLatchValue = 0;  // the location the latch names before each ADF read
constexpr u32 kQueueFullTries = 50;
constexpr u32 kAdfImageOffset = 0x820;
constexpr u32 kXmoqPlane = 4;
constexpr u8 kXmoqBit = 0x10;
}  // namespace

const std::array<CChipImage::Region, 4> CChipImage::kRegions = {{
    {0x000, 0x600, 1280},  // WCS
    {0x500, 0x400, 288},   // DLMU
    {0x620, 0x200, 512},   // XMOQ
    {kAdfImageOffset, 0x000, 384},  // ADF
}};

CChipImage::CChipImage(CMicroListerApp& app) : mApp(app) {}

void CChipImage::SelectChip(u32 card, u32 z80, u32 chip) {
  mCard = card;
  mZ80 = z80;
  mChip = chip;
  // `chip != 0` is 0 or 1, so chip 5 also picks 0x8000. Nothing is read here.
  mWindow = kChipWindows[chip != 0];
}

void CChipImage::Reload(iChipImagePage* page) {
  mPage = page;
  // The snapshot is taken before the read, so it holds the previous read plus any edits made
  // since.
  mSnapshot = mImage;
  ReadImage();
}

void CChipImage::ReadImage() {
  // Every decoded record is dropped, so GetStep decodes the new bytes.
  for (WcsStep& step : mSteps) step.decoded = false;
  for (const Region& region : kRegions) {
    const bool adf = region.imageOffset == kAdfImageOffset;
    const u32 transfer = adf ? kAdfTransfer : kMaxTransfer;
    for (u32 done = 0; done < region.length; done += transfer) {
      // For example, WCS takes 160 transfers of 8 and ADF 96 transfers of 4. The min trims the
      // last transfer when a length is not a multiple.
      const u32 count = std::min(transfer, region.length - done);
      if (adf) WriteChipBytes(&kAdfLatchValue, 1, kAdfReadLatch);
      u8 buffer[kMaxTransfer];
      // A failed read leaves those image bytes as they were, and no error is reported.
      if (ReadChipBytes(buffer, count, region.chipOffset + done)) {
        std::copy_n(buffer, count, mImage.begin() + region.imageOffset + done);
      }
    }
  }
  // This runs after all the reads because it reads plane 4 of the new image.
  mNumberXmoqSteps();
  if (mPage != nullptr) mPage->RefreshFromImage();
}

void CChipImage::mNumberXmoqSteps() {
  u32 next = 0;
  for (u32 s = 0; s < WCS_STEPS; ++s) {
    // Flagged steps are numbered from 0 in step order, so flags on steps 3 and 7 give 0 and 1.
    // Unflagged steps keep their old number.
    if (mImage[0x100 * kXmoqPlane + s] & kXmoqBit) mSteps[s].xmoqNumber = next++;
  }
}

void CChipImage::WriteChipBytes(const u8* data, u32 count, u32 chipOffset) {
  iFennocStandard* card = mApp.InterfaceOfThisProcess();
  // With no interface registered for this process, the write is dropped.
  if (card == nullptr) return;
  for (u32 tries = 0; tries < kQueueFullTries; ++tries) {
    // The loop stops at any result other than queue full, errors included.
    if (card->WriteZ80Memory(mCard, mZ80, 0, mWindow + chipOffset, count, data) != ERRVAL_FENNOC_QUEUE_FULL) return;
  }
}

bool CChipImage::ReadChipBytes(u8* buffer, u32 count, u32 chipOffset) {
  iFennocStandard* card = mApp.InterfaceOfThisProcess();
  // Reading goes through the local 8-byte buffer, so larger counts are refused. The caller's
  // buffer changes only on success.
  if (card == nullptr || count > kMaxTransfer) return false;
  u8 transfer[kMaxTransfer];
  for (u32 tries = 0; tries < kQueueFullTries; ++tries) {
    const ERRVAL result = card->ReadZ80Memory(mCard, mZ80, 0, mWindow + chipOffset, count, transfer);
    if (result == ERRVAL_FENNOC_QUEUE_FULL) continue;
    if (result != ERRVAL_OK) return false;
    std::copy_n(transfer, count, buffer);
    return true;
  }
  return false;
}
