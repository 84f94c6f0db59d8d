/*
 * Builds the bar's seven items on the same link and panel. Creation and every frame signal are
 * forwarded in the order the items were added: sample rate, clock source, automation state, lock,
 * machine status, then the mix and I/O global indicators.
 */
#include "remote/widgets/cStatusBar.h"

cStatusBar::cStatusBar(cLinkSender* sender, cPanelModel& panel) {
  mItems.push_back(std::make_unique<cSampleRateBox>(sender, panel));
  mItems.push_back(std::make_unique<cClockSourceBox>(sender, panel));
  mItems.push_back(std::make_unique<cAutomationStateBox>(sender, panel));
  mItems.push_back(std::make_unique<cLockIndicator>(sender, panel));
  mItems.push_back(std::make_unique<cMachineStatusField>(sender, panel));
  mItems.push_back(std::make_unique<cGlobalIndicator>(sender, panel, cGlobalIndicator::GLOBAL_MIX));
  mItems.push_back(std::make_unique<cGlobalIndicator>(sender, panel, cGlobalIndicator::GLOBAL_IO));
}

void cStatusBar::CreatePart() {
  for (auto& item : mItems) item->CreatePart();
}

void cStatusBar::OnFrameSignal(const cAsyncMsg& message) {
  for (auto& item : mItems) item->OnFrameSignal(message);
}
