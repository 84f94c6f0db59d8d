// The periodic thread: every 30 ms each unit's pass, the card links when asked, and a
// time stamp in the log about every 15 minutes.
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"
#include "foundation/CorvathLog.h"
#include "platform/os/Clock.h"

namespace {
constexpr u32 kPeriodMs = 30;
}

void cDRAV::PeriodicThread(void* drav) {
  static_cast<cDRAV*>(drav)->mPeriodicThread();
  cCorvathThreadBlock::ExitCorvathThread();
}

// The links between the cards' mixers, computed from unit 0 on.
void cDRAV::mRelinkCards() {
  cCardMixer* mixers[kMaxUnits] = {};
  u32 count = 0;
  for (cDSPunit* unit = mFirstUnit(); unit != nullptr && count < kMaxUnits;
       unit = unit->NextUnit())
    mixers[count++] = unit->GetCardMixer();
  cCardMixer::RelinkCards(mixers, count);
}

void cDRAV::mPeriodicThread() {
  mTimesnap.Reset();
  OsSleep(kPeriodMs);
  while (mPeriodicRun.load() != 0) {
    if (mRelink.exchange(0) != 0) mRelinkCards();
    u8 releaseClockMute = 0;
    for (cDSPunit* unit = mFirstUnit(); unit != nullptr; unit = unit->NextUnit())
      releaseClockMute = unit->PeriodicPass(&mIOstatus, releaseClockMute);
    if (mTimesnap.Tick()) LogTimesnap();
    OsSleep(kPeriodMs);
  }
}
