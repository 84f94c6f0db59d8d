#pragma once
// Stand-in for the reverb algorithm of the outside Reverb library. It has no
// reverberation model: it keeps every value its parameters hand it (with a dirty flag),
// sends the base's elements through the base's senders, and sends each value the base has
// no place for to chip 0 as a stand-in command (cStandInValues: {REVERB_VALUE_OPCODE,
// post, value number, s32 value}, fractions in thousandths), so every parameter move is
// visible on the card. Values by number:
//   0 mid RT (composite, thousandths)     6 ambience (value)
//   1 bass multiplier (thousandths)       7 spin (value)
//   2 definition (composite, thousandths) 8 wander (whole milliseconds)
//   3 shape (value)                       9 tilt (thousandths)
//   4 spread (value)                      10 predelay (samples)
//   5 scale (value)                       11 rear predelay (samples)
// Size and section time are plain formulas: size = 1.03^scale metres, section time =
// size / 343 seconds at the current scale value. The mid RT (its composite value) and the
// scale (its value over the maximum its parameter declares) also drive the diffusors that
// follow them.
#include "DRAV/Algorithm/cAlgorithm.h"
#include "algorithms/standin/cStandInValues.h"

class cParameter;

// An opcode the chip programs of the base do not use (1, 5 to 10, 23, 25, 33).
constexpr u8 REVERB_VALUE_OPCODE = 0x70;

enum REVERB_VALUE : u32 {
  REVERB_MID_RT = 0,
  REVERB_BASS_MULTIPLIER,
  REVERB_DEFINITION,
  REVERB_SHAPE,
  REVERB_SPREAD,
  REVERB_SCALE,
  REVERB_AMBIENCE,
  REVERB_SPIN,
  REVERB_WANDER,
  REVERB_TILT,
  REVERB_PREDELAY,
  REVERB_REAR_PREDELAY,
  REVERB_VALUE_COUNT
};

class cReverb : public cAlgorithm {
public:
  static constexpr double SIZE_BASE = 1.03;       // metres per scale step, as a power
  static constexpr double SPEED_OF_SOUND = 343.0;  // metres per second

  cReverb();
  ~cReverb() override;

  void* GetLocalData() override { return static_cast<cAlgorithm*>(this); }
  u32 GetTypeTag() const override { return mTypeTag; }
  bool InitHook(ALG_INIT_STRUCT* description) override;
  bool PostProcess(bool post) override;

  // What the reverb parameters declare when they start.
  void DeclareMidRT(cParameter* parameter) { mMidRT = parameter; }
  void DeclareBassRT(u32 element) { mBassRTElement = element; }
  void DeclareShape(s16 maximum) { mShapeMaximum = maximum; }
  void DeclareSpread(s16 maximum) { mSpreadMaximum = maximum; }
  void DeclareScale(s16 maximum) { mScaleMaximum = maximum; }

  void SetMidRTDirty(double composite);
  void SetBassRTDirty(double multiplier) { mValues.Set(REVERB_BASS_MULTIPLIER, multiplier); }
  void SetDefinitionDirty(double composite) { mValues.Set(REVERB_DEFINITION, composite); }
  void SetShapeDirty(s16 value) { mValues.Set(REVERB_SHAPE, value); }
  void SetSpreadDirty(s16 value) { mValues.Set(REVERB_SPREAD, value); }
  void SetScaleDirty(u32 value);
  void SetAmbienceDirty(u32 value) { mValues.Set(REVERB_AMBIENCE, value); }
  void SetSpinDirty(u32 value) { mValues.Set(REVERB_SPIN, value); }
  void SetWanderDirty(u32 milliseconds) { mValues.Set(REVERB_WANDER, milliseconds); }
  void SetTiltDirty(double tilt) { mValues.Set(REVERB_TILT, tilt); }
  void SetPredelayDirty(u32 samples) { mValues.Set(REVERB_PREDELAY, samples); }
  void SetRearPredelayDirty(u32 samples) { mValues.Set(REVERB_REAR_PREDELAY, samples); }

  // Size in metres of a scale value; the section time in seconds at the current scale.
  double GetScale(s32 value) const;
  double GetSectionTime() const;

  // The kept values and declarations, for tests and diagnostics.
  double GetValue(REVERB_VALUE number) const { return mValues.Get(number); }
  bool IsValueDirty(REVERB_VALUE number) const { return mValues.IsDirty(number); }
  cParameter* GetMidRTParameter() const { return mMidRT; }
  u32 GetBassRTElement() const { return mBassRTElement; }
  s16 GetShapeMaximum() const { return mShapeMaximum; }
  s16 GetSpreadMaximum() const { return mSpreadMaximum; }
  s16 GetScaleMaximum() const { return mScaleMaximum; }

private:
  u32 mTypeTag;
  cStandInValues<REVERB_VALUE_COUNT> mValues;
  u32 mScale;
  cParameter* mMidRT;
  u32 mBassRTElement;
  s16 mShapeMaximum;
  s16 mSpreadMaximum;
  s16 mScaleMaximum;
};

cAlgorithm* CreateReverbAlgorithm();
