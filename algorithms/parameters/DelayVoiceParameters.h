#pragma once
// The parameters of one voice of the delay algorithm (the voice is the first value of the
// row's extra list): modulation rate or gate threshold, chorus type, randomizer source and
// wander. Each takes its algorithm as a cDelay and refuses to start on any other.
#include "algorithms/parameters/cPlugInParameter.h"

class cDelay;

class cDelayVoiceParameter : public cPlugInParameter {
protected:
  bool InitHook() override;

  cDelay* mDelay = nullptr;
};

// The spin of a voice: a rate for the random chorus types, a threshold for the gates.
class cFancySpin : public cDelayVoiceParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

class cFancyChorusType : public cDelayVoiceParameter {
protected:
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

class cStereoVoiceChorusSource : public cDelayVoiceParameter {
protected:
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

class cFancyWander : public cDelayVoiceParameter {
protected:
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

cParameter* CreateFancySpin();
cParameter* CreateFancyStereoChorusType();
cParameter* CreateStereoVoiceChorusSource();
cParameter* CreateFancyWander();
