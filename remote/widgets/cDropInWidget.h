#pragma once
// Object type 26: the drop-in and drop-out times with nine fields: 0 the enable field, 1 to 4
// drop-in hours to frames, 5 to 8 drop-out hours to frames. Every command is cached: the
// times and the enable mark start at 0, the highlighted field at none (255). The arrow keys
// move the highlighted field and let the page go on.
#include "DRAV/interface/DravTypes.h"
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cFieldFormProxy.h"

class cDropInWidget : public cFieldFormProxy {
 public:
  cDropInWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0);

  void ResetCaches() override;
  ERRVAL SetDropIn(u32 draw, TIMECODE_STATUS time);
  ERRVAL SetDropOut(u32 draw, TIMECODE_STATUS time);
  ERRVAL SetEnabled(u32 draw, bool enabled);
  ERRVAL SetPosition(u32 draw, TIMECODE_STATUS time);

 private:
  cValueCache<u32> mDropIn{0};
  cValueCache<u32> mDropOut{0};
  cValueCache<u16> mEnabled{0};
  cValueCache<u32> mPosition{0};
};
