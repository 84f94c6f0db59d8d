#pragma once
// Object type 19: where the channels of the current machine's input or output shell sit,
// up to eight channels with a label and a position of one byte per axis ((21, 21) is the
// centre), a highlighted channel, a panner mode and the channel count, all cached.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

constexpr u32 PLACEMENT_CHANNELS = 8;
constexpr u32 PLACEMENT_TEXT_MAX = 32;
constexpr u8 PLACEMENT_CENTRE = 21;
constexpr u16 PLACEMENT_NO_CHANNEL = 255;

enum PANNER_MODE : u16 {
  PANNER_BOTH_AXES = 0,
  PANNER_X_ONLY = 1,
};

class cPlacementWidget : public cObjectProxy {
 public:
  cPlacementWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_PLACEMENT, id, owner, index) {}

  void ResetCaches() override;
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;

  ERRVAL SetCaption(u32 draw, const char* text);
  // A channel above 7: ERRVAL_OUT_OF_RANGE, nothing sent or kept.
  ERRVAL SetLabel(u32 draw, u32 channel, const char* text);
  ERRVAL SetCurrentChannel(u32 draw, u16 channel);
  ERRVAL SetPannerMode(u32 draw, PANNER_MODE mode);
  // A channel above 7: ERRVAL_OUT_OF_RANGE, nothing sent or kept.
  ERRVAL SetPosition(u32 draw, u32 channel, u8 x, u8 y);
  ERRVAL SetChannelCount(u32 draw, u16 count);
  ERRVAL Redraw();

 private:
  cTextCache<PLACEMENT_TEXT_MAX> mCaption;
  cTextCaches<PLACEMENT_TEXT_MAX, PLACEMENT_CHANNELS> mLabels;
  cValueCache<u16> mCurrent{PLACEMENT_NO_CHANNEL};
  cValueCache<u16> mMode{u16{PANNER_BOTH_AXES}};
  cValueCaches<u16, PLACEMENT_CHANNELS> mPositions{u16{PLACEMENT_CENTRE << 8 | PLACEMENT_CENTRE}};
  cValueCache<u16> mCount{u16{0}};
};
