/*
 * Keeps the last ten core messages in a ring of fixed slots. mWrite is the next slot to overwrite,
 * and mCount is the number of messages ever added, which tells whether the ring has wrapped.
 * Viewing maps between a slot and its 1-based position and writes the prompt, a heading and the
 * message into the body.
 */
#include "remote/pages/cSystemMessagesBox.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr u32 DRAW = 1;
constexpr u32 DRAW_LATER = 0;
const char* const PROMPT = "Press # Keys to View Last 10 Messages:";

}  // namespace

cSystemMessagesBox::cSystemMessagesBox(cLinkSender* sender)
    : cMultiLineText(sender, OBJECT_SYSTEM_MESSAGES) {}

void cSystemMessagesBox::Create() {
  cMultiLineText::Create();
  for (auto& slot : mSlots) slot.fill('\0');
  mWrite = mCount = 0;
  SetCaption(DRAW_LATER, "System Messages");
  SetBody(DRAW_LATER, PROMPT);
}

void cSystemMessagesBox::AddMessage(bool show, const char* text) {
  auto& slot = mSlots[mWrite];
  const char* whole = text == nullptr ? "" : text;
  // A null text is stored as empty. At most 256 characters are copied, so the 257-character slot
  // keeps its terminator.
  const size_t length = strnlen(whole, SYSTEM_MESSAGE_MAX);
  slot.fill('\0');
  std::memcpy(slot.data(), whole, length);
  const u32 written = mWrite;
  ++mCount;
  mWrite = (mWrite + 1) % SYSTEM_MESSAGES;
  if (show) ViewMessage(written);
}

void cSystemMessagesBox::ViewMessage(u32 slot) {
  slot %= SYSTEM_MESSAGES;
  // After 12 messages mWrite is 2: slot 2, the oldest, is position (2 + 10 - 2) % 10 + 1 = 1, and
  // slot 1 is position 10. Before the ring wraps, slot s is position s + 1.
  const u32 position = mCount > SYSTEM_MESSAGES
                           ? (slot + SYSTEM_MESSAGES - mWrite) % SYSTEM_MESSAGES + 1
                           : slot + 1;
  char heading[48];
  std::snprintf(heading, sizeof heading, "\n\nViewing Message %u\n\n", position);
  const std::string body = std::string(PROMPT) + heading + mSlots[slot].data();
  SetBody(DRAW, body.c_str());
}

void cSystemMessagesBox::ViewPosition(u32 position) {
  // Inverse of ViewMessage: once the ring has wrapped, position 0 is slot mWrite.
  ViewMessage(mCount > SYSTEM_MESSAGES ? (mWrite + position) % SYSTEM_MESSAGES : position);
}
