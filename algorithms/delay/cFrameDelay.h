#pragma once
// Stand-in for the frame delay of the outside Delay library: a delay set in video frames
// at a frame rate, with a trim in quarter frames for each of the eight delays. Each base
// delay e gets trunc((frames + trim e / 4) / rate x sample rate) samples.
#include "algorithms/delay/cDelay.h"

class cFrameDelay : public cDelay {
public:
  static constexpr u32 FRAME_DELAYS = 8;

  cFrameDelay();
  ~cFrameDelay() override;

  void SetFrameDelayDirty(s16 frames);
  void SetFrameTrimDirty(u32 element, s16 quarterFrames);
  void SetFrameDisplayType(FRAME_DISPLAY_TYPE type);
  FRAME_DISPLAY_TYPE GetFrameDisplayType() const { return mDisplayType; }
  // The frame delay in milliseconds at the current frame rate.
  double GetFrameDelay() const;
  // Frames per second of a display type (30 for one outside the table).
  static double FrameRate(FRAME_DISPLAY_TYPE type);

protected:
  void mPrepareDelays() override;

private:
  s16 mFrames;
  s16 mTrims[FRAME_DELAYS];
  FRAME_DISPLAY_TYPE mDisplayType;
  bool mDelaysChanged;
};

cAlgorithm* CreateFrameDelayAlgorithm();
