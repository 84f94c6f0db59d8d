#pragma once
// Object type 2: the machine status field, one cell per machine with colours, mute marks and
// a caption. The caption is cached.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cObjectProxy.h"

class cStatusField : public cObjectProxy {
 public:
  static constexpr u32 CAPTION_MAX = 64;

  cStatusField(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_STATUS_FIELD, id, owner, index) {}
  void ResetCaches() override { mCaption.Reset(); }

  ERRVAL SetCellTextColour(u32 draw, u8 cell, u32 colour);
  ERRVAL SetCellAlternateTextColour(u32 draw, u8 cell, u32 colour);
  ERRVAL SetCellBackground(u32 draw, u8 cell, u32 colour);
  ERRVAL SetCellAlternateBackground(u32 draw, u8 cell, u32 colour);
  ERRVAL SetCellColour3(u32 draw, u8 cell, u32 colour);
  ERRVAL SetCellColour4(u32 draw, u8 cell, u32 colour);
  ERRVAL SetCellSetting(u32 draw, u8 value);
  ERRVAL SetCurrentCell(u32 draw, u8 cell);
  ERRVAL SetFieldSetting(u8 value);
  // The mute state goes before the cell.
  ERRVAL SetMuteMark(u8 cell, bool muted);
  ERRVAL SetSystemMuteMark(bool muted);
  ERRVAL SetCaption(u32 draw, const char* text);

 private:
  cTextCache<CAPTION_MAX> mCaption;
};
