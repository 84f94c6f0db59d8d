#pragma once
// What the chip image refreshes after each read: the viewer page that asked for it.
class iChipImagePage {
 public:
  virtual ~iChipImagePage() = default;
  virtual void RefreshFromImage() = 0;
};
