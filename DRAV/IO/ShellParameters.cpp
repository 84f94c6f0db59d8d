// The parameters of the I/O shells and the display-only master gain.
#include <cstdio>

#include "DRAV/IO/cIOShell.h"
#include "DRAV/IO/cMasterGainParameter.h"
#include "DRAV/IO/cShellGainParameter.h"
#include "DRAV/IO/cShellMixer.h"
#include "DRAV/IO/cShellPanXParameter.h"
#include "DRAV/IO/cShellPanYParameter.h"

namespace {
// Gain-table index of the values 0 to 14; from there +2 per step up to 175 at value 26,
// then +1 per step up to 199 (0 dB) at value 50.
constexpr s32 kCoarseSteps[] = {0, 19, 31, 55, 79, 91, 103, 109, 115, 121, 127, 133, 139, 145, 151};
// Index of kCoarseSteps' last entry; above it, up to value 26, each step adds two table indices.
constexpr s16 kLastCoarse = 14;
constexpr s16 kLastDouble = 26;

// Formats into a short display buffer, cut off at SHORT_DISPLAY_SIZE.
void Put(char* text, const char* format, int value) {
  std::snprintf(text, cParameter::SHORT_DISPLAY_SIZE, format, value);
}

void PutText(char* text, const char* words) {
  std::snprintf(text, cParameter::SHORT_DISPLAY_SIZE, "%s", words);
}
}  // namespace

// The shell comes from the mixer held as local data; false when there is no mixer or it gives no
// shell.
bool cShellParameter::InitHook() {
  auto* mixer = static_cast<cShellMixer*>(GetLocalData());
  mShell = mixer != nullptr ? mixer->GetShell() : nullptr;
  return mShell != nullptr;
}

// Out-of-range values give index 0. E.g. 20 gives 151 + 2 × 6 = 163, and 50 gives 151 + 2 × 12 +
// 24 = 199.
s32 cShellGainParameter::GainIndex(s16 value) {
  if (value < 0 || value > MAX_STEP) return 0;
  if (value <= kLastCoarse) return kCoarseSteps[value];
  if (value <= kLastDouble) return kCoarseSteps[kLastCoarse] + 2 * (value - kLastCoarse);
  return kCoarseSteps[kLastCoarse] + 2 * (kLastDouble - kLastCoarse) + (value - kLastDouble);
}

// The value goes through the gain index to a coefficient for this parameter's channel; without a
// shell nothing is set and 0 is still returned.
ERRVAL cShellGainParameter::mRun() {
  if (mShell != nullptr) mShell->SetGain(mChannel(), GetCoefficientDB(GainIndex(mCurrentValue)));
  return 0;
}

void cShellGainParameter::FormatShortDisplay(char* text, s16 value) {
  // Zeroed so the text stays terminated should GetDisplayDB write less.
  char db[cParameter::LONG_DISPLAY_SIZE] = {};
  GetDisplayDB(GainIndex(value), db);
  // The gain table gives at most five characters here ("-99.5"): "%s dB" fits.
  std::snprintf(text, cParameter::SHORT_DISPLAY_SIZE, "%.5s dB", db);
}

ERRVAL cShellPanXParameter::mRun() {
  if (mShell != nullptr) mShell->PanX(mChannel(), static_cast<u32>(mCurrentValue));
  return 0;
}

void cShellPanXParameter::FormatShortDisplay(char* text, s16 value) {
  switch (value) {
    case 0: PutText(text, "L"); break;
    case 25: PutText(text, "MidL"); break;
    case 50: PutText(text, "Center"); break;
    case 75: PutText(text, "MidR"); break;
    case 100: PutText(text, "R"); break;
    // Off the named positions the distance from centre is shown: 30 gives L20, 60 gives R10.
    default: value < 50 ? Put(text, "L%d", 50 - value) : Put(text, "R%d", value - 50);
  }
}

ERRVAL cShellPanYParameter::mRun() {
  // Y is turned round for the shell: front, 100, is sent as 0 and rear, 0, as 100.
  if (mShell != nullptr) mShell->PanY(mChannel(), static_cast<u32>(100 - mCurrentValue));
  return 0;
}

void cShellPanYParameter::FormatShortDisplay(char* text, s16 value) {
  switch (value) {
    case 0: PutText(text, "Rear"); break;
    case 50: PutText(text, "Center"); break;
    case 100: PutText(text, "Front"); break;
    // Here R means rear: 30 gives R20, 80 gives F30.
    default: value < 50 ? Put(text, "R%d", 50 - value) : Put(text, "F%d", value - 50);
  }
}

// Right-aligned in three places: 7 shows as "  7%".
void cMasterGainParameter::FormatShortDisplay(char* text, s16 value) { Put(text, "%3d%%", value); }

// The factories that the parameter tables name in their factory fields.
cParameter* CreateShellGainParameter() { return new cShellGainParameter; }
cParameter* CreateShellPanXParameter() { return new cShellPanXParameter; }
cParameter* CreateShellPanYParameter() { return new cShellPanYParameter; }
cParameter* CreateMasterGainParameter() { return new cMasterGainParameter; }
