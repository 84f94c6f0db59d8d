#pragma once
// An I/O manager on the simulated backplane of card 0, with a sink that records its
// events. Init runs while another thread feeds polls (as the periodic thread does); after
// it the test drives the manager one poll at a time.
#include "DRAV/IO/cIOmanager.h"
#include "DRAV/IO/cIOmanagerSink.h"
#include "DRAV/System/tests/DRAVTestFixture.h"

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

class cRecordingIOSink final : public cIOmanagerSink {
 public:
  void MuteUnits(bool mute) override { mNote("mute " + std::to_string(mute)); }
  void SampleRateChanged(u32 rate) override { mNote("rate " + std::to_string(rate)); }
  void JitterChanged(bool jitter) override { mNote("jitter " + std::to_string(jitter)); }
  void LockChanged(bool locked) override { mNote("lock " + std::to_string(locked)); }
  void DoublespeedMatch(bool, bool) override { mNote("match"); }
  void AESValidChanged(u32 index, u32 mask) override {
    mNote("aes " + std::to_string(index) + " " + std::to_string(mask));
  }
  void WordclockSourceChanged(u32 source, bool doubleSpeed) override {
    mNote("source " + std::to_string(source) + " " + std::to_string(doubleSpeed));
  }
  // The events since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(mEvents);
    return taken;
  }

 private:
  void mNote(const std::string& event) { mEvents.push_back(event); }
  std::vector<std::string> mEvents;
};

class IOmanagerTest : public DRAVTest {
 protected:
  void TearDown() override {
    mManager.reset();
    DRAVTest::TearDown();
  }

  void MakeBackplane(const std::array<u8, FENN_BACKPLANE_SLOTS>& slots) {
    FennSetup setup;
    setup.cardCount = 1;
    setup.slotIds = slots;
    mCard = std::make_unique<cFennAPI>(nullptr, setup);
    mCard->KeepCalls();
    ASSERT_EQ(mCard->Init(), 0);
  }

  // Init with polls fed by another thread; feed = false: card 0 is never polled. The
  // manager runs from the end of Init on, and the feeding goes on until the test thread sees
  // Init return: the polls between may take the start-up request in and carry its sequence
  // on, to its end on a busy machine (mFedPollsCompleted tells).
  ERRVAL StartManager(u32 units = 3, bool feed = true) {
    mManager = std::make_unique<cIOmanager>();
    std::atomic<bool> done{false};
    mFedPollsCompleted = false;
    std::thread poller([&] {
      while (feed && !done.load()) {
        if (Poll()) mFedPollsCompleted = true;
        std::this_thread::yield();
      }
    });
    const ERRVAL result = mManager->Init(mCard.get(), &mSink, units);
    done = true;
    poller.join();
    mSink.Take();
    return result;
  }

  // The start-up request has completed: in a fed poll, or in one of the next polls.
  bool StartupRequestCompletes() { return mFedPollsCompleted || PollsUntilDone() != 0; }

  bool Poll() {
    u8 data[FENN_PERIODIC_BYTES];
    if (mCard->GetPeriodicData(0, data) != 0) return false;
    return mManager->PeriodicUpdate(data, &mStatus);
  }

  // Polls until one returns true; the number of polls, 0 when none did within limit.
  u32 PollsUntilDone(u32 limit = 40) {
    for (u32 poll = 1; poll <= limit; ++poll)
      if (Poll()) return poll;
    return 0;
  }

  // The backplane writes since the last ClearCalls, as {offset, value}.
  std::vector<std::pair<u32, u32>> Writes() const {
    std::vector<std::pair<u32, u32>> writes;
    for (const FennCall& call : mCard->Calls())
      if (call.op == FennOp::WriteIOBackplane)
        writes.emplace_back(static_cast<u32>(call.args.at(0)), static_cast<u32>(call.args.at(1)));
    return writes;
  }

  cRecordingIOSink mSink;
  std::unique_ptr<cIOmanager> mManager;
  IO_STATUS_BLOCK mStatus{};
  bool mFedPollsCompleted = false;  // written by the feeding thread, read after its join
};
