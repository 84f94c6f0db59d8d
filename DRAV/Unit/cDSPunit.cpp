#include "DRAV/Unit/cDSPunit.h"

#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/Command/CommandRouting.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/interface/cCommand.h"
#include "foundation/CorvathLog.h"
#include "platform/fennapi/iFennocStandard.h"

namespace {
constexpr ERRVAL kNoEvent = 8;
constexpr ERRVAL kTimedOut = 25;
constexpr ERRVAL kUnknownCommand = 400;
constexpr ERRVAL kNoUnit = 401;
constexpr ERRVAL kUnitRingFull = 411;
constexpr u32 kThreadStartWaitMs = 4000;
constexpr u32 kUnitReadyWaitMs = 45000;
constexpr u8 kLedCommandBit = 1;
constexpr u8 kLedBits = 7;
constexpr u32 kTargetUnit = 1;
}  // namespace

cDSPunit::cDSPunit(cDRAV* drav, u32 index, const FENN_UNIT_ENTRY* unitEntry,
                   iFennocStandard* card, u32 baseAddressNormal, u32 baseAddressDouble)
    : mDRAV(drav),
      mIndex(index),
      mUnitEntry(unitEntry),
      mCard(card),
      mBaseAddress{baseAddressNormal, baseAddressDouble} {}

cDSPunit::~cDSPunit() {
  if (mUnitThreadBlock.IsLaunched()) {
    if (!mUnitThreadBlock.PostCorvathThreadMessage(kMsgExit, 0))
      ErrorMessage(kUnitRingFull, "Shutdown");
    WaitForCorvathThreadEnd(&mUnitThreadBlock, CORVATH_INFINITE);
  }
  if (mInitDoneEvent != nullptr) DeleteCorvathEvent(mInitDoneEvent);
}

ERRVAL cDSPunit::CreateUnitThreads() {
  mInitDoneEvent = CreateCorvathEvent();
  void* started = CreateCorvathEvent();
  if (mInitDoneEvent == nullptr || started == nullptr) {
    if (started != nullptr) DeleteCorvathEvent(started);
    ErrorMessage(kNoEvent, "Creating Corvath Event");
    return kNoEvent;
  }
  ERRVAL result = 0;
  if (!mUnitThreadBlock.LaunchCorvathThread(&cDSPunit::UnitThread, this,
                                            CORVATH_PRIORITY_ABOVE_NORMAL, started,
                                            "Unit Thread")) {
    ErrorMessage(kTimedOut, "Booting thread");
    result = kTimedOut;
  } else if (!WaitForCorvathEvent(started, kThreadStartWaitMs)) {
    ErrorMessage(kTimedOut, "Waiting for thread startup");
    result = kTimedOut;
  }
  if (result != 0) ErrorMessage(result, "Creating Corvath Event");
  DeleteCorvathEvent(started);
  return result;
}

ERRVAL cDSPunit::WaitForUnitReady() {
  if (mInitDoneEvent == nullptr || !WaitForCorvathEvent(mInitDoneEvent, kUnitReadyWaitMs))
    mCardStatus = kTimedOut;
  return mCardStatus;
}

u8 cDSPunit::PeriodicPass(IO_STATUS_BLOCK*, u8 releaseClockMute) { return releaseClockMute; }

void cDSPunit::SetLedValue(u8 value) {
  mLedValue = value & kLedBits;
  mSendLed();
}

void cDSPunit::mSendLed() { mDRAV->GetCMIXdatabase()->SetLED(mIndex, mLedValue.load()); }

void cDSPunit::SignalSampleRateChange() {
  if (!mUnitThreadBlock.PostCorvathThreadMessage(kMsgRateChange, 0))
    ErrorMessage(kUnitRingFull, "SignalSampleRateChange");
}

bool cDSPunit::PostUnitCommand(cCommand* command) {
  const u16 id = command->target == kTargetUnit ? kMsgUnitCommand : kMsgPartitionCommand;
  return mUnitThreadBlock.PostCorvathThreadMessage(id, reinterpret_cast<std::uintptr_t>(command));
}

void cDSPunit::UnitThread(void* unit) {
  static_cast<cDSPunit*>(unit)->mUnitThread();
  cCorvathThreadBlock::ExitCorvathThread();
}

ERRVAL cDSPunit::mInitialiseCard() {
  ERRVAL result = mCard->RunBootDiagnostics(mIndex);
  if (result != 0) {
    ErrorMessage(result, "Failed boot diags");
    return result;
  }
  result = mCard->InitAudioKernel(mIndex);
  if (result != 0) ErrorMessage(result, "Audio Kernel Init");
  return result;
}

void cDSPunit::mUnitThread() {
  mCardStatus = mInitialiseCard();
  SetCorvathEvent(mInitDoneEvent);
  for (;;) {
    u16 id = 0;
    std::uintptr_t value = 0;
    u32 flags = 0;
    if (!mUnitThreadBlock.WaitForCorvathThreadMessage(&id, &value, &flags, CORVATH_INFINITE))
      continue;
    cCommand* command = reinterpret_cast<cCommand*>(value);
    switch (id) {
      case kMsgUnitCommand:
        mRunUnitCommand(command);
        break;
      case kMsgPartitionCommand:
        mRunPartitionCommand(command);
        break;
      case kMsgExit:
        mDrainRing();
        return;
      default:  // a rate change has no partition to rebuild yet
        break;
    }
  }
}

void cDSPunit::mRunUnitCommand(cCommand* command) {
  mLedValue |= kLedCommandBit;
  mSendLed();
  mLedValue &= static_cast<u8>(kLedBits & ~kLedCommandBit);
  mSendLed();
  CompleteCommand(command, kUnknownCommand);
}

void cDSPunit::mRunPartitionCommand(cCommand* command) {
  // No partition carries the command's tag while the unit is unpartitioned.
  if (auto result = RouteToPartition(nullptr, command)) CompleteCommand(command, *result);
}

void cDSPunit::mDrainRing() {
  u16 id = 0;
  std::uintptr_t value = 0;
  u32 flags = 0;
  while (mUnitThreadBlock.WaitForCorvathThreadMessage(&id, &value, &flags, 0)) {
    cCommand* command = reinterpret_cast<cCommand*>(value);
    if (id == kMsgUnitCommand) CompleteCommand(command, kNoUnit);
    if (id == kMsgPartitionCommand) mRunPartitionCommand(command);
  }
}
