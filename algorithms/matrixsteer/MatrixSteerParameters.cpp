/*
 * Implements the decoder's eight parameters. Each one binds to the decoder at init and hands its
 * value to one decoder setter on every run, showing texts from fixed tables or number formats.
 * InitHook accepts the owner's algorithm only by its type tag, so a run before a successful init,
 * or after a refused one, forwards nothing. The Create functions are the factories the parameter
 * table names, and each returns null when allocation fails.
 */
#include "algorithms/matrixsteer/MatrixSteerParameters.h"

#include <new>

#include "DRAV/Parameter/ParameterText.h"
#include "DRAV/Parameter/cParameterOwner.h"
#include "algorithms/plugins/PluginExport.h"
#include "platform/enums/Errval.h"

namespace {
const char* const kLockTexts[] = {"Unlocked", "Locked"};
const char* const kWidthTexts[] = {"Normal", "Wide"};
const char* const kStageTexts[] = {"Rear", "Neutral", "Front"};
const char* const kBypassTexts[] = {"Normal", "Bypass"};
// Sixteen pairs of corner frequencies, one for each value 0 to 15 of the roll-off row; the long
// table holds the same pairs in the same order.
const char* const kRollOffShort[] = {"2.2 4.9",  "2.4 5.9",  "2.7 6.8",  "3.1 8.1",
                                     "3.4 9.6",  "3.8 12.0", "4.2 15.0", "4.8 20.0",
                                     "5.3 20.0", "5.8 20.0", "6.2 20.0", "6.7 20.0",
                                     "7.2 20.0", "7.7 20.0", "8.3 20.0", "9.0 20.0"};
const char* const kRollOffLong[] = {
    "2.2KHz 4.9KHz", "2.4KHz 5.9KHz", "2.7KHz 6.8KHz", "3.1KHz 8.1KHz",
    "3.4KHz 9.6KHz", "3.8KHz 12KHz",  "4.2KHz 15KHz",  "4.8KHz 20KHz",
    "5.3KHz 20KHz",  "5.8KHz 20KHz",  "6.2KHz 20KHz",  "6.7KHz 20KHz",
    "7.2KHz 20KHz",  "7.7KHz 20KHz",  "8.3KHz 20KHz",  "9.0KHz 20KHz"};
}  // namespace

bool cMatrixSteerParameter::InitHook() {
  cAlgorithm* algorithm = GetOwner() != nullptr ? GetOwner()->GetAlgorithm() : nullptr;
  // A missing owner or an algorithm with another tag fails the hook, and the test expects the
  // start to fail with ERRVAL_HOOK_FAILED.
  if (algorithm == nullptr || algorithm->GetTypeTag() != ALGORITHM_TAG_MATRIX_STEER) return false;
  mDecoder = static_cast<cMatrixSteer*>(algorithm);
  return true;
}

ERRVAL cMatrixSteerParameter::mRun() {
  // The setter only stores the value and marks the decoder's item dirty; the bytes go out at the
  // decoder's next PostProcess.
  if (mDecoder != nullptr) (mDecoder->*mSetter)(GetValue());
  return ERRVAL_OK;
}

void cMatrixSteerChoice::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%s", ParameterText::TableText(mTexts, mCount, value));
}

void cMatrixSteerNamedEnds::FormatShortDisplay(char* text, s16 value) {
  // Value 0 and mHigh show names; any other value shows right-aligned in four places, so 20 shows
  // "  20".
  if (value == 0) {
    ParameterText::Short(text, "%s", mLowText);
  } else if (value == mHigh) {
    ParameterText::Short(text, "%s", mHighText);
  } else {
    ParameterText::Short(text, "%4d", value);
  }
}

cLockParameter::cLockParameter() : cMatrixSteerChoice(&cMatrixSteer::SetLockDirty, kLockTexts) {}
// The high ends 45 here and 15 for sensitivity match the maxima of those rows in the table.
cDivParameter::cDivParameter() : cMatrixSteerNamedEnds(&cMatrixSteer::SetDivDirty, 45, "LR", "Center") {}
cWidParameter::cWidParameter() : cMatrixSteerChoice(&cMatrixSteer::SetWidDirty, kWidthTexts) {}
cStgParameter::cStgParameter() : cMatrixSteerChoice(&cMatrixSteer::SetStgDirty, kStageTexts) {}
cReqParameter::cReqParameter() : cMatrixSteerParameter(&cMatrixSteer::SetReqDirty) {}
cSenParameter::cSenParameter() : cMatrixSteerNamedEnds(&cMatrixSteer::SetSenDirty, 15, "Low", "High") {}
cDelParameter::cDelParameter() : cMatrixSteerParameter(&cMatrixSteer::SetDelDirty) {}
cBypParameter::cBypParameter() : cMatrixSteerChoice(&cMatrixSteer::SetBypDirty, kBypassTexts) {}

void cReqParameter::FormatShortDisplay(char* text, s16 value) {
  // Value 5 shows "3.8 12.0" here and "3.8KHz 12KHz" in the long display.
  ParameterText::Short(text, "%s", ParameterText::TableText(kRollOffShort, value));
}
void cReqParameter::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%s", ParameterText::TableText(kRollOffLong, value));
}

void cDelParameter::FormatShortDisplay(char* text, s16 value) { ParameterText::Short(text, "%4d MS", value); }
// The long text has two spaces before MS, so 40 gives "  40  MS".
void cDelParameter::FormatLongDisplay(char* text, s16 value) { ParameterText::Long(text, "%4d  MS", value); }

PLUGIN_EXPORT cParameter* CreateLockParameter() { return new (std::nothrow) cLockParameter; }
PLUGIN_EXPORT cParameter* CreateDivParameter() { return new (std::nothrow) cDivParameter; }
PLUGIN_EXPORT cParameter* CreateWidParameter() { return new (std::nothrow) cWidParameter; }
PLUGIN_EXPORT cParameter* CreateStgParameter() { return new (std::nothrow) cStgParameter; }
PLUGIN_EXPORT cParameter* CreateReqParameter() { return new (std::nothrow) cReqParameter; }
PLUGIN_EXPORT cParameter* CreateSenParameter() { return new (std::nothrow) cSenParameter; }
PLUGIN_EXPORT cParameter* CreateDelParameter() { return new (std::nothrow) cDelParameter; }
PLUGIN_EXPORT cParameter* CreateBypParameter() { return new (std::nothrow) cBypParameter; }
