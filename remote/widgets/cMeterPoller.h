#pragma once
// The meter bars of the fixed screen, polled by the meter thread every 80 ms: the current
// machine's meters (1037, streamed; silence only once), one channel's hold count per poll
// (1038) and every eighth poll the update count (1039), the last two only on change.
#include "remote/link/cFixedScreenSender.h"
#include "remote/widgets/iFramePart.h"

#include <array>

class cPanelModel;
struct METER_BUFFER;

constexpr u8 METER_LEVEL_MAX = 63;
constexpr u8 METER_BIT_UPDATED = 0x40;
constexpr u8 METER_BIT_OVER = 0x80;

// The meter byte of one channel: the level clamped to 0 to 63, bit 6 when the block was
// updated, bit 7 when the channel went over.
u8 MeterByte(const METER_BUFFER& meters, u32 channel);

class cMeterPoller : public iFramePart {
 public:
  cMeterPoller(cLinkSender* sender, cPanelModel& panel) : mFixedScreen(sender), mPanel(panel) {}
  // Nothing is sent: the counters and the values last sent start at 0.
  void CreatePart() override { Reset(); }
  void OnFrameSignal(const cAsyncMsg&) override {}
  void Reset();
  void Poll();
  void SendMeters();
  void SendStatus();
  void SendStatusByte();

 private:
  cFixedScreenSender mFixedScreen;
  cPanelModel& mPanel;
  std::array<u8, 8> mLastHold{};
  u8 mLastCount = 0;
  u32 mChannel = 0;
  u32 mDivider = 0;
  bool mSilenceShown = false;  // the last meter record queued was all zero
};
