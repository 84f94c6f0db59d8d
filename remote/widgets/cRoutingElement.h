#pragma once
// The routing of one DSP card's eight input (or output) channels: the I/O card of each channel
// in cells 0 to 7 and its card channel in cells 8 to 15. Only the channels the card's current
// partition group uses (bit 7 - c) can be reached; every change re-reads the routing, edits
// the card or channel of one channel and is sent at once. The routing record's words from
// offset 64 (the card identifiers) go back unchanged: the change is by card position.
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/RoutingTraits.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

constexpr u32 ROUTING_CHANNELS = UNIT_CHANNEL_COUNT;
constexpr u16 ROUTING_NO_BITS = 255;

// The speed and table index of a unit's current partition group; false when the table at
// the current speed does not hold it.
bool FindCurrentGroup(cDRAVuserInterface& core, DSP_UNIT_ID unit, bool* doubleSpeed, u32* index);
// The channel bits (bit 7 - c for channel c) of a unit's current partition group; 0 without one.
u8 CurrentGroupBits(cDRAVuserInterface& core, DSP_UNIT_ID unit);
// The id and channel bits of partition group `number` (from 1) at the current speed.
bool GroupOfNumber(cDRAVuserInterface& core, u32 number, PARTITION_GROUP* id, u8* bits);

template <class TRAITS>
class cRoutingElement : public TRAITS::WIDGET {
  using WIDGET = typename TRAITS::WIDGET;
  using REQUEST = typename TRAITS::REQUEST;

 public:
  cRoutingElement(cLinkSender* sender, u8 id, cPanelModel& panel, DSP_UNIT_ID unit,
                  cRemotePage* owner, u32 index)
      : WIDGET(sender, id, owner, index), mPanel(panel), mUnit(unit) {}

  void Create() override {
    WIDGET::Create();
    mCursor = ROUTING_NO_CURSOR;
    mBits = ROUTING_NO_BITS;
  }

  // The card's current routing; -1 (nothing changes) when it cannot be read.
  int Refresh(u32 draw) {
    REQUEST request{};
    if (TRAITS::Read(mPanel.Core(), mUnit, &request) != 0) return -1;
    mWriteCells(request);
    mBits = CurrentGroupBits(mPanel.Core(), mUnit);
    TRAITS::SendBits(*this, draw, mBits);
    return 0;
  }

  // The routing stored for partition group `number` (from 1), while it is previewed.
  int ShowStored(u32 number) {
    PARTITION_GROUP group = 0;
    u8 bits = 0;
    REQUEST request{};
    if (!GroupOfNumber(mPanel.Core(), number, &group, &bits) ||
        TRAITS::Stored(mPanel.Core(), mUnit, group, &request) != 0) {
      return -1;
    }
    mWriteCells(request);
    mBits = bits;
    TRAITS::SendBits(*this, 1, mBits);
    return 0;
  }

  // Refused (non-zero) while no channel is in use.
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override {
    if (focused != 0) {
      if (mBitsNow() == 0) return 1;
      mPlaceCursor(direction);
    }
    this->mReport(1, focused != 0 ? 1 : 0, 0);
    return WIDGET::SetFocus(visible, focused, direction);
  }

  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) override {
    if (record.data[2] != KEY_PRESSED || mCursor >= 2 * ROUTING_CHANNELS) return 0;
    const u8 key = record.data[1];
    if (key >= KEY_DIGIT_1 && key < KEY_DIGIT_1 + ROUTING_CHANNELS) {
      mChange(static_cast<s32>(key - KEY_DIGIT_1), 0);
      return 1;
    }
    if (key == KEY_NEXT || key == KEY_PREVIOUS) {
      mChange(-1, key == KEY_NEXT ? 1 : -1);
      return 1;
    }
    return 0;
  }

  u32 OnArrowLeft() override { return mStep(-1); }
  u32 OnArrowRight() override { return mStep(1); }
  u32 OnArrowUp() override {
    if (mCursor == ROUTING_NO_CURSOR || mCursor < ROUTING_CHANNELS) return 0;
    mPutCursor(static_cast<u16>(mCursor - ROUTING_CHANNELS));
    return 1;
  }
  u32 OnArrowDown() override {
    if (mCursor >= ROUTING_CHANNELS) return 0;
    mPutCursor(static_cast<u16>(mCursor + ROUTING_CHANNELS));
    return 1;
  }

  u32 OnSignal(const cAsyncMsg& message) override {
    if (message.Type() != TRAITS::SIGNAL) return 0;
    Refresh(1);
    return 1;
  }

  u16 CursorCell() const { return mCursor; }

 private:
  u8 mBitsNow() {
    if (mBits == ROUTING_NO_BITS) mBits = CurrentGroupBits(mPanel.Core(), mUnit);
    return static_cast<u8>(mBits);
  }
  bool mInUse(u32 channel) { return (mBitsNow() & (0x80u >> channel)) != 0; }

  void mPutCursor(u16 cell) {
    mCursor = cell;
    this->SetCursor(1, cell);
    mShowStatus();
  }

  void mPlaceCursor(u32 direction) {
    u32 channel = 0;
    if (direction == FOCUS_RIGHT) {
      for (channel = 0; channel < ROUTING_CHANNELS && !mInUse(channel); ++channel) {}
    } else if (direction == FOCUS_LEFT) {
      for (channel = ROUTING_CHANNELS; channel-- > 0 && !mInUse(channel);) {}
    } else {
      const u32 from = mCursor == ROUTING_NO_CURSOR ? 0 : mCursor % ROUTING_CHANNELS;
      for (u32 step = 0; step < ROUTING_CHANNELS; ++step) {
        channel = (from + step) % ROUTING_CHANNELS;
        if (mInUse(channel)) break;
      }
    }
    mCursor = static_cast<u16>(channel);
    this->SetCursor(1, mCursor);
    if (direction != FOCUS_RIGHT && direction != FOCUS_LEFT) mShowStatus();
  }

  // Left and right stay within the row and answer 0 at its ends.
  u32 mStep(s32 step) {
    if (mCursor == ROUTING_NO_CURSOR) return 0;
    const u32 row = mCursor / ROUTING_CHANNELS;
    for (s32 channel = static_cast<s32>(mCursor % ROUTING_CHANNELS) + step;
         channel >= 0 && channel < static_cast<s32>(ROUTING_CHANNELS); channel += step) {
      if (!mInUse(static_cast<u32>(channel))) continue;
      mPutCursor(static_cast<u16>(row * ROUTING_CHANNELS + channel));
      return 1;
    }
    return 0;
  }

  bool mIsOff(const REQUEST& request, u32 channel, u32 count) const {
    return request.cardPosition[channel] >= count || request.channel[channel] >= ROUTING_CHANNELS;
  }

  // Every unit's routing and group bits, read once for a redraw (this unit's is `mine`).
  struct UNIT_ROUTING {
    REQUEST request{};
    u8 bits = 0;
  };
  std::vector<UNIT_ROUTING> mReadUnits(const REQUEST& mine) {
    cDRAVuserInterface& core = mPanel.Core();
    std::vector<UNIT_ROUTING> units(std::max<u32>(core.UnitCount(), mUnit + 1));
    for (u32 unit = 0; unit < units.size(); ++unit) {
      units[unit].bits = CurrentGroupBits(core, unit);
      if (unit == mUnit) {
        units[unit].request = mine;
      } else if (units[unit].bits != 0 && TRAITS::Read(core, unit, &units[unit].request) != 0) {
        units[unit].bits = 0;
      }
    }
    return units;
  }

  // Another channel in use in its own unit's group, on the same card, card name and channel.
  bool mShared(const std::vector<UNIT_ROUTING>& units, u32 channel) {
    cDRAVuserInterface& core = mPanel.Core();
    const REQUEST& mine = units[mUnit].request;
    const u32 card = mine.cardPosition[channel];
    const std::string name = TRAITS::CardName(core, mUnit, card);
    for (u32 unit = 0; unit < units.size(); ++unit) {
      for (u32 c = 0; c < ROUTING_CHANNELS; ++c) {
        if ((unit == mUnit && c == channel) || (units[unit].bits & (0x80u >> c)) == 0) continue;
        const REQUEST& other = units[unit].request;
        if (other.cardPosition[c] == card && other.channel[c] == mine.channel[channel] &&
            TRAITS::CardName(core, unit, card) == name) {
          return true;
        }
      }
    }
    return false;
  }

  void mWriteCells(const REQUEST& request) {
    const u32 count = TRAITS::CardCount(mPanel.Core(), mUnit);
    const std::vector<UNIT_ROUTING> units = mReadUnits(request);
    for (u32 channel = 0; channel < ROUTING_CHANNELS; ++channel) {
      if (mIsOff(request, channel, count)) {
        this->SetCell(0, channel, "OFF");
        this->SetCell(0, channel + ROUTING_CHANNELS, "X");
        continue;
      }
      const std::string name = TRAITS::CardName(mPanel.Core(), mUnit, request.cardPosition[channel]);
      this->SetCell(0, channel, name.c_str());
      char number[8];
      std::snprintf(number, sizeof number, mShared(units, channel) ? "%u S" : "%u",
                    request.channel[channel] + 1);
      this->SetCell(0, channel + ROUTING_CHANNELS, number);
    }
  }

  void mShowStatus() {
    if (mCursor == ROUTING_NO_CURSOR) return;
    REQUEST request{};
    if (TRAITS::Read(mPanel.Core(), mUnit, &request) != 0) return;
    const u32 channel = mCursor % ROUTING_CHANNELS;
    if (mIsOff(request, channel, TRAITS::CardCount(mPanel.Core(), mUnit))) {
      mPanel.SetStatusText(TRAITS::OFF_TEXT);
      return;
    }
    const std::string name = TRAITS::LongName(mPanel.Core(), mUnit, request.cardPosition[channel]);
    char text[64];
    std::snprintf(text, sizeof text,
                  mShared(mReadUnits(request), channel) ? "%s Ch-%u Shared" : "%s Ch-%u",
                  name.c_str(), request.channel[channel] + 1);
    mPanel.SetStatusText(text);
  }

  // digit: the value chosen (0-based), or -1 for a step of `step`.
  void mChange(s32 digit, s32 step) {
    REQUEST request{};
    if (TRAITS::Read(mPanel.Core(), mUnit, &request) != 0) return;
    const u32 channel = mCursor % ROUTING_CHANNELS;
    const u32 count = TRAITS::CardCount(mPanel.Core(), mUnit);
    u32& card = request.cardPosition[channel];
    u32& cardChannel = request.channel[channel];
    if (mCursor < ROUTING_CHANNELS) {
      if (digit >= 0) {
        if (static_cast<u32>(digit) > count) return;
        card = static_cast<u32>(digit);
      } else {
        if (card > count) card = count;
        card = step > 0 ? (card + 1) % (count + 1) : (card == 0 ? count : card - 1);
      }
    } else {
      if (card >= count) return;
      if (digit >= 0) {
        cardChannel = static_cast<u32>(digit);
      } else {
        cardChannel = step > 0 ? (cardChannel + 1) % ROUTING_CHANNELS
                               : (cardChannel == 0 || cardChannel >= ROUTING_CHANNELS
                                      ? ROUTING_CHANNELS - 1
                                      : cardChannel - 1);
      }
    }
    TRAITS::Select(mPanel.Core(), mUnit, &request);
    mShowStatus();
  }

  cPanelModel& mPanel;
  DSP_UNIT_ID mUnit;
  u16 mCursor = ROUTING_NO_CURSOR;
  u16 mBits = ROUTING_NO_BITS;
};

using cInputRouting = cRoutingElement<INPUT_ROUTING_TRAITS>;
using cOutputRouting = cRoutingElement<OUTPUT_ROUTING_TRAITS>;
