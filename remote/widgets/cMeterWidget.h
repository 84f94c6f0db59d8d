#pragma once
// Object type 22: the eight input meter bars of the current machine's DSP card, a label per
// bar, a title, the meter mode and each bar's held peak. The levels come with the fixed
// screen's meter command. Labels and the title are cached.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

constexpr u32 METER_BARS = 8;
constexpr u32 METER_LABEL_MAX = 8;
constexpr u32 METER_TITLE_MAX = 31;

enum METER_MODE : u16 {
  METER_MODE_PEAK = 0,
  METER_MODE_PEAK_HOLD = 1,
  METER_MODE_PEAK_DECAY = 2,
};

class cMeterWidget : public cObjectProxy {
 public:
  cMeterWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_METERS, id, owner, index) {}

  void ResetCaches() override;

  // A bar above 7: ERRVAL_OUT_OF_RANGE, nothing sent or kept.
  ERRVAL SetLabel(u32 draw, u32 bar, const char* text);
  // The mode goes in the first part; the decay flag (1 with peak decay) in the second.
  ERRVAL SetMode(METER_MODE mode);
  ERRVAL ClearMeters();
  // A bar above 7: ERRVAL_OUT_OF_RANGE, nothing sent.
  ERRVAL SetPeak(u32 draw, u32 bar, u16 peak);
  ERRVAL SetTitle(u32 draw, const char* text);

 private:
  cTextCaches<METER_LABEL_MAX, METER_BARS> mLabels;
  cTextCache<METER_TITLE_MAX> mTitle;
};
