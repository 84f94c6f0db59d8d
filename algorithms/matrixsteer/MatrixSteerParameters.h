#pragma once
// The decoder's eight settings as parameters: each hands its value to one setter of the
// decoder and shows its own texts.
#include "DRAV/Parameter/cParameter.h"
#include "algorithms/matrixsteer/cMatrixSteer.h"

// Shared by the eight: the owner's algorithm must carry the decoder's tag before it is
// taken as the decoder; each run hands the current value to the class's setter.
class cMatrixSteerParameter : public cParameter {
 protected:
  using SETTER = void (cMatrixSteer::*)(double);
  explicit cMatrixSteerParameter(SETTER setter) : mSetter(setter) {}
  bool InitHook() override;
  ERRVAL mRun() override;

 private:
  SETTER mSetter;
  cMatrixSteer* mDecoder = nullptr;
};

// A setting with one text per value, the same in both displays.
class cMatrixSteerChoice : public cMatrixSteerParameter {
 protected:
  template <u32 N>
  cMatrixSteerChoice(SETTER setter, const char* const (&texts)[N])
      : cMatrixSteerParameter(setter), mTexts(texts), mCount(N) {}
  void FormatShortDisplay(char* text, s16 value) override;

 private:
  const char* const* mTexts;
  u32 mCount;
};

// A number whose two ends have names.
class cMatrixSteerNamedEnds : public cMatrixSteerParameter {
 protected:
  cMatrixSteerNamedEnds(SETTER setter, s16 high, const char* lowText, const char* highText)
      : cMatrixSteerParameter(setter), mHigh(high), mLowText(lowText), mHighText(highText) {}
  void FormatShortDisplay(char* text, s16 value) override;

 private:
  s16 mHigh;
  const char* mLowText;
  const char* mHighText;
};

class cLockParameter : public cMatrixSteerChoice {
 public:
  cLockParameter();
};
class cDivParameter : public cMatrixSteerNamedEnds {
 public:
  cDivParameter();
};
class cWidParameter : public cMatrixSteerChoice {
 public:
  cWidParameter();
};
class cStgParameter : public cMatrixSteerChoice {
 public:
  cStgParameter();
};
// Rear dynamic roll-off: a pair of corner frequencies per value.
class cReqParameter : public cMatrixSteerParameter {
 public:
  cReqParameter();

 protected:
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};
class cSenParameter : public cMatrixSteerNamedEnds {
 public:
  cSenParameter();
};
// Rear delay in milliseconds.
class cDelParameter : public cMatrixSteerParameter {
 public:
  cDelParameter();

 protected:
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};
class cBypParameter : public cMatrixSteerChoice {
 public:
  cBypParameter();
};

cParameter* CreateLockParameter();
cParameter* CreateDivParameter();
cParameter* CreateWidParameter();
cParameter* CreateStgParameter();
cParameter* CreateReqParameter();
cParameter* CreateSenParameter();
cParameter* CreateDelParameter();
cParameter* CreateBypParameter();
