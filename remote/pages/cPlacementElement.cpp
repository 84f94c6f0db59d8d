/*
 * Keeps the channel grid of a placement widget. The page sets how many channels exist and whether
 * keys may move among them, and labels are copied into the element's own buffers. Every selection
 * is drawn, shown on the status line and reported to the page. Digits select at once, while arrows
 * walk two rows of four, wrapping within a row or switching rows. Arrow handlers return 1 in every
 * case.
 */
#include "remote/pages/cPlacementElement.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/ui/iScreenHost.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u32 DRAW = 1;

}  // namespace

cPlacementElement::cPlacementElement(cLinkSender* sender, u8 id, iScreenHost& host,
                                     cRemotePage* owner)
    : cPlacementWidget(sender, id, owner), mHost(host) {}

void cPlacementElement::Create() {
  mCount = 0;
  mCurrent = NO_PLACEMENT_CHANNEL;
  mKeysEnabled = false;
  for (auto& label : mLabels) label[0] = '\0';
  cPlacementWidget::Create();
}

void cPlacementElement::SetChannels(u8 count, bool keysEnabled) {
  // A count above PLACEMENT_CHANNELS is cut to it.
  mCount = std::min<u8>(count, PLACEMENT_CHANNELS);
  mKeysEnabled = keysEnabled;
}

void cPlacementElement::SetChannelLabel(u8 channel, const char* text) {
  if (channel >= PLACEMENT_CHANNELS) return;
  const char* whole = text == nullptr ? "" : text;
  // Text is cut at PLACEMENT_TEXT_MAX characters; the buffer holds one more byte for the
  // terminator. Null text stores an empty label.
  const size_t length = strnlen(whole, PLACEMENT_TEXT_MAX);
  std::memcpy(mLabels[channel], whole, length);
  mLabels[channel][length] = '\0';
  SetLabel(0, channel, mLabels[channel]);
}

int cPlacementElement::Select(u32 channel, bool now) {
  if (channel >= mCount) return -1;
  mCurrent = static_cast<u8>(channel);
  SetCurrentChannel(DRAW, mCurrent);
  mHost.SetStatusText(mLabels[mCurrent]);
  mReport(PLACEMENT_EVENT_CHANNEL, mCurrent, now ? 1 : 0);
  return 0;
}

u32 cPlacementElement::mFirstRowLast() const {
  // This is the last index of the first row: 6 channels give 3 and 2 channels give 1. It is only
  // called after mCount has been checked above 0.
  return std::min<u32>(mCount, PLACEMENT_ROW_LENGTH) - 1;
}

u32 cPlacementElement::mMove(u32 channel) {
  if (mKeysEnabled && mCount > 0) Select(channel, false);
  return 1;
}

u32 cPlacementElement::OnArrowLeft() {
  if (!mKeysEnabled || mCount == 0 || mCurrent >= mCount) return 1;
  // Left wraps within a row. With 6 channels, channel 0 goes to 3 and channel 4 goes to 5.
  if (mCurrent == 0) return mMove(mFirstRowLast());
  if (mCurrent == PLACEMENT_ROW_LENGTH) return mMove(mCount - 1u);
  return mMove(mCurrent - 1u);
}

u32 cPlacementElement::OnArrowRight() {
  if (!mKeysEnabled || mCount == 0 || mCurrent >= mCount) return 1;
  if (mCurrent == mFirstRowLast()) return mMove(0);
  // With 6 channels, right from 3 goes to 0 and right from 5 goes to 4. With four channels or
  // fewer, the first test already catches the last channel.
  if (mCurrent == mCount - 1u) return mMove(PLACEMENT_ROW_LENGTH);
  return mMove(mCurrent + 1u);
}

// Up and down both change rows, and only with four channels or more.
u32 cPlacementElement::OnArrowUp() {
  if (!mKeysEnabled || mCount < PLACEMENT_ROW_LENGTH || mCurrent >= mCount) return 1;
  if (mCurrent < PLACEMENT_ROW_LENGTH) {
    // From the first row the move goes to the same column below, or to the last channel if that
    // column is empty. With 6 channels, 3 goes to min(7, 5) = 5.
    return mMove(std::min<u32>(mCurrent + PLACEMENT_ROW_LENGTH, mCount - 1u));
  }
  return mMove(mCurrent - PLACEMENT_ROW_LENGTH);
}

u32 cPlacementElement::OnArrowDown() { return OnArrowUp(); }

u32 cPlacementElement::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  if (record.data[0] != REMOTE_KEY || record.data[2] != KEY_PRESSED || !mKeysEnabled) return 0;
  const u8 key = record.data[1];
  if (key < KEY_DIGIT_0 || key > KEY_DIGIT_9) return 0;
  // Key 0 counts as digit 10, selecting channel 9 when that many channels exist. Key 1 selects
  // channel 0.
  const u32 digit = key == KEY_DIGIT_0 ? 10 : key - KEY_DIGIT_0;
  // A digit past the count still returns 1 but selects nothing; digit is at least 1, so digit - 1
  // cannot wrap.
  if (digit - 1 < mCount) Select(digit - 1, true);
  return 1;
}
