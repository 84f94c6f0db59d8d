#pragma once
// The parameters of the delay algorithm's elements: voice delay times and levels, the
// infinite hold, the voices' positions and the diffusion amounts. Each takes its algorithm
// as a cDelay and refuses to start on any other.
#include "algorithms/parameters/GainParameters.h"
#include "algorithms/parameters/cPlugInParameter.h"

class cDelay;

// Binds (with the row's element when asked) and takes the algorithm as a cDelay.
class cDelayParameter : public cPlugInParameter {
protected:
  bool mBindDelay(bool withElement);

  cDelay* mDelay = nullptr;
};

// A voice's delay time in milliseconds, sent in samples.
class cFancyDelay : public cDelayParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

// A voice's level in the decibel law.
class cFancyDelayLevel : public cSimpleTervGain {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;

private:
  cDelay* mDelay = nullptr;
};

class cFancyDelayInfinite : public cDelayParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
};

// A voice's left-right position; the derived classes name the X buses it spans.
class cFancyDelayXPan : public cDelayParameter {
protected:
  cFancyDelayXPan(u32 busCount, u32 busOffset) : mBusCount(busCount), mBusOffset(busOffset) {}
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;

private:
  u32 mBusCount;
  u32 mBusOffset;
};

class cFancyDelayStereoXPan : public cFancyDelayXPan {
public:
  cFancyDelayStereoXPan() : cFancyDelayXPan(2, 0) {}
};

class cFancyDelayQuadXPan : public cFancyDelayXPan {
public:
  cFancyDelayQuadXPan() : cFancyDelayXPan(2, 2) {}
};

class cFancyDelayFiveChannelXPan : public cFancyDelayXPan {
public:
  cFancyDelayFiveChannelXPan() : cFancyDelayXPan(3, 2) {}
};

// A voice's front-rear position; the delay takes it from the rear.
class cFancyDelayYPan : public cDelayParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
};

// The diffusion amounts and scales as proportions of their range.
class cBaseDiffus : public cDelayParameter {
protected:
  bool InitHook() override;
  void FormatShortDisplay(char* text, s16 value) override;
};

class cEarlyDiffus : public cBaseDiffus {
protected:
  ERRVAL mRun() override;
};

class cFeedbackDiffus : public cBaseDiffus {
protected:
  ERRVAL mRun() override;
};

class cBaseDiffusScale : public cBaseDiffus {};

class cDiffusScale : public cBaseDiffusScale {
protected:
  ERRVAL mRun() override;
};

class cFeedbackDiffusScale : public cBaseDiffusScale {
protected:
  ERRVAL mRun() override;
};

cParameter* CreateFancyDelay();
cParameter* CreateFancyDelayLevel();
cParameter* CreateFancyDelayInfinite();
cParameter* CreateFancyStereoXPan();
cParameter* CreateFancyQuadXPan();
cParameter* CreateFancyFiveChannelXPan();
cParameter* CreateFancyDelayYPan();
cParameter* CreateEarlyDiffus();
cParameter* CreateFeedbackDiffus();
cParameter* CreateDiffusScale();
cParameter* CreateFeedbackDiffusScale();
