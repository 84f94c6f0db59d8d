#pragma once
// One simulated DSP card: its memory spaces, the 56k's host-status word, two Z80s with their
// dual-port RAM windows, three CMIX blocks, the mixer coefficients and mutes, its modes and the
// scripted periodic data. Ranges are checked by the card interface before a call gets here.
//
// Card memory holds 24-bit words, sparsely (an unwritten word reads 0). Routed elsewhere:
//   spaces 0 and 1, 0x9D0000 + 0x1000 z + 0x000..0x7FF: Z80 z's dual-port RAM window (bytes)
//   space 1, address 1: the 56k's host-status word
//   space 0, 0x9D2000 + 0x1000 b (+1): CMIX block b's address port (data port)
//   space 0, 0x83C000 - 0x2000 b + 0x000..0x3FF: CMIX block b's memory (reads sign-extend the
//   24-bit word)
// Space 2 words 15 and 16 onward hold the backplane poll list that the periodic data reports.
#include <array>
#include <deque>
#include <map>
#include <memory>

#include "platform/fennapi/cCmixBlock.h"
#include "platform/fennapi/cFennBackplane.h"
#include "platform/fennapi/cFennWiring.h"
#include "platform/fennapi/cFennZ80.h"

using FennPeriodicRecord = std::array<u8, FENN_PERIODIC_BYTES>;

class cFennCard {
 public:
  cFennCard();
  cFennCard(const cFennCard&) = delete;
  cFennCard& operator=(const cFennCard&) = delete;

  bool present = true;
  bool wordclockProcessing = false;
  bool doubleSpeed = false;
  bool cmixEngine = false;
  bool audioKernelRunning = false;
  u32 bootDiagnosticsRuns = 0;
  u32 codeDownloads = 0;
  u32 wordclockPeriod = 833;  // 40 MHz / 833 = 48019 Hz
  bool deadClock = false;     // planted: no serial word moves

  // Planted faults of the words a device port sends (devices as cFennWiring numbers them).
  const FennLinkFault* LinkFault(u32 device, u32 port) const;
  void SetLinkFault(u32 device, u32 port, const FennLinkFault& fault) { mLinkFaults[{device, port}] = fault; }
  void SetDpramBytes(u32 bytes);
  void ClearFaults();

  u32 ReadWord(u32 space, u32 address) const;
  void WriteWord(u32 space, u32 address, u32 value);

  cFennZ80& Z80(u32 z80) { return *mZ80[z80]; }
  const cFennZ80& Z80(u32 z80) const { return *mZ80[z80]; }
  cCmixBlock& Cmix(u32 block) { return mCmix[block]; }
  const cCmixBlock& Cmix(u32 block) const { return mCmix[block]; }
  u32& HostStatus() { return mHostStatus; }

  void SetCoefficient(u32 half, u32 input, u32 output, double gain) { mCoefficients[half][input][output] = gain; }
  double Coefficient(u32 half, u32 input, u32 output) const { return mCoefficients[half][input][output]; }
  void Mute(u32 channelMask, u32 reasons, bool set);
  u32 MuteReasons(u32 channel) const { return mMuteReasons[channel]; }

  // Periodic data: the queued records first, one per fetch, then the standing record; the
  // backplane poll fields and the word-clock period are filled in live.
  void SetPeriodic(const FennPeriodicRecord& record) { mPeriodic = record; }
  void QueuePeriodic(const FennPeriodicRecord& record) { mPeriodicQueue.push_back(record); }
  void FillPeriodic(u8* out, const cFennBackplane& backplane);

 private:
  static constexpr u32 kChannels = 32;
  bool mInDpram(u32 space, u32 address, u32& z80, u32& offset) const;
  bool mInCmixRam(u32 space, u32 address, u32& block, u32& offset) const;
  bool mIsCmixPort(u32 space, u32 address, u32& block, bool& dataPort) const;

  std::array<std::map<u32, u32>, FENN_MEMORY_SPACES> mSpaces;
  u32 mHostStatus = 0;
  std::array<std::unique_ptr<cFennZ80>, FENN_Z80_COUNT> mZ80;
  std::array<cCmixBlock, FENN_CMIX_BLOCKS> mCmix;
  double mCoefficients[FENN_MIXER_HALVES][FENN_MIXER_INPUTS][FENN_MIXER_OUTPUTS] = {};
  std::array<u32, kChannels> mMuteReasons{};
  std::map<std::pair<u32, u32>, FennLinkFault> mLinkFaults;
  FennPeriodicRecord mPeriodic{};
  std::deque<FennPeriodicRecord> mPeriodicQueue;
};
