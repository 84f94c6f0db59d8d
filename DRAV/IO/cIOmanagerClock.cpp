// The I/O manager's polls: word-clock requests and their 12-step sequence, the clock
// states (internal, search, locked), and the AES receivers' validity.
#include "DRAV/IO/WordClockWindows.h"
#include "DRAV/IO/cIOmanager.h"
#include "DRAV/IO/cIOmanagerSink.h"
#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "platform/fennapi/iFennocStandard.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace {
constexpr u8 kJitterFreeBit = 0x01;
constexpr u32 kLossReportMs = 60000;
constexpr u32 kLastStep = 12;

// Reads the four period-count bytes at FENN_PD_WORDCLOCK least significant first, so the bytes
// 0xA0, 0x01, 0x00, 0x00 give 416.
u32 PeriodCount(const u8* data) {
  u32 count = 0;
  for (u32 i = 0; i < 4; ++i) count |= static_cast<u32>(data[FENN_PD_WORDCLOCK + i]) << (8 * i);
  return count;
}
}  // namespace

// Only records the request under the mutex; PeriodicUpdate starts its sequence. A newer request
// replaces one not yet taken in.
ERRVAL cIOmanager::RequestWordclockSource(u32 source, u8 doubleSpeed) {
  void* mutex = mMutex.load();
  if (mutex == nullptr) return ERRVAL_SYNC_OBJECT;
  // Source numbers above AES card 2 are refused before the mutex is taken.
  if (source > WORD_CLOCK_AES_CARD_2) return ERRVAL_CLOCK_CARD;
  WaitForCorvathMutex(mutex, CORVATH_INFINITE);
  const u32 aesCards = static_cast<u32>(mAESCards.size());
  ERRVAL result = ERRVAL_OK;
  if ((source == WORD_CLOCK_AES_CARD_1 && aesCards < 1) ||
      (source == WORD_CLOCK_AES_CARD_2 && aesCards < 2)) {
    result = ERRVAL_AES_CARD;
  } else {
    mRequestedSource = source;
    mRequestedDoubleSpeed = doubleSpeed != 0;
    mRequestPending = true;
  }
  ReleaseCorvathMutex(mutex);
  return result;
}

bool cIOmanager::PeriodicUpdate(const u8* periodicData, IO_STATUS_BLOCK* status) {
  void* mutex = mMutex.load();
  if (mutex == nullptr) return false;  // not started: nothing to take in yet
  WaitForCorvathMutex(mutex, CORVATH_INFINITE);
  // The poll count is 16 bits, low byte first.
  const u32 reported = periodicData[FENN_PD_POLL_COUNT] | (periodicData[FENN_PD_POLL_COUNT + 1] << 8);
  // Clamped so the copy stays inside mStatus; mReportedCount keeps the unclamped count.
  mStatusCount = std::min(reported, kMaxPollAddresses);
  std::copy_n(periodicData + FENN_PD_POLL_BYTES, mStatusCount, mStatus);
  // The first status byte must exist before its jitter-free bit is read.
  mJitterFree = mStatusCount > 0 && (mStatus[0] & kJitterFreeBit) != 0;
  mReportedCount = reported;
  bool completed = false;
  // Until Init has succeeded the cards and their lists are still being made.
  if (mRunning.load()) {
    // One sequence step runs first, then the clock state, then the receivers' validity. The result
    // is true only on the poll that ends a sequence.
    completed = mHandleClockRequest(periodicData);
    mRunClockState(periodicData);
    mUpdateValidity(status);
  }
  ReleaseCorvathMutex(mutex);
  return completed;
}

// While a sequence runs (mStep not 0), each poll runs one step. A request that arrives meanwhile
// waits and is taken in on the poll after step 12. Taking in a request returns false, and step 1
// runs on the following poll.
bool cIOmanager::mHandleClockRequest(const u8*) {
  if (mStep != 0) {
    mRunSequenceStep();
    if (mStep != 0) return false;
    // The clock mute is released only when no other change waits to be made.
    return !mRequestPending;
  }
  if (mRequestPending) {
    mNewSource = mRequestedSource;
    mNewDoubleSpeed = mRequestedDoubleSpeed;
    mRequestPending = false;
    LogText("mHandleClockRequest: new WC:%d. Doublespeed:%d\n", mNewSource, mNewDoubleSpeed ? 1 : 0);
    mStep = 1;
  }
  return false;
}

// Only steps 1, 2, 5 and 8 act; the other polls space them out. At step 1 an internal source sets
// its rate early, and any other source drops the lock, which mutes the units.
void cIOmanager::mRunSequenceStep() {
  switch (mStep) {
    case 1:
      if (mNewSource == WORD_CLOCK_INTERNAL_44K1 || mNewSource == WORD_CLOCK_INTERNAL_48K) {
        mSetRate(WordClockRate(mNewSource == WORD_CLOCK_INTERNAL_44K1 ? 0 : 1, mNewDoubleSpeed));
      } else {
        mSetLock(false);
      }
      break;
    case 2:
      mMuteOutputs(true);
      break;
    case 5:
      mApplySource();
      break;
    case 8:
      mMuteOutputs(false);
      break;
    default:
      break;
  }
  // After step 12, mStep returns to 0 and the sequence is over.
  mStep = mStep == kLastStep ? 0 : mStep + 1;
}

void cIOmanager::mApplySource() {
  // The fallback internal clock keeps the present family until the new source has chosen one.
  const bool family44k1 = mWindow == 0;
  mClock->DropReference();
  mClock->SelectClock(IO_CLOCK_INTERNAL, family44k1);
  mClock->DetachClockReference();
  for (cIOCard* card : mAllCards()) card->SetDoubleSpeed(mNewDoubleSpeed);
  mDoubleSpeed = mNewDoubleSpeed;
  for (cAESCard* card : mAESCards) card->PulseReset();
  mSearchReference = nullptr;
  switch (mNewSource) {
    case WORD_CLOCK_INTERNAL_44K1:
    case WORD_CLOCK_INTERNAL_48K:
      mWindow = mNewSource == WORD_CLOCK_INTERNAL_44K1 ? 0 : 1;
      mSetRate(WordClockRate(mWindow, mDoubleSpeed));
      mClock->SelectClock(IO_CLOCK_INTERNAL, mWindow == 0);
      mState = STATE_INTERNAL;
      mSetLock(true);
      break;
    case WORD_CLOCK_EXTERNAL:
      mClock->AttachClockReference();
      mSearchReference = mClock;
      mState = STATE_SEARCH;
      break;
    default: {
      // AES card 1 gives index 0 and AES card 2 gives index 1.
      const u32 index = mNewSource - WORD_CLOCK_AES_CARD_1;
      if (index < mAESCards.size()) {
        mAESCards[index]->AttachClockReference();
        mSearchReference = mAESCards[index];
        mState = STATE_SEARCH;
      }
      break;
    }
  }
  // The loss count and its report timer start over for the new source.
  mLosses = 0;
  mLastLossReport = OsTickCount();
  mSink->WordclockSourceChanged(mNewSource, mDoubleSpeed);
  mSource = mNewSource;
}

// STATE_INTERNAL locks once and then idles. Search and locked are re-run on every poll.
void cIOmanager::mRunClockState(const u8* periodicData) {
  switch (mState) {
    case STATE_INTERNAL:
      mSetLock(true);
      mState = STATE_IDLE;
      break;
    case STATE_SEARCH:
      mSearch(periodicData);
      break;
    case STATE_LOCKED:
      mCheckLock(periodicData);
      break;
    default:
      break;
  }
}

// A negative family leaves the state at search for the next poll. For example, period count 833 at
// single speed gives family 1, which selects the 48 kHz rate.
void cIOmanager::mSearch(const u8* periodicData) {
  const int family = DetectWordClockFamily(PeriodCount(periodicData), mDoubleSpeed);
  if (family < 0) return;
  mWindow = static_cast<u32>(family);
  mSetRate(WordClockRate(mWindow, mDoubleSpeed));
  // mSearchReference is the clock card only for the external source, which is taken from BNC.
  if (mSearchReference == mClock) {
    mClock->SelectClock(IO_CLOCK_BNC, mWindow == 0);
  } else {
    mClock->SelectClock(IO_CLOCK_AES, mWindow == 0, mSearchReference);
  }
  mSetLock(true);
  mState = STATE_LOCKED;
}

// A zero frequency or one outside the family's window falls back to the internal clock, unlocks,
// counts a loss and searches again. A clock card with a non-zero revision uses the wide window.
void cIOmanager::mCheckLock(const u8* periodicData) {
  const u32 frequency = WordClockFrequency(PeriodCount(periodicData));
  const bool wide = mClock->Revision() != 0;
  if (frequency == 0 || !InWordClockWindow(frequency, mWindow, mDoubleSpeed, wide)) {
    mClock->SelectClock(IO_CLOCK_INTERNAL, mWindow == 0);
    mSetLock(false);
    ++mLosses;
    mState = STATE_SEARCH;
  } else if (mJitterFree && mJitterReported) {
    mJitterReported = false;
    mSink->JitterChanged(false);
  } else if (!mJitterFree && !mJitterReported) {
    mJitterReported = true;
    mSink->JitterChanged(true);
  }
  // Losses are reported at most once per kLossReportMs and only when some occurred. Unsigned
  // subtraction keeps the interval right across a tick wrap. For example, three losses, then a
  // poll 60000 ms later, log "3 AES losses".
  if (mLosses != 0 && OsTickCount() - mLastLossReport >= kLossReportMs) {
    ErrorMessage(ERRVAL_WORD_CLOCK_LOSSES,
                 mSearchReference == mClock ? "%d BNC losses" : "%d AES losses",
                 static_cast<int>(mLosses));
    mLosses = 0;
    mLastLossReport = OsTickCount();
  }
}

void cIOmanager::mSetRate(SAMPLE_RATE rate) {
  // The sink hears only real changes of rate.
  if (mRate.load() == rate) return;
  mRate = rate;
  mSink->SampleRateChanged(rate);
}

void cIOmanager::mSetLock(bool locked) {
  // Unchanged lock states notify nothing. Units are muted while unlocked, and MuteUnits comes
  // before LockChanged.
  if (mLocked == locked) return;
  mLocked = locked;
  mSink->MuteUnits(!locked);
  mSink->LockChanged(locked);
}

void cIOmanager::mMuteOutputs(bool mute) {
  for (cAnalogOutCard* card : mAnalogOuts) card->SetMute(mute);
  for (cAESCard* card : mAESCards) card->SetMute(mute);
}

std::vector<cIOCard*> cIOmanager::mAllCards() const {
  // The clock card comes first, then the AES, analog input and analog output cards.
  std::vector<cIOCard*> cards{mClock};
  cards.insert(cards.end(), mAESCards.begin(), mAESCards.end());
  cards.insert(cards.end(), mAnalogIns.begin(), mAnalogIns.end());
  cards.insert(cards.end(), mAnalogOuts.begin(), mAnalogOuts.end());
  return cards;
}

// Each AES card's four receiver status bytes follow the clock card's in the poll list.
void cIOmanager::mUpdateValidity(IO_STATUS_BLOCK* status) {
  // Bounded by both the fitted cards and kAESinputs.
  for (u32 a = 0; a < mAESCards.size() && a < kAESinputs; ++a) {
    u8 bytes[kAESChannels] = {};
    for (u32 r = 0; r < kAESChannels; ++r) {
      // Byte 0 is the clock card's, so with four receivers per card, AES card 2's receiver 0 is
      // byte 5. Bytes past mStatusCount read as 0.
      const u32 at = 1 + kAESChannels * a + r;
      bytes[r] = at < mStatusCount ? mStatus[at] : 0;
    }
    cAESCard* card = mAESCards[a];
    const u32 mask = card->UpdateValidity(bytes);
    AES_VALIDITY_RECORD& record = status->aes[a];
    record.aesIndex = a;
    record.cardIdentifier = card->Identifier();
    record.inputBus = card->InputBus();
    u8 channels = 0;
    for (u32 r = 0; r < kAESChannels; ++r)
      if ((mask & (1u << r)) != 0) channels |= static_cast<u8>(3u << (2 * r));
    record.channelMask = channels;
    // The sink hears only masks that differ from the last one reported.
    record.changed = mask != mReportedValidity[a] ? 1 : 0;
    if (record.changed != 0) {
      mReportedValidity[a] = mask;
      mSink->AESValidChanged(a, mask);
    }
  }
}
