/*
 * Opens the simulated cards: SimulatedCards is written as 3 when missing and then read. That count
 * creates the card API, which prints through DIAGPRINTF_Printf, and Init runs straight after
 * creation.
 */
#include "diagnostics/app/cCardAccessStandIn.h"

#include "diagnostics/app/DiagPrintf.h"
#include "diagnostics/app/DiagSettingsFile.h"
#include "platform/fennapi/FennAPIFactory.h"
#include "platform/os/Settings.h"

namespace {

constexpr const char* kCardCountSetting = "SimulatedCards";
constexpr u32 kDefaultCardCount = 3;

}  // namespace

void cCardAccessStandIn::Open() {
  u32 cards = kDefaultCardCount;
  OsSettingsDefaultNumber(DIAG_REGISTRY_KEY, kCardCountSetting, kDefaultCardCount);
  OsSettingsGetNumber(DIAG_REGISTRY_KEY, kCardCountSetting, &cards);
  mCard = CreateFennAPI(&DIAGPRINTF_Printf, cards);
  mCard->Init();
}
