#pragma once
// Stand-in for the delay algorithm of the outside Delay library. It has no delay model of
// its own: it keeps every value its parameters hand it (with a dirty flag), turns voice
// delay times and levels into the base's delays and delay coefficients where the program
// set has delays of those indices (otherwise into values of the voice), sends the base's
// elements through the base's senders, and sends each value the base has no place for to
// chip 0 as a stand-in command ({DELAY_VALUE_OPCODE, post, value number, s32 value}, value
// numbers in DelayTypes.h, fractions in thousandths), so every parameter move is visible
// on the card. Voice indices (voice rows, pans) outside the stand-in's arrays or the
// program set's voice count, and element indices outside its delay count, are ignored. Spin rates over the values 0 to 14 (held to that range):
// slow 0.05 + 0.05 v Hz, fast 0.5 + 0.5 v Hz; a gate's threshold is -3 v dB.
#include "DRAV/Algorithm/cAlgorithm.h"
#include "algorithms/delay/DelayTypes.h"
#include "algorithms/standin/cStandInValues.h"

class cParameter;

class cDelay : public cAlgorithm {
public:
  static constexpr u32 MAX_VOICES = DELAY_INDEXED;
  static constexpr s16 SPIN_STEPS = 14;

  cDelay();
  ~cDelay() override;

  void* GetLocalData() override { return static_cast<cAlgorithm*>(this); }
  u32 GetTypeTag() const override { return ALGORITHM_TAG_DELAY; }
  bool PostProcess(bool post) override;

  // Voices (delay-voice parameters).
  void DeclareSpin(u32 voice, cParameter* parameter);
  void SetSpinDirty(u32 voice, s16 value);
  void SetChorusTypeDirty(u32 voice, CHORUS_TYPE type);
  void SetVoiceRandomizerSource(u32 voice, u32 randomizer, bool on);
  void SetWanderDirty(u32 voice, u32 milliseconds);
  // A voice's delay and level (voice = the row's element index) are the base's delay and
  // delay coefficient of that index where the program set has that delay; the voice
  // delays' sets have none, so there they are kept as values of the voice.
  void SetFancyDelayDirty(u32 voice, u32 samples);
  void SetFancyDelayCoefficientDirty(u32 voice, u32 coefficient, u32 flags);
  void SetFancyDelayInfiniteDirty(s16 value) { mValues.Set(DELAY_INFINITE, value); }
  void SetFancyDelayXDirty(u32 bus, s16 value);
  void SetFancyDelayYDirty(u32 voice, s16 value);
  void SetXbusCount(u32 element, u32 count, u32 offset);
  void SetEarlyDiffusGain(double composite) { mValues.Set(DELAY_EARLY_DIFFUSION, composite); }
  void SetFeedbackDiffusGain(double composite) { mValues.Set(DELAY_FEEDBACK_DIFFUSION, composite); }
  void SetEarlyDiffusorScale(double composite) { mValues.Set(DELAY_EARLY_DIFFUSOR_SCALE, composite); }
  void SetFeedbackDiffusorScale(double composite) {
    mValues.Set(DELAY_FEEDBACK_DIFFUSOR_SCALE, composite);
  }

  CHORUS_TYPE GetChorusType(u32 voice) const;
  double GetSlowSpinFrequency(s16 value) const;
  double GetFastSpinFrequency(s16 value) const;
  // Whole dB, 0 or below.
  s32 TranslateThreshold(s16 value) const;

  // The kept values and declarations, for tests and diagnostics.
  double GetValue(u32 number) const { return mValues.Get(number); }
  cParameter* GetSpinParameter(u32 voice) const;

protected:
  // Derived delays set the base's delays from their own values here, before sending.
  virtual void mPrepareDelays() {}
  // Index checks against the stand-in's arrays and the program set's counts.
  bool mVoiceInRange(u32 voice) const;
  bool mElementInRange(u32 element) const;

  cStandInValues<DELAY_VALUE_COUNT> mValues;

private:
  CHORUS_TYPE mChorusTypes[MAX_VOICES];
  cParameter* mSpinParameters[MAX_VOICES];
};

cAlgorithm* CreateDelayAlgorithm();
