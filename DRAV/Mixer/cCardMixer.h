#pragma once
// The mixer of one DSP card between its audio buses and its DSP chips. It keeps the
// card's coefficients, mute requests, input and output maps, speed and block maps; any
// thread may make requests, and the periodic pass (every 30 ms, on the periodic thread)
// applies them to the card in one fixed order.
#include "DRAV/Mixer/CMIXmapTypes.h"
#include "DRAV/Mixer/cChipRouting.h"

#include <atomic>

class iFennocStandard;
class cCMIXdatabase;

// Reasons for muting card channels; a channel sounds while none of them is set.
enum MIXER_MUTE_REASON : u32 {
  MUTE_SHELL_BUS = 1,
  MUTE_IO_MANAGER = 2,
  MUTE_SYSTEM = 4,
  MUTE_INPUT_MAP = 8,
  MUTE_CLOCK = 16,
  MUTE_PARTITION = 32,
  MUTE_CASCADE = 64,
};
constexpr u32 kAllMixerChannels = 0xFF;

class cCardMixer {
 public:
  static constexpr u32 kHalves = 2;
  static constexpr u32 kRows = 8;
  static constexpr u32 kColumns = 16;
  static constexpr s32 kInputMapTimeout = 200;

  cCardMixer() = default;
  ~cCardMixer();
  cCardMixer(const cCardMixer&) = delete;
  cCardMixer& operator=(const cCardMixer&) = delete;

  // Keeps the card and its programmer, lights the card's LEDs to 3 and takes the
  // default maps. relinkFlag (the system object's) is set whenever the links between
  // the cards must be computed again; it may be null.
  void Attach(u32 card, iFennocStandard* fennoc, cCMIXdatabase* cmix, std::atomic<u8>* relinkFlag);
  // Card initialisation from the unit thread: mutex, the three blocks, word clock.
  ERRVAL Init();

  // Requests; they reach the card in the next periodic pass. 6 for an index outside
  // the tables, -1 before Init.
  ERRVAL SetCoefficient(u32 half, u32 row, u32 column, double gain);
  ERRVAL RequestMute(u32 reasons, u32 channelMask, bool set);
  ERRVAL RequestDoubleSpeed(bool doubleSpeed);
  ERRVAL RequestInputMap(const u32 words[kInputMapWords]);
  ERRVAL RequestOutputMap(const u32 words[kOutputMapWords]);

  // Routing of a machine's chips in the daughter-card map, sent at once. The descriptor
  // is the machine's (78 words), routing its algorithm's record for the current speed;
  // entries (may be null) receives the card codes of each chip.
  ERRVAL PlaceRouting(const u32* descriptor, const ALG_ROUTING_RECORD* routing,
                      CHIP_ROUTING entries[kMaxMachineChips],
                      s32 timeoutMs);
  ERRVAL ReleaseRouting(const u32* descriptor, s32 timeoutMs);

  // Periodic pass, first half: smooths the 8 meter bytes of the card's periodic data
  // and shows each input the level of its source.
  void SmoothMeters(u8* periodicData);
  // Periodic pass, second half: applies the requests and the AES input validity.
  void RunPeriodicPass(const AES_VALIDITY_RECORD aes[kAESinputs]);

  // Recomputes the links between the cards (mixers[i] serves unit i) and sends every
  // card's block-1 map. Run by the periodic thread when the relink flag was set.
  static void RelinkCards(cCardMixer* const* mixers, u32 count);

  u32 GetCard() const { return mCard; }
  bool GetDoubleSpeed() const { return mDoubleSpeed.load() != 0; }
  // A copy of block 0, 1 or 2's map.
  CMIX_MAP GetMap(u32 block) const;

 private:
  struct PENDING_REQUESTS {
    u32 setMask[32];    // per reason bit: channels to mute
    u32 clearMask[32];  // per reason bit: channels to unmute
    u8 speedPending, doubleSpeed;
  };
  class cLock;

  ERRVAL mInitStep(ERRVAL error, const char* text);
  // The helpers below run inside the periodic pass, under the mutex.
  void mApplyMutes(const u32* masks, bool set);
  void mTakeAESValidity(const AES_VALIDITY_RECORD* aes);
  bool mSourceValid(u32 input) const;
  void mRecompute();
  void mWriteDirty();
  void mStepInputMap(PENDING_REQUESTS* taken);
  static void mAddMute(PENDING_REQUESTS* requests, u32 reasons, u32 channelMask, bool set);
  ERRVAL mWriteChips(const u32* descriptor, const CHIP_ROUTING* entries, s32 timeoutMs);

  u32 mCard = 0;
  iFennocStandard* mFennoc = nullptr;
  cCMIXdatabase* mCMIX = nullptr;
  std::atomic<u8>* mRelinkFlag = nullptr;
  void* mMutex = nullptr;

  // Under the mutex.
  struct COEFFICIENT {
    double gain;
    u8 dirty;
  };
  COEFFICIENT mCoefficients[kHalves][kRows][kColumns] = {};
  PENDING_REQUESTS mPending = {};
  u8 mInputMapPending = 0;
  CMIX_INPUT_MAP mRequestedInputs = {};
  CMIX_OUTPUT_MAP mOutputs = {};
  CMIX_MAP mMaps[3] = {};

  // Periodic pass only.
  CMIX_INPUT_MAP mInputs = {};
  u32 mAESbus[kAESinputs] = {};
  u8 mAESvalid[kAESinputs] = {};
  u8 mRecomputePending = 0;
  u32 mInputMapState = 0;
  u8 mLevels[kUnitChannels] = {};
  std::atomic<u8> mDoubleSpeed{0};
};
