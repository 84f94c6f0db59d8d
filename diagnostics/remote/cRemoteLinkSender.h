#pragma once
// Sends system messages to the remote console: record {5, 0, u16 id, u16 length, data},
// at most 1016 data bytes. A full send ring is tried 65535 times, yielding in between;
// when the last try fails the sender gives up for the rest of the run and says so once.
// Any thread.
#include "platform/os/Types.h"
#include "remote/link/LinkRecords.h"

#include <atomic>
#include <functional>

constexpr u32 REMOTE_CONSOLE_DATA_MAX = 1016;
constexpr u32 REMOTE_CONSOLE_SEND_TRIES = 65535;

class cRemoteLinkSender {
 public:
  // push: one try to queue a record (false when the ring is full); report: where the
  // give-up message goes.
  cRemoteLinkSender(std::function<bool(const LINK_SEND_RECORD&)> push, std::function<void(const char*)> report)
      : mPush(std::move(push)), mReport(std::move(report)) {}

  // 0, or -1 when disabled, too long or given up.
  s32 SendSystem(u16 id, u32 length, const u8* data);
  bool Enabled() const { return mEnabled.load(); }

 private:
  std::function<bool(const LINK_SEND_RECORD&)> mPush;
  std::function<void(const char*)> mReport;
  std::atomic<bool> mEnabled{true};
};
