#pragma once
// The "Configuration" page of the viewer sheet without its window: three groups of two radio
// buttons choosing card, Z80 and chip. It opens with the first button of each group checked,
// as the model's selection is; a click selects the chip, nothing is read until a reload.
#include <array>

#include "microviewer/CChipImage.h"

class CTervConfig {
 public:
  enum Group { kCard, kZ80, kChip };

  explicit CTervConfig(CChipImage& image) : mImage(image) {}

  void Click(Group group, u32 button);
  u32 Checked(Group group) const { return mChecked[group]; }

 private:
  CChipImage& mImage;
  std::array<u32, 3> mChecked{};
};
