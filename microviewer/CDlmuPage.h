#pragma once
// The "DLMU Status" page of the viewer sheet without its window: the 32 slot rows, each in the
// pitch or the coefficient format as its "Pitch N" box says.
#include <array>

#include "microviewer/CChipImage.h"
#include "microviewer/RowParts.h"

class CWcsPage;

class CDlmuPage {
 public:
  explicit CDlmuPage(CChipImage& image) : mImage(image) {}
  void LinkWcsPage(CWcsPage* page) { mWcsPage = page; }

  ListRow Row(u32 slot) const;  // decoded afresh at every drawing
  bool Pitch(u32 slot) const { return mPitch[slot]; }
  void PitchBox(u32 slot, bool checked) { mPitch[slot % DLMU_SLOTS] = checked; }
  void AllCoef() { mPitch.fill(false); }
  void AllPitch() { mPitch.fill(true); }
  void Reload();

 private:
  CChipImage& mImage;
  CWcsPage* mWcsPage = nullptr;
  std::array<bool, DLMU_SLOTS> mPitch{};
};
