#pragma once
// Object type 14: the word-clock source, three choices (internal, BNC, AES) with a
// description. The choice starts with none highlighted and the description empty; both are
// cached.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

enum CLOCK_SOURCE_CHOICE : u16 {
  CLOCK_SOURCE_CHOICE_INTERNAL = 0,
  CLOCK_SOURCE_CHOICE_BNC = 1,
  CLOCK_SOURCE_CHOICE_AES = 2,
};

constexpr u16 CHOICE_NONE = 255;
constexpr u32 CHOICE_DESCRIPTION_MAX = 63;

class cClockSourceWidget : public cObjectProxy {
 public:
  cClockSourceWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_CLOCK_SOURCE, id, owner, index) {}

  void ResetCaches() override;
  // Sends the focus mark (draw = visible); never refuses.
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;
  ERRVAL SetChoice(u32 draw, u16 choice);
  ERRVAL SetDescription(u32 draw, const char* text);

 private:
  cValueCache<u16> mChoice{CHOICE_NONE};
  cTextCache<CHOICE_DESCRIPTION_MAX> mDescription;
};
