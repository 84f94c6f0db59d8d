#include "DRAV/Mixer/cCardMixer.h"

#include "DRAV/Mixer/cCMIXdatabase.h"
#include "DRAV/Mixer/cCMIXmaps.h"
#include "DRAV/Mixer/cCardLinks.h"
#include "DRAV/interface/DravTypes.h"
#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "platform/fennapi/iFennocStandard.h"

namespace {
constexpr u32 kUnknownBus = 0xFFFFFFFF;
}  // namespace

// Holds the mixer mutex for a scope; held() is false when the mutex does not exist yet.
class cCardMixer::cLock {
 public:
  explicit cLock(void* mutex) : mMutex(mutex), mHeld(mutex != nullptr && WaitForCorvathMutex(mutex, CORVATH_INFINITE)) {}
  ~cLock() {
    if (mHeld) ReleaseCorvathMutex(mMutex);
  }
  cLock(const cLock&) = delete;
  cLock& operator=(const cLock&) = delete;
  bool held() const { return mHeld; }

 private:
  void* mMutex;
  bool mHeld;
};

cCardMixer::~cCardMixer() {
  if (mMutex != nullptr) DeleteCorvathMutex(mMutex);
}

void cCardMixer::Attach(u32 card, iFennocStandard* fennoc, cCMIXdatabase* cmix, std::atomic<u8>* relinkFlag) {
  mCard = card;
  mFennoc = fennoc;
  mCMIX = cmix;
  mRelinkFlag = relinkFlag;
  mCMIX->SetLED(mCard, 3);
  mMaps[0] = cCMIXmaps::DefaultBlock0Map(card);
  mMaps[1] = cCMIXmaps::DefaultBlock1Map(card);
  mMaps[2] = cCMIXmaps::DefaultBlock2Map();
  mInputs = cCMIXmaps::DefaultInputMap();
  mOutputs = cCMIXmaps::DefaultOutputMap();
  for (u32 a = 0; a < kAESinputs; ++a) mAESbus[a] = kUnknownBus;
}

ERRVAL cCardMixer::mInitStep(ERRVAL error, const char* text) {
  if (error != 0) ErrorMessage(error, "%s", text);
  return error;
}

ERRVAL cCardMixer::Init() {
  ERRVAL error = mCMIX->SetLED(mCard, 7);
  if (error != 0) return error;
  if (mMutex == nullptr) mMutex = CreateCorvathMutex();
  if ((error = mInitStep(mMutex == nullptr ? ERRVAL_SYNC_OBJECT : 0, "Create Mutex")) != 0) return error;
  if ((error = mCMIX->SetLED(mCard, 6)) != 0) return error;
  CMIX_MAP maps[3];
  {
    cLock lock(mMutex);
    for (u32 block = 0; block < 3; ++block) maps[block] = mMaps[block];
  }
  if ((error = mInitStep(mCMIX->InitCMIX_0(mCard, maps[0]), "Init CMIX 0")) != 0) return error;
  if ((error = mCMIX->SetLED(mCard, 4)) != 0) return error;
  if ((error = mInitStep(mCMIX->InitCMIX_1(mCard, maps[1]), "Init CMIX 1")) != 0) return error;
  if ((error = mCMIX->SetLED(mCard, 0)) != 0) return error;
  if ((error = mInitStep(mCMIX->InitDaughtercardCMIX(mCard, maps[2]), "Init Reverb CMIX")) != 0) return error;
  if ((error = mCMIX->SetLED(mCard, 0)) != 0) return error;
  return mInitStep(mFennoc->EnableWordclockProcessing(mCard, 1), "Enable Wordclock processing");
}

ERRVAL cCardMixer::SetCoefficient(u32 half, u32 row, u32 column, double gain) {
  if (half >= kHalves || row >= kRows || column >= kColumns) return ERRVAL_OUT_OF_RANGE;
  cLock lock(mMutex);
  if (!lock.held()) return ERRVAL_UNDEFINED;
  mCoefficients[half][row][column] = {gain, 1};
  return 0;
}

// A newer request for a reason bit cancels the opposite pending request of that bit on
// the same channels, so requests keep their order and each reason keeps its channels.
void cCardMixer::mAddMute(PENDING_REQUESTS* requests, u32 reasons, u32 channelMask, bool set) {
  for (u32 bit = 0; bit < 32; ++bit) {
    if ((reasons >> bit & 1) == 0) continue;
    u32& same = set ? requests->setMask[bit] : requests->clearMask[bit];
    u32& opposite = set ? requests->clearMask[bit] : requests->setMask[bit];
    same |= channelMask;
    opposite &= ~channelMask;
  }
}

ERRVAL cCardMixer::RequestMute(u32 reasons, u32 channelMask, bool set) {
  cLock lock(mMutex);
  if (!lock.held()) return ERRVAL_UNDEFINED;
  mAddMute(&mPending, reasons, channelMask, set);
  return 0;
}

ERRVAL cCardMixer::RequestDoubleSpeed(bool doubleSpeed) {
  cLock lock(mMutex);
  if (!lock.held()) return ERRVAL_UNDEFINED;
  mPending.speedPending = 1;
  mPending.doubleSpeed = doubleSpeed ? 1 : 0;
  return 0;
}

ERRVAL cCardMixer::RequestInputMap(const u32 words[kInputMapWords]) {
  const CMIX_INPUT_MAP inputs = cCMIXmaps::InputMapFromWords(words);
  for (const CMIX_INPUT_ENTRY& input : inputs)
    if (input.sourceBus > kNoSourceBus) return ERRVAL_OUT_OF_RANGE;
  cLock lock(mMutex);
  if (!lock.held()) return ERRVAL_UNDEFINED;
  mRequestedInputs = inputs;
  mInputMapPending = 1;
  // The inputs stay muted while the map changes; the change sequence unmutes them.
  mAddMute(&mPending, MUTE_INPUT_MAP, kAllMixerChannels, true);
  return 0;
}

ERRVAL cCardMixer::RequestOutputMap(const u32 words[kOutputMapWords]) {
  const CMIX_OUTPUT_MAP outputs = cCMIXmaps::OutputMapFromWords(words);
  for (const CMIX_OUTPUT_ENTRY& output : outputs)
    if (output.slot != kNoDestination && (output.link >= kCMIXlinks || output.slot >= kCMIXlinkSlots))
      return ERRVAL_OUT_OF_RANGE;
  {
    cLock lock(mMutex);
    if (!lock.held()) return ERRVAL_UNDEFINED;
    mOutputs = outputs;
  }
  if (mRelinkFlag != nullptr) mRelinkFlag->store(1);
  return 0;
}

ERRVAL cCardMixer::mWriteChips(const u32* descriptor, const CHIP_ROUTING* entries, s32 timeoutMs) {
  u32 chips = 0, firstPosition = 0;
  ERRVAL error = cChipRouting::CheckDescriptor(descriptor, &chips, &firstPosition);
  if (error != 0) return error;
  cLock lock(mMutex);
  if (!lock.held()) return ERRVAL_UNDEFINED;
  for (u32 chip = 0; chip < chips; ++chip)
    cCMIXmaps::SetChipEntries(&mMaps[2], firstPosition + chip, entries[chip].inputs, entries[chip].outputs);
  return mCMIX->SendDaughtercardMap(mCard, mMaps[2], timeoutMs);
}

ERRVAL cCardMixer::PlaceRouting(const u32* descriptor, const ALG_ROUTING_RECORD* routing, CHIP_ROUTING entries[kMaxMachineChips],
                                s32 timeoutMs) {
  CHIP_ROUTING converted[kMaxMachineChips] = {};
  const ERRVAL error = cChipRouting::Convert(descriptor, routing, mFennoc->GetDoublespeedMixer(), converted);
  if (error != 0) return error;
  if (entries != nullptr)
    for (u32 chip = 0; chip < kMaxMachineChips; ++chip) entries[chip] = converted[chip];
  return mWriteChips(descriptor, converted, timeoutMs);
}

ERRVAL cCardMixer::ReleaseRouting(const u32* descriptor, s32 timeoutMs) {
  CHIP_ROUTING released[kMaxMachineChips];
  for (CHIP_ROUTING& chip : released) chip = cChipRouting::Released();
  return mWriteChips(descriptor, released, timeoutMs);
}

CMIX_MAP cCardMixer::GetMap(u32 block) const {
  cLock lock(mMutex);
  return mMaps[block < 3 ? block : 2];
}

void cCardMixer::SmoothMeters(u8* periodicData) {
  for (u32 i = 0; i < kUnitChannels; ++i) {
    const u8 level = periodicData[i];
    mLevels[i] = level > mLevels[i] ? level : static_cast<u8>((15 * mLevels[i] + level) / 16);
  }
  for (u32 i = 0; i < kUnitChannels; ++i) {
    const u32 source = mInputs[i].value;
    periodicData[i] = mLevels[source < kUnitChannels ? source : i];
  }
}

// Sends the pending masks, one card call per distinct channel mask with all the reasons
// that share it.
void cCardMixer::mApplyMutes(const u32* masks, bool set) {
  u32 done = 0;
  for (u32 bit = 0; bit < 32; ++bit) {
    if (masks[bit] == 0 || (done >> bit & 1)) continue;
    u32 reasons = 0;
    for (u32 other = bit; other < 32; ++other)
      if (masks[other] == masks[bit]) reasons |= 1u << other;
    done |= reasons;
    const ERRVAL error = set ? mFennoc->ApplyMuteMask(mCard, masks[bit], reasons)
                             : mFennoc->ApplyUnmuteMask(mCard, masks[bit], reasons);
    if (error != 0) ErrorMessage(error, set ? "Mixer mute card %d\n" : "Mixer unmute card %d\n", mCard);
  }
}

bool cCardMixer::mSourceValid(u32 input) const {
  const CMIX_INPUT_ENTRY& entry = mInputs[input];
  if (!entry.valid) return false;
  for (u32 a = 0; a < kAESinputs; ++a)
    if (mAESbus[a] == entry.sourceBus) return entry.channel < 8 && (mAESvalid[a] >> entry.channel & 1);
  return true;
}

void cCardMixer::mTakeAESValidity(const AES_VALIDITY_RECORD* aes) {
  if (aes == nullptr) return;
  for (u32 a = 0; a < kAESinputs; ++a) {
    // Compared with the mixer's own copy, not taken by the changed mark alone: a pass that
    // missed the poll of a change (its periodic fetch failed) still takes it. A record the
    // I/O manager never filled names no AES card.
    const bool reported = aes[a].cardIdentifier >= IO_CARD_AES_1 && aes[a].cardIdentifier <= IO_CARD_AES_3;
    if (!reported || (aes[a].inputBus == mAESbus[a] && aes[a].channelMask == mAESvalid[a])) continue;
    mAESbus[a] = aes[a].inputBus;
    mAESvalid[a] = aes[a].channelMask;
    for (const CMIX_INPUT_ENTRY& input : mInputs)
      if (input.sourceBus == mAESbus[a]) mRecomputePending = 1;
  }
}

void cCardMixer::mRecompute() {
  const u32 lines = mFennoc->GetAlgLineCount();
  for (u32 row = 0; row < kRows; ++row) {
    const bool valid = mSourceValid(row);
    for (u32 line = 0; line < lines && line < kColumns; ++line) {
      const double gain = valid ? mCoefficients[0][row][line].gain : 0.0;
      const ERRVAL error = mFennoc->WriteMixerCoefficient(mCard, 0, row, line, gain);
      if (error != 0) ErrorMessage(error, "Mixer coefficient card %d\n", mCard);
    }
  }
}

void cCardMixer::mWriteDirty() {
  for (u32 half = 0; half < kHalves; ++half)
    for (u32 row = 0; row < kRows; ++row)
      for (u32 column = 0; column < kColumns; ++column) {
        COEFFICIENT& coefficient = mCoefficients[half][row][column];
        if (!coefficient.dirty) continue;
        coefficient.dirty = 0;
        if (half == 0 && !mSourceValid(row)) continue;
        const ERRVAL error = mFennoc->WriteMixerCoefficient(mCard, half, row, column, coefficient.gain);
        if (error != 0) ErrorMessage(error, "Mixer coefficient card %d\n", mCard);
      }
}

// One step of an input-map change per pass: take the map, let the mute settle, recompute
// the coefficients, send block 0's new map, let it settle, unmute.
void cCardMixer::mStepInputMap(PENDING_REQUESTS* taken) {
  switch (mInputMapState) {
    case 0:
      if (!mInputMapPending) return;
      mInputs = mRequestedInputs;
      mInputMapPending = 0;
      break;
    case 2:
      mRecomputePending = 1;
      break;
    case 4:
      mCMIX->UpdateInputMap(mCard, mInputs, &mMaps[0], kInputMapTimeout);
      break;
    case 6:
      // A newer map keeps the inputs muted until its own sequence ends.
      if (!mInputMapPending) mAddMute(taken, MUTE_INPUT_MAP, kAllMixerChannels, false);
      break;
    default:
      break;
  }
  mInputMapState = mInputMapState == 7 ? 0 : mInputMapState + 1;
}

// The whole pass holds the mixer mutex, so requests made meanwhile wait for the next pass
// and the card sees every write of the mixer in this one order.
void cCardMixer::RunPeriodicPass(const AES_VALIDITY_RECORD aes[kAESinputs]) {
  cLock lock(mMutex);
  if (!lock.held()) return;
  PENDING_REQUESTS taken = mPending;
  mPending = {};
  mApplyMutes(taken.setMask, true);

  if (taken.speedPending) {
    const bool doubleSpeed = taken.doubleSpeed != 0;
    if (mCMIX->SetHighSampleRate(mCard, &mMaps[1], doubleSpeed) == 0) {
      const ERRVAL error = mFennoc->SetDoubleSpeed(mCard, doubleSpeed ? 1 : 0);
      if (error != 0) ErrorMessage(error, "Mixer double speed card %d\n", mCard);
      mDoubleSpeed.store(doubleSpeed ? 1 : 0);
      // The link slots depend on the speed.
      if (mRelinkFlag != nullptr) mRelinkFlag->store(1);
    }
  }

  mTakeAESValidity(aes);
  if (mRecomputePending) {
    mRecomputePending = 0;
    mRecompute();
  }
  mWriteDirty();
  mStepInputMap(&taken);
  mApplyMutes(taken.clearMask, false);
}

void cCardMixer::RelinkCards(cCardMixer* const* mixers, u32 count) {
  if (count == 0 || count > kCMIXcards) return;
  CARD_LINK_STATE units[kCMIXcards];
  for (u32 u = 0; u < count; ++u) {
    cLock lock(mixers[u]->mMutex);
    units[u] = {mixers[u]->mCard, mixers[u]->GetDoubleSpeed(), mixers[u]->mOutputs, mixers[u]->mMaps[1]};
  }
  cCardLinks::Compute(units, count);
  for (u32 u = 0; u < count; ++u) {
    cCardMixer& mixer = *mixers[u];
    cLock lock(mixer.mMutex);
    // Only the placed flags come back: an output map requested while the links were
    // computed stays, and its relink flag makes the next round place it.
    for (u32 o = 0; o < kUnitChannels; ++o) mixer.mOutputs[o].placed = units[u].outputs[o].placed;
    mixer.mMaps[1] = units[u].block1;
    mixer.mCMIX->SendLinkMap(mixer.mCard, mixer.mMaps[1]);
  }
}
