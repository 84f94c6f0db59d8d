#pragma once
// The gain parameters: levels in the decibel law, a percentage gain, the level of a
// reflection and an on/off gain.
#include "algorithms/parameters/cPlugInParameter.h"

// The decibel law and its texts, shared by every level parameter.
class cSimpleTervGain : public cPlugInParameter {
protected:
  // The half-decibel table index of a parameter value.
  static s32 mTranslateParameter(s32 value);
  // The system's dB texts of the law of the working value.
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

// A coefficient of the algorithm in the decibel law.
class cSimpleMagnitude : public cSimpleTervGain {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
};

// A coefficient set in percent of full scale; a negative value inverts it.
class cPercentTervGain : public cSimpleMagnitude {
protected:
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

// The level of a reflection (a delay's coefficient) in the decibel law.
class cReflectionLevel : public cSimpleTervGain {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
};

// A coefficient switched between full scale and off.
class cGainSwitch : public cPlugInParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
};

cParameter* CreateSimpleMagnitude();
cParameter* CreatePercentGain();
cParameter* CreateReflectionLevel();
cParameter* CreateGainSwitch();
