#pragma once
// The placement of a shell's channels (objects 33 and 37): up to eight channels in two rows
// of four, a label each, the selected channel and the keys that choose one (digits at once,
// arrows through the page's channel timer). It tells its page of every selection (event 1
// with the channel and whether to select it at once). The arrows never leave it.
#include "remote/widgets/cPlacementWidget.h"

constexpr u32 PLACEMENT_EVENT_CHANNEL = 1;
constexpr u32 PLACEMENT_ROW_LENGTH = 4;
constexpr u8 NO_PLACEMENT_CHANNEL = 255;

class iScreenHost;

class cPlacementElement : public cPlacementWidget {
 public:
  cPlacementElement(cLinkSender* sender, u8 id, iScreenHost& host, cRemotePage* owner);

  void Create() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnArrowLeft() override;
  u32 OnArrowRight() override;
  u32 OnArrowUp() override;
  u32 OnArrowDown() override;

  // The channels the page found and whether the keys may choose among them.
  void SetChannels(u8 count, bool keysEnabled);
  void SetChannelLabel(u8 channel, const char* text);
  // Refused (-1) at or beyond the channel count.
  int Select(u32 channel, bool now);

  u8 ChannelCount() const { return mCount; }
  u8 Current() const { return mCurrent; }
  const char* Label(u8 channel) const { return channel < PLACEMENT_CHANNELS ? mLabels[channel] : ""; }

 private:
  u32 mMove(u32 channel);
  u32 mFirstRowLast() const;

  iScreenHost& mHost;
  u8 mCount = 0;
  u8 mCurrent = NO_PLACEMENT_CHANNEL;
  bool mKeysEnabled = false;
  char mLabels[PLACEMENT_CHANNELS][PLACEMENT_TEXT_MAX + 1] = {};
};
