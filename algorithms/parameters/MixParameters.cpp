/*
 * Implements the mix, master and diffusion parameters, all bound to the algorithm without an
 * element. cSimpleMix declares itself global-capable at mix index 0 and records the global-mix
 * state at start; mResetGlobal reports whether that state has changed since then.
 */
#include "algorithms/parameters/MixParameters.h"

#include <new>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Parameter/ParameterText.h"

namespace {
constexpr u32 GLOBAL_MIX_INDEX = 0;
}  // namespace

bool cSimpleMix::InitHook() {
  // Set before mBind, so the global fields are in place when binding runs.
  mGlobalCapable = 1;
  mGlobalIndex = GLOBAL_MIX_INDEX;
  mGlobalNow = GetGlobalMix() ? 1 : 0;
  return mBind();
}

ERRVAL cSimpleMix::mRun() {
  mAlgorithm->SetMixDirty(mCompositeValue);
  return 0;
}

void cSimpleMix::FormatShortDisplay(char* text, s16 value) {
  if (value == 0) {
    ParameterText::Short(text, "Dry");
  } else if (value == mMaximum) {
    ParameterText::Short(text, "Wet");
  } else {
    ParameterText::Short(text, "%3d%%", value);
  }
}

bool cSimpleMix::mResetGlobal() {
  // Returns true only when the global-mix state has flipped since start or since the last call,
  // and stores the new state.
  const u8 now = GetGlobalMix() ? 1 : 0;
  const bool changed = now != mGlobalNow;
  mGlobalNow = now;
  return changed;
}

void cMasterParameter::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%3d%%", value);
}

bool cDiffus::InitHook() { return mBind(); }

ERRVAL cDiffus::mRun() {
  mAlgorithm->SetDiffusGain(mCompositeValue);
  return 0;
}

void cDiffus::FormatShortDisplay(char* text, s16 value) { ParameterText::Short(text, "%3d", value); }

cParameter* CreateSimpleMix() { return new (std::nothrow) cSimpleMix; }
cParameter* CreateMasterParameter() { return new (std::nothrow) cMasterParameter; }
cParameter* CreateDiffus() { return new (std::nothrow) cDiffus; }
