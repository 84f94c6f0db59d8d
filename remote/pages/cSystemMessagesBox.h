#pragma once
// The System Messages box (object 60): a ring of the last ten text messages the core sent,
// each kept to 256 characters; one of them is shown by its position, 1 the oldest kept.
#include "remote/widgets/cMultiLineText.h"

#include <array>

constexpr u32 SYSTEM_MESSAGES = 10;
constexpr u32 SYSTEM_MESSAGE_MAX = 256;

class cSystemMessagesBox : public cMultiLineText {
 public:
  explicit cSystemMessagesBox(cLinkSender* sender);

  // Creates the object and forgets every message.
  void Create() override;
  void AddMessage(bool show, const char* text);
  void ViewMessage(u32 slot);
  // Position i (0 the oldest kept).
  void ViewPosition(u32 position);

  u32 Count() const { return mCount; }
  const char* Slot(u32 slot) const { return mSlots[slot % SYSTEM_MESSAGES].data(); }

 private:
  u32 mWrite = 0;
  u32 mCount = 0;
  std::array<std::array<char, SYSTEM_MESSAGE_MAX + 1>, SYSTEM_MESSAGES> mSlots{};
};
