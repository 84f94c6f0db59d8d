/*
 * Serves as the user interface in tests. Each database response becomes a Notification, stored
 * under a mutex, and every thread blocked in WaitFor is woken. A test then waits for the
 * notification type and tag it expects. The other interface methods do nothing or return 0. The
 * meter calls hand out per-unit buffers that start zeroed and belong to this object.
 */
#pragma once
// A user interface that records the notifications the core sends it.
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "DRAV/interface/iDRAVuserInterface.h"

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <mutex>
#include <string>
#include <vector>

struct Notification {
  u32 type, unit, tag;
  std::string text;
};

class cRecordingUI final : public iDRAVuserInterface {
 public:
  void DatabaseResponseHandler(cAsynchronousDatabaseResponse* response) override {
    std::lock_guard<std::mutex> lock(mMutex);
    // The text is kept only for RESPONSE_TEXT_MESSAGE, whose payload is read as a NUL-terminated
    // string; every other type records an empty text.
    mSeen.push_back({response->type, response->unit, response->originatorTag,
                     response->type == RESPONSE_TEXT_MESSAGE
                         ? std::string(reinterpret_cast<const char*>(response->payload))
                         : std::string()});
    mChanged.notify_all();
  }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }
  void GrabMeters() override {}
  void FreeMeters() override {}
  void DetachFromDRAV() override {}
  void SetSystemDatabase(iDRAVsystemDatabase*) override {}
  METER_BUFFER* MeterRecord(DSP_UNIT_ID unit) override {
    // A unit at or past MAX_DSP_UNITS gets null.
    return unit < MAX_DSP_UNITS ? &mMeters[unit] : nullptr;
  }
  u8* MeterFetchedMark(DSP_UNIT_ID unit) override {
    return unit < MAX_DSP_UNITS ? &mFetched[unit] : nullptr;
  }

  // The first notification of the type (and tag, unless 0);
  // false when none comes within 20 s.
  bool WaitFor(u32 type, u32 tag, Notification* found) {
    std::unique_lock<std::mutex> lock(mMutex);
    // The predicate scans every notification from the start, so one that arrived before the call
    // still counts. The earliest match wins, and nothing is ever removed.
    return mChanged.wait_for(lock, std::chrono::seconds(20), [&] {
      for (const Notification& seen : mSeen)
        if (seen.type == type && (tag == 0 || seen.tag == tag)) {
          if (found != nullptr) *found = seen;
          return true;
        }
      return false;
    });
  }

 private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<Notification> mSeen;
  METER_BUFFER mMeters[MAX_DSP_UNITS] = {};
  u8 mFetched[MAX_DSP_UNITS] = {};
};
