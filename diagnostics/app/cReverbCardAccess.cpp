#include "diagnostics/app/cReverbCardAccess.h"

#include "diagnostics/app/DiagPrintf.h"
#include "diagnostics/app/DiagSettingsFile.h"
#include "platform/os/Settings.h"

namespace {

constexpr const char* kCardCountSetting = "SimulatedCards";
constexpr u32 kDefaultCardCount = 3;

u32 SimulatedCardCount() {
  u32 cards = kDefaultCardCount;
  OsSettingsDefaultNumber(DIAG_REGISTRY_KEY, kCardCountSetting, kDefaultCardCount);
  OsSettingsGetNumber(DIAG_REGISTRY_KEY, kCardCountSetting, &cards);
  return cards;
}

}  // namespace

cReverbCardAccess::cReverbCardAccess() : mCard(&DIAGPRINTF_Printf, SimulatedCardCount()) {}
