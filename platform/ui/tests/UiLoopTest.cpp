/*
 * Tests for cUiLoop. The fixture points the loop's clock at gTick and registers two recording
 * targets, "Frame" and "Link", whose entries go into one shared log. Tests add to gTick to move
 * time forward without sleeping, then pump or wait to see what gets dispatched and in what order.
 * The tests cover post order, timers, nested pumping, target removal, cross-thread wake-up and
 * quit, and the headless driver's typed and idle keys.
 */
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/ui/cUiHeadlessDriver.h"
#include "platform/ui/cUiLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The loop's clock while a test runs. Timer expiry is decided only by additions to this value, so
// timer tests are deterministic.
std::atomic<u32> gTick{1000};
u32 TestTick() { return gTick.load(); }

// Records what it receives as "name:id" / "name:timer id".
class RecordingTarget : public iUiTarget {
 public:
  RecordingTarget(std::string name, std::vector<std::string>* log) : mName(std::move(name)), mLog(log) {}
  void OnUiMessage(const UI_MESSAGE& message) override {
    // The entry is "name:id/wParam", so a message posted without a wParam logs "/0". The hook runs
    // after the entry is written, so anything a nested pump dispatches is logged after this
    // message.
    mLog->push_back(mName + ":" + std::to_string(message.id) + "/" + std::to_string(message.wParam));
    if (onMessage) onMessage(message);
  }
  void OnUiTimer(u32 timerId) override { mLog->push_back(mName + ":timer " + std::to_string(timerId)); }
  std::function<void(const UI_MESSAGE&)> onMessage;

 private:
  std::string mName;
  std::vector<std::string>* mLog;
};

class UiLoopTest : public ::testing::Test {
 protected:
  // The tick source is installed before any target is added, so everything the loop does in the
  // test reads gTick.
  void SetUp() override {
    OsSetTickSource(TestTick);
    ASSERT_TRUE(loop.AddTarget("Frame", &frame));
    ASSERT_TRUE(loop.AddTarget("Link", &link));
  }
  // Restores the default source so later tests do not read gTick.
  void TearDown() override { OsSetTickSource(nullptr); }

  std::vector<std::string> log;
  // Both targets hold a pointer to log, which is declared before them. The loop is declared last,
  // so it is destroyed first, before the targets it refers to.
  RecordingTarget frame{"Frame", &log};
  RecordingTarget link{"Link", &log};
  cUiLoop loop;
};

TEST_F(UiLoopTest, MessagesReachTheirNamedTargetInPostOrder) {
  // A name already taken is refused even when the target differs.
  EXPECT_FALSE(loop.AddTarget("Frame", &link));
  EXPECT_FALSE(loop.Post("Nobody", 1));
  EXPECT_TRUE(loop.Post("Frame", 1029, 7));
  EXPECT_TRUE(loop.Post("Link", 1029, 8));
  EXPECT_TRUE(loop.Post("Frame", 1033));
  EXPECT_TRUE(log.empty());  // nothing runs before the loop pumps
  // PumpMessages returns how many messages it dispatched: the three posted, in post order.
  EXPECT_EQ(loop.PumpMessages(), 3u);
  EXPECT_EQ(log, (std::vector<std::string>{"Frame:1029/7", "Link:1029/8", "Frame:1033/0"}));
  EXPECT_EQ(loop.PumpMessages(), 0u);
}

TEST_F(UiLoopTest, TimersFireOnlyWhilePumpingAndOncePerPeriod) {
  // Timer 10 is armed at tick 1000 with period 100. At 1099 it is not yet due. At 1400 it is due
  // and logs only one entry.
  ASSERT_TRUE(loop.SetTimer("Frame", 10, 100));
  EXPECT_FALSE(loop.SetTimer("Nobody", 1, 100));
  gTick += 99;
  loop.PumpMessages();
  EXPECT_TRUE(log.empty());
  gTick += 301;  // several periods late: one expiry, re-armed from now
  // The timer is overdue here, but nothing fires until the loop pumps.
  EXPECT_TRUE(log.empty());
  loop.PumpMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"Frame:timer 10"}));
  gTick += 100;
  EXPECT_TRUE(loop.KillTimer("Frame", 10));
  EXPECT_FALSE(loop.KillTimer("Frame", 10));
  loop.PumpMessages();
  // The kill at 1500 comes before the pump, so the period that just elapsed adds no entry.
  EXPECT_EQ(log.size(), 1u);
}

// Link's message is dispatched inside Frame's handler, before that handler logs its return.
TEST_F(UiLoopTest, AHandlerThatPumpsDispatchesLaterMessagesInside) {
  frame.onMessage = [&](const UI_MESSAGE& message) {
    if (message.id == 1) {
      loop.PumpMessages();
      log.push_back("Frame:1 returns");
    }
  };
  loop.Post("Frame", 1);
  loop.Post("Link", 2);
  loop.PumpMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"Frame:1/0", "Link:2/0", "Frame:1 returns"}));
}

TEST_F(UiLoopTest, RemovingATargetDropsItsMessagesAndTimers) {
  loop.Post("Link", 5);
  loop.SetTimer("Link", 1, 10);
  loop.RemoveTarget("Link");
  gTick += 10;
  // The queued message and the timer due at 1010 both went with the target.
  EXPECT_EQ(loop.PumpMessages(), 0u);
  EXPECT_FALSE(loop.Post("Link", 5));
}

TEST_F(UiLoopTest, WaitMessageWakesForAPostFromAnotherThreadAndTimesOut) {
  // With an empty queue, a zero wait returns false. A successful wait also dispatches, as the log
  // check shows.
  EXPECT_FALSE(loop.WaitMessage(0));
  std::thread poster([&] { loop.Post("Link", 77); });
  EXPECT_TRUE(loop.WaitMessage(OS_INFINITE));
  poster.join();
  EXPECT_EQ(log, (std::vector<std::string>{"Link:77/0"}));

  frame.onMessage = [&](const UI_MESSAGE&) { loop.Quit(); };
  std::thread quitter([&] { loop.Post("Frame", 1); });
  loop.Run();
  quitter.join();
  EXPECT_TRUE(loop.QuitRequested());
  // Once a quit has been requested, even an infinite wait returns false at once.
  EXPECT_FALSE(loop.WaitMessage(OS_INFINITE));
}

TEST_F(UiLoopTest, HeadlessDriverTypesKeysAndCollectsText) {
  // The driver posts each key to "Frame" as message 1100 with the character in wParam, so '\r'
  // logs as 13. Type only queues the keys, and Settle pumps them.
  cUiHeadlessDriver driver(loop, "Frame", 1100);
  frame.onMessage = [&](const UI_MESSAGE& message) { driver.Write(std::string(1, static_cast<char>(message.wParam))); };
  driver.Type("ab");
  EXPECT_EQ(driver.Text(), "");
  driver.Settle();
  EXPECT_EQ(driver.TakeText(), "ab");
  driver.TypeAndSettle("\r");
  EXPECT_EQ(driver.TakeText(), "\r");
  EXPECT_EQ(log.back(), "Frame:1100/13");

  // Idle keys come only when the program waits for input.
  driver.TypeWhenIdle("k");
  driver.Settle();
  EXPECT_EQ(driver.TakeText(), "");
  // An idle key is delivered only inside a wait. AnswerWaitsWith answers each later wait with 'y',
  // so two waits give "yy".
  EXPECT_TRUE(loop.WaitMessage(OS_INFINITE));
  EXPECT_EQ(driver.TakeText(), "k");
  driver.AnswerWaitsWith('y');
  EXPECT_TRUE(loop.WaitMessage(OS_INFINITE));
  EXPECT_TRUE(loop.WaitMessage(OS_INFINITE));
  EXPECT_EQ(driver.TakeText(), "yy");
}

}  // namespace
