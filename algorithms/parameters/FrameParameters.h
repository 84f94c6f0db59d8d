#pragma once
// The parameters of the frame delay: the delay in frames, the frame rate it counts in and
// a trim in quarter frames per delay. Each takes its algorithm as a cFrameDelay and refuses
// to start on any other.
#include "algorithms/parameters/cPlugInParameter.h"

class cFrameDelay;

class cFrameParameter : public cPlugInParameter {
protected:
  bool mBindFrame(bool withElement);

  cFrameDelay* mFrame = nullptr;
};

class cFrameDelayParameter : public cFrameParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

class cFrameTrimParameter : public cFrameParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

class cFrameDisplayParameter : public cFrameParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

cParameter* CreateFrameDelayParameter();
cParameter* CreateFrameTrimParameter();
cParameter* CreateFrameDisplayParameter();
