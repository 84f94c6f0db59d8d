#pragma once
// Programmer of the three CMIX mixer blocks of every DSP card (blocks 0 and 1 on the
// card, block 2 on its daughter card): register programs, maps, dual-port clearing,
// the daughter card's speed and the card's three front LEDs (on block 1's registers).
// One object serves all cards; the card mixers call it.
#include "DRAV/Mixer/CMIXmapTypes.h"

#include <atomic>

class iFennocStandard;
class cDRAV;

class cCMIXdatabase {
 public:
  // Time-outs of the card calls: register programs wait 200 ms; the LED, wet-output,
  // dual-port and daughter-card speed writes wait without limit.
  static constexpr s32 kRegisterTimeout = 200;
  static constexpr s32 kNoTimeout = -1;

  cCMIXdatabase() = default;
  cCMIXdatabase(const cCMIXdatabase&) = delete;
  cCMIXdatabase& operator=(const cCMIXdatabase&) = delete;

  // Keeps the card interface; result 0. The system object is not needed here.
  ERRVAL Initialise(iFennocStandard* card, cDRAV* system);

  // Front LEDs: bit i of value lights LED i (register 99 + i of block 1: 4 lit, 6 dark).
  ERRVAL SetLED(u32 card, u8 value);

  ERRVAL InitCMIX_0(u32 card, const CMIX_MAP& map);
  ERRVAL InitCMIX_1(u32 card, const CMIX_MAP& map);
  ERRVAL InitDaughtercardCMIX(u32 card, const CMIX_MAP& map);

  // Speed change: resets the card's own links in its block-1 map, sends that map and
  // programs the daughter card for the speed.
  ERRVAL SetHighSampleRate(u32 card, CMIX_MAP* block1Map, bool doubleSpeed);
  bool GetHighSampleRate() const { return mDoubleSpeed.load() != 0; }

  // Rebuilds block 0's map from the unit's input map and sends it.
  ERRVAL UpdateInputMap(u32 card, const CMIX_INPUT_MAP& inputs, CMIX_MAP* block0Map, s32 timeoutMs);
  // Sends block 1's map and clears its dual-port memory 768 to 1023.
  ERRVAL SendLinkMap(u32 card, const CMIX_MAP& block1Map);
  // Sends the daughter card's map (chip routing) as an input-map update.
  ERRVAL SendDaughtercardMap(u32 card, const CMIX_MAP& block2Map, s32 timeoutMs);

 private:
  struct REGISTER_WRITE {
    u8 reg;
    u8 value;
  };
  ERRVAL mWriteRegisters(u32 card, u32 block, const REGISTER_WRITE* writes, u32 count, s32 timeoutMs,
                         const char* failure);
  ERRVAL mClearDualPort(u32 card, u32 block, u32 first, u32 count);
  ERRVAL mEnableCMIX1WetOutput(u32 card);
  ERRVAL mSetDaughtercardHighSampleRate(u32 card, bool doubleSpeed);

  iFennocStandard* mCard = nullptr;
  std::atomic<u8> mDoubleSpeed{0};
};
