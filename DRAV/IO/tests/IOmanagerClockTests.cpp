// The word clock, poll by poll: requests and their 12-step sequence, the search and
// locked states, lock losses and jitter, the rate windows and the AES receivers.
#include "DRAV/IO/WordClockWindows.h"
#include "DRAV/IO/tests/IOmanagerFixture.h"
#include "platform/enums/Errval.h"

namespace {

using Events = std::vector<std::string>;
constexpr u8 kEmpty = 0xFF;
constexpr u32 kClockControl = 0x001;
constexpr u32 kAES1 = 0x600, kAES2 = 0x800;  // slots 3 and 4

std::atomic<u32> gNow{100000};
u32 Now() { return gNow.load(); }

class IOclockTest : public IOmanagerTest {
 protected:
  // Clock card, analog input and output, two AES cards; the start-up request (internal
  // 48 kHz) carried out.
  void StartFullBackplane() {
    MakeBackplane({0x02, 0x11, 0x21, 0x33, 0x33});
    ASSERT_EQ(StartManager(), 0);
    ASSERT_TRUE(StartupRequestCompletes());
    mSink.Take();
  }
  // The clock events of each of the next polls (the AES receivers' are left out).
  std::vector<Events> EventsOfPolls(u32 polls, std::vector<bool>* results) {
    std::vector<Events> events;
    for (u32 i = 0; i < polls; ++i) {
      results->push_back(Poll());
      Events clock;
      for (const std::string& event : mSink.Take())
        if (event.rfind("aes", 0) != 0) clock.push_back(event);
      events.push_back(clock);
    }
    return events;
  }
};

TEST_F(IOclockTest, RequestsForUnknownOrMissingSourcesAreRefused) {
  MakeBackplane({0x02, 0x33, kEmpty, kEmpty, kEmpty});
  ASSERT_EQ(StartManager(), 0);
  EXPECT_EQ(mManager->RequestWordclockSource(7, 0), ERRVAL_CLOCK_CARD);
  EXPECT_EQ(mManager->RequestWordclockSource(WORD_CLOCK_AES_CARD_2, 0), ERRVAL_AES_CARD);
  EXPECT_EQ(mManager->RequestWordclockSource(WORD_CLOCK_AES_CARD_1, 0), 0);
  EXPECT_EQ(mManager->RequestWordclockSource(WORD_CLOCK_EXTERNAL, 1), 0);
}

// A change to AES card 1 at double speed (period count 416: 96153 Hz): the actions at
// steps 1, 2, 5 and 8, true at step 12 only; the source, the rate and the lock reported.
TEST_F(IOclockTest, AChangeToAESAtDoubleSpeedRunsTwelveSteps) {
  StartFullBackplane();
  mCard->SetWordclockPeriod(0, 416);
  mCard->SetJitterFree(true);
  ASSERT_EQ(mManager->RequestWordclockSource(WORD_CLOCK_AES_CARD_1, 1), 0);
  std::vector<bool> results;
  EXPECT_FALSE(Poll()) << "the request is taken in";
  mCard->ClearCalls();
  const std::vector<Events> steps = EventsOfPolls(12, &results);
  EXPECT_EQ(steps[0], (Events{"mute 1", "lock 0"}));                          // step 1
  EXPECT_EQ(steps[4], (Events{"source 3 1", "rate 96000", "mute 0", "lock 1"}));  // step 5
  for (u32 step : {2u, 3u, 4u, 6u, 7u, 8u, 9u, 10u, 11u, 12u})
    EXPECT_TRUE(steps[step - 1].empty()) << "step " << step;
  for (u32 step = 1; step <= 12; ++step) EXPECT_EQ(results[step - 1], step == 12) << step;

  // Step 2 muted and step 8 unmuted the analog output (slot 2) and both AES cards'
  // transmitters;
  // the clock card selects AES at double speed, AES card 1 is the reference and drives it.
  const auto latch = [&](u32 offset) { return mCard->BackplaneLatch(offset); };
  EXPECT_EQ(latch(kClockControl), 0x70);
  EXPECT_EQ(latch(kAES1 + 0x20), 0x0E);
  EXPECT_EQ(latch(kAES2 + 0x20), 0x02);
  EXPECT_EQ(latch(0x401), 0x4D) << "analog output on bus 5: run bits and double speed, not muted";
  EXPECT_EQ(latch(kAES1 + 0x182), 7);
  EXPECT_EQ(mManager->SampleRate(), 96000u);
}

TEST_F(IOclockTest, ASecondRequestWaitsForTheSequenceAndOnlyItsEndReleases) {
  StartFullBackplane();
  ASSERT_EQ(mManager->RequestWordclockSource(WORD_CLOCK_INTERNAL_44K1, 0), 0);
  ASSERT_FALSE(Poll());
  for (u32 step = 1; step <= 3; ++step) ASSERT_FALSE(Poll());
  ASSERT_EQ(mManager->RequestWordclockSource(WORD_CLOCK_INTERNAL_48K, 0), 0);
  for (u32 step = 4; step <= 12; ++step) EXPECT_FALSE(Poll()) << "step " << step;
  mSink.Take();
  EXPECT_FALSE(Poll()) << "the second request is taken in";
  std::vector<bool> results;
  const std::vector<Events> steps = EventsOfPolls(12, &results);
  EXPECT_EQ(steps[0], (Events{"rate 48000"}));
  EXPECT_EQ(steps[4], (Events{"source 1 0"}));
  EXPECT_TRUE(results[11]);
}

TEST_F(IOclockTest, ALostClockMutesSearchesAgainAndLossesAreReportedOncePerMinute) {
  StartFullBackplane();
  OsSetTickSource(&Now);
  mCard->SetWordclockPeriod(0, 833);  // 48019 Hz
  ASSERT_EQ(mManager->RequestWordclockSource(WORD_CLOCK_AES_CARD_2, 0), 0);
  ASSERT_NE(PollsUntilDone(), 0u);
  mSink.Take();
  for (int loss = 0; loss < 3; ++loss) {
    mCard->SetWordclockPeriod(0, 0);
    Poll();
    EXPECT_EQ(mSink.Take(), (Events{"mute 1", "lock 0"}));
    mCard->SetWordclockPeriod(0, 833);
    Poll();
    EXPECT_EQ(mSink.Take(), (Events{"mute 0", "lock 1"})) << "found again";
  }
  EXPECT_EQ(ReadLog().find("AES losses"), std::string::npos);
  gNow += 60000;
  Poll();
  Poll();
  const std::string log = ReadLog();
  EXPECT_NE(log.find("3 AES losses"), std::string::npos);
  EXPECT_EQ(log.find("AES losses"), log.rfind("AES losses")) << "one report";
  OsSetTickSource(nullptr);
}

TEST_F(IOclockTest, JitterIsReportedOncePerChange) {
  StartFullBackplane();
  mCard->SetWordclockPeriod(0, 833);
  ASSERT_EQ(mManager->RequestWordclockSource(WORD_CLOCK_EXTERNAL, 0), 0);
  ASSERT_NE(PollsUntilDone(), 0u);
  const Events events = mSink.Take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "jitter 1"), 1);
  mCard->SetJitterFree(true);
  Poll();
  Poll();
  EXPECT_EQ(mSink.Take(), (Events{"jitter 0"}));
}

TEST_F(IOclockTest, AReceiverIsValidAfterTwentyOneCleanPolls) {
  StartFullBackplane();
  // StartFullBackplane polled a dozen times: start over with receiver 2 of AES card 1 bad.
  mCard->SetBackplaneLatch(kAES1 + 0x140, 0x08);
  for (u32 poll = 0; poll < 21; ++poll) Poll();
  mSink.Take();
  mCard->SetBackplaneLatch(kAES1 + 0x140, 0x04);
  for (u32 poll = 1; poll <= 20; ++poll) Poll();
  EXPECT_TRUE(mSink.Take().empty());
  Poll();
  EXPECT_EQ(mSink.Take(), (Events{"aes 0 15"})) << "valid in the 21st clean poll";
  EXPECT_EQ(mStatus.aes[0].channelMask, 0xFF);
  EXPECT_EQ(mStatus.aes[0].inputBus, 1u);
  mCard->SetBackplaneLatch(kAES1 + 0x120, 0x10);
  Poll();
  EXPECT_EQ(mSink.Take(), (Events{"aes 0 13"}));
  EXPECT_EQ(mStatus.aes[0].channelMask, 0xF3);
  EXPECT_EQ(mStatus.aes[0].changed, 1);
  Poll();
  EXPECT_EQ(mStatus.aes[0].changed, 0);
}

TEST(WordClockWindows, WideAndNarrowWindowsAndDetection) {
  struct Case {
    u32 frequency, family;
    bool doubleSpeed, wide, inside;
  };
  const Case cases[] = {
      {45026, 0, false, true, true},  {45027, 0, false, true, false},
      {43174, 0, false, true, true},  {43173, 0, false, true, false},
      {49007, 1, false, true, true},  {49008, 1, false, true, false},
      {98015, 1, true, true, true},   {98016, 1, true, true, false},
      {44452, 0, false, false, true}, {44453, 0, false, false, false},
      {98015, 1, true, false, true},  {95231, 1, true, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InWordClockWindow(c.frequency, c.family, c.doubleSpeed, c.wide), c.inside)
        << c.frequency << (c.wide ? " wide" : " narrow");
  EXPECT_EQ(DetectWordClockFamily(907, false), 0);   // 44101 Hz
  EXPECT_EQ(DetectWordClockFamily(833, false), 1);   // 48019 Hz
  EXPECT_EQ(DetectWordClockFamily(416, true), 1);    // 96153 Hz
  EXPECT_EQ(DetectWordClockFamily(416, false), -1);  // no single-speed window
  EXPECT_EQ(DetectWordClockFamily(0, false), -1);
  EXPECT_EQ(WordClockFrequency(416), 96153u);
}

}  // namespace
