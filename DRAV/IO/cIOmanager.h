#pragma once
// The I/O cards on the backplane and the word clock. The manager finds and programs the
// cards through DSP card 0 (the I/O master), gives them audio buses, answers which input
// and output choices each DSP unit has, and runs the word clock: it switches source and
// rate, watches the external clock's lock and jitter and the AES receivers, and reports
// every change to its sink. Unit 0's periodic pass feeds it card 0's status every 30 ms.
#include "DRAV/Database/DatabaseRecords.h"
#include "DRAV/IO/cAESCard.h"
#include "DRAV/IO/cAnalogInCard.h"
#include "DRAV/IO/cAnalogOutCard.h"
#include "DRAV/IO/cClockMidiCard.h"
#include "DRAV/IO/iIOChoices.h"
#include "DRAV/Mixer/CMIXmapTypes.h"
#include "platform/os/Types.h"

#include <atomic>
#include <memory>
#include <vector>

class iFennocStandard;
class cIOmanagerSink;

// Filled by the I/O manager from unit 0's periodic data and read by each unit's card
// mixer; zeroed at construction.
struct IO_STATUS_BLOCK {
  AES_VALIDITY_RECORD aes[kAESinputs];
  u8 bytes[64];
};

class cIOmanager final : public iIOChoices {
 public:
  static constexpr u32 kMaxPollAddresses = 13;
  // A wait of the poll-list exchange for card 0 ends after this long with ERRVAL_TIMED_OUT.
  static constexpr u32 kExchangeWaitMs = 2000;

  cIOmanager() = default;
  ~cIOmanager();
  cIOmanager(const cIOmanager&) = delete;
  cIOmanager& operator=(const cIOmanager&) = delete;

  // Makes card 0 the I/O master, scans the slots, gives the cards their buses and starts
  // them; the choice tables are built in any case.
  ERRVAL Init(iFennocStandard* card, cIOmanagerSink* sink, u32 unitCount);
  // A new word-clock source and speed, carried out over the following polls: 600 for an
  // unknown source, 601 for an AES source whose card is missing.
  ERRVAL RequestWordclockSource(u32 source, u8 doubleSpeed);
  // One poll (unit 0's periodic thread): true in the poll in which a clock change
  // completes while no other request waits.
  bool PeriodicUpdate(const u8* periodicData, IO_STATUS_BLOCK* status);

  // iIOChoices: input buses by identifier are the analog input and AES cards' own and,
  // for the other DSP cards 256 to 258, buses 2 to 4; output buses the analog output and
  // AES cards' own.
  void GetUnitInputChoice(u32 unit, u32 index, u32 channel, IO_CARD_IDENTIFIER* identifier,
                          u32* bus) const override;
  ERRVAL FindUnitInputChoice(u32 unit, u32 identifier, u32 channel, u32* index,
                             u32* bus) const override;
  void GetOutputChoice(u32 unit, u32 index, u32 channel, IO_CARD_IDENTIFIER* identifier,
                       u32* bus) const override;
  ERRVAL FindOutputChoice(u32 unit, u32 identifier, u32 channel, u32* index,
                          u32* bus) const override;

  // The choice tables: the cards present and each unit's input choices.
  const IOCardTable& GetIOCardTable() const { return mTable; }
  SAMPLE_RATE SampleRate() const { return mRate.load(); }

 private:
  enum CLOCK_STATE : u32 { STATE_IDLE, STATE_INTERNAL, STATE_SEARCH, STATE_LOCKED };

  // Start-up (cIOmanager.cpp).
  ERRVAL mScan();
  ERRVAL mAddCard(u32 slot, u8 id);
  ERRVAL mGiveBuses();
  ERRVAL mInitCards();
  ERRVAL mExchange(const u32* addresses, u32 count);
  bool mWaitForReport(u32 count);
  void mBuildTables(u32 unitCount);
  u32 mInputBusOf(u32 identifier) const;
  u32 mOutputBusOf(u32 identifier) const;

  // Clock (cIOmanagerClock.cpp), under the manager mutex.
  bool mHandleClockRequest(const u8* periodicData);
  void mRunSequenceStep();
  void mApplySource();
  void mRunClockState(const u8* periodicData);
  void mSearch(const u8* periodicData);
  void mCheckLock(const u8* periodicData);
  void mSetRate(SAMPLE_RATE rate);
  void mSetLock(bool locked);
  void mMuteOutputs(bool mute);
  void mUpdateValidity(IO_STATUS_BLOCK* status);
  std::vector<cIOCard*> mAllCards() const;

  iFennocStandard* mCard = nullptr;
  cIOmanagerSink* mSink = nullptr;
  std::atomic<void*> mMutex{nullptr};
  std::atomic<bool> mRunning{false};
  u32 mUnitCount = 0;

  // Poll list and the status reported for it.
  std::atomic<u32> mReportedCount{0};
  u32 mStatusCount = 0;
  u8 mStatus[kMaxPollAddresses] = {};

  // Cards (owned) and their lists.
  std::vector<std::unique_ptr<cIOCard>> mCards;
  cClockMidiCard* mClock = nullptr;
  std::vector<cAnalogInCard*> mAnalogIns;
  std::vector<cAnalogOutCard*> mAnalogOuts;
  std::vector<cAESCard*> mAESCards;
  std::vector<cIOCard*> mInputCards;
  std::vector<cIOCard*> mOutputCards;
  u32 mFreeInputs = 0x7;
  u32 mFreeOutputs = 0xF;
  u32 mReportedValidity[kAESinputs] = {};

  // Word clock.
  CLOCK_STATE mState = STATE_IDLE;
  cIOCard* mSearchReference = nullptr;  // the card the search state locks to
  u32 mWindow = 1;                      // rate family: 0 44.1 kHz, 1 48 kHz
  std::atomic<SAMPLE_RATE> mRate{48000};
  bool mDoubleSpeed = false;
  u32 mRequestedSource = WORD_CLOCK_INTERNAL_48K;
  bool mRequestedDoubleSpeed = false;
  bool mRequestPending = true;
  bool mLocked = true;
  bool mJitterFree = false;
  bool mJitterReported = false;
  u32 mSource = WORD_CLOCK_INTERNAL_48K;
  u32 mNewSource = WORD_CLOCK_INTERNAL_48K;
  bool mNewDoubleSpeed = false;
  u32 mStep = 0;
  u32 mLosses = 0;
  u32 mLastLossReport = 0;

  // Choice tables and the buses behind them (complete once Init has returned).
  IOCardTable mTable{};
  std::atomic<bool> mTablesReady{false};
};
