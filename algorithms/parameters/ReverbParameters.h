#pragma once
// The parameters of the reverb algorithm: reverb times, definition, shape and spread,
// size, predelays, modulation and tilt. Each takes its algorithm as a cReverb through a
// checked downcast and refuses to start on any other algorithm.
#include "algorithms/parameters/cPlugInParameter.h"

class cReverb;

class cReverbParameter : public cPlugInParameter {
protected:
  // Binds (with the reverb tag check when asked) and downcasts; false unless the
  // algorithm is a cReverb.
  bool mBindReverb(bool checkTag);

  cReverb* mReverb = nullptr;
};

// The mid-range reverb time; its texts show the time in seconds.
class cMidRT : public cReverbParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;

private:
  // The reverb time of a value; false where it has none (below 0, no range).
  bool mReverbTime(s16 value, double* seconds);
};

// The bass reverb time as a multiple of the mid-range time.
class cBassRT : public cReverbParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

class cDefinition : public cReverbParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
};

// Shape and spread declare their maximum in force to the reverb when they start.
class cShape : public cReverbParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
};

class cSpread : public cShape {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
};

// The size of the space in metres.
class cScale : public cReverbParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

// The ambience: twice the size of its value. It declares no scale maximum.
class cAmbience : public cScale {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

class cSpin : public cReverbParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
};

// The random wander in steps of 0.05 ms.
class cWander : public cReverbParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

// The tilt between early and late reverberation in tenths.
class cTilt : public cReverbParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

// The predelays in milliseconds, sent in samples.
class cPredelay : public cReverbParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;

  u32 mSamples();
};

class cRearPredelay : public cPredelay {
protected:
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

// The bass multiplier of a value 0 to 25; false outside the table.
bool BassMultiplier(s32 value, double* multiplier);

cParameter* CreateMidRT();
cParameter* CreateBassRT();
cParameter* CreateDefinition();
cParameter* CreateShape();
cParameter* CreateSpread();
cParameter* CreateScale();
cParameter* CreateAmbience();
cParameter* CreateSpin();
cParameter* CreateWander();
cParameter* CreateTilt();
cParameter* CreatePredelay();
cParameter* CreateRearPredelay();
