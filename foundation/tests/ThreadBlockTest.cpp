#include "foundation/CorvathThread.h"

#include <atomic>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A thread body that reports what each wait returned, driven by the test through the
// block: the test posts, the body waits. Exit message id 0xFFFF.
struct Received {
  bool result;
  u16 id;
  std::uintptr_t value;
  u32 flags;
};

struct Worker {
  cCorvathThreadBlock block;
  void* started = CreateCorvathEvent();
  void* gate = CreateCorvathEvent();      // the body waits for this before its first wait
  void* reported = CreateCorvathEvent();  // signalled after each wait
  void* lock = CreateCorvathMutex();     // guards received
  std::atomic<u32> timeout{CORVATH_INFINITE};
  std::vector<Received> received;

  ~Worker() {
    DeleteCorvathMutex(lock);
    DeleteCorvathEvent(started);
    DeleteCorvathEvent(gate);
    DeleteCorvathEvent(reported);
  }

  static void Body(void* argument) {
    auto* self = static_cast<Worker*>(argument);
    WaitForCorvathEvent(self->gate, CORVATH_INFINITE);
    for (;;) {
      Received r{false, 0, 0, 0};
      r.result = self->block.WaitForCorvathThreadMessage(&r.id, &r.value, &r.flags, self->timeout);
      WaitForCorvathMutex(self->lock, CORVATH_INFINITE);
      self->received.push_back(r);
      ReleaseCorvathMutex(self->lock);
      SetCorvathEvent(self->reported);
      if (r.result && r.id == 0xFFFF) cCorvathThreadBlock::ExitCorvathThread();
    }
  }

  void Launch(const char* name = "worker") {
    ASSERT_TRUE(block.LaunchCorvathThread(Body, this, CORVATH_PRIORITY_NORMAL, started, name));
    ASSERT_TRUE(WaitForCorvathEvent(started, 10000));
  }
  // Waits for the n-th report since the start.
  void AwaitReports(size_t n) {
    while (At(n - 1) == nullptr) ASSERT_TRUE(WaitForCorvathEvent(reported, 10000));
  }
  // A copy of the i-th report, or null when there is none yet.
  std::unique_ptr<Received> At(size_t i) {
    WaitForCorvathMutex(lock, CORVATH_INFINITE);
    std::unique_ptr<Received> copy = i < received.size() ? std::make_unique<Received>(received[i]) : nullptr;
    ReleaseCorvathMutex(lock);
    return copy;
  }
  void Stop() {
    ASSERT_TRUE(block.PostCorvathThreadMessage(0xFFFF, 0));
    ASSERT_TRUE(WaitForCorvathThreadEnd(&block, CORVATH_INFINITE));
  }
};

TEST(ThreadBlock, RingHolds255MessagesReceivedInOrder) {
  Worker worker;
  worker.Launch();
  for (u16 i = 0; i < 255; ++i) ASSERT_TRUE(worker.block.PostCorvathThreadMessage(i, i * 10u)) << i;
  EXPECT_FALSE(worker.block.PostCorvathThreadMessage(255, 0));
  EXPECT_FALSE(worker.block.ISRPostCorvathThreadMessage(255, 0));
  SetCorvathEvent(worker.gate);
  worker.AwaitReports(255);
  worker.Stop();
  for (u16 i = 0; i < 255; ++i) {
    EXPECT_TRUE(worker.received[i].result);
    EXPECT_EQ(worker.received[i].id, i);
    EXPECT_EQ(worker.received[i].value, i * 10u);
  }
}

TEST(ThreadBlock, PostsAndFlagsWakeASleepingOwner) {
  Worker worker;
  worker.Launch();
  SetCorvathEvent(worker.gate);
  void* pointer = &worker;
  ASSERT_TRUE(worker.block.ISRPostCorvathThreadMessage(7, reinterpret_cast<std::uintptr_t>(pointer)));
  worker.AwaitReports(1);
  ASSERT_TRUE(worker.block.SetCorvathThreadFlags(0x5));
  worker.AwaitReports(2);
  worker.Stop();
  ASSERT_EQ(worker.received.size(), 3u);
  EXPECT_TRUE(worker.received[0].result);
  EXPECT_EQ(worker.received[0].value, reinterpret_cast<std::uintptr_t>(pointer));  // pointer-sized values
  EXPECT_FALSE(worker.received[1].result);  // woken by flags only
  EXPECT_EQ(worker.received[1].flags, 0x5u);
  EXPECT_EQ(worker.received[2].flags, 0u);
}

TEST(ThreadBlock, MessageAndFlagsComeInOneWaitAndFlagsAreCleared) {
  Worker worker;
  worker.Launch();
  ASSERT_TRUE(worker.block.PostCorvathThreadMessage(1, 11));
  ASSERT_TRUE(worker.block.SetCorvathThreadFlags(0x10));
  ASSERT_TRUE(worker.block.PostCorvathThreadMessage(2, 22));
  SetCorvathEvent(worker.gate);
  worker.AwaitReports(2);
  worker.Stop();
  EXPECT_TRUE(worker.received[0].result);
  EXPECT_EQ(worker.received[0].id, 1);
  EXPECT_EQ(worker.received[0].flags, 0x10u);
  EXPECT_TRUE(worker.received[1].result);
  EXPECT_EQ(worker.received[1].id, 2);
  EXPECT_EQ(worker.received[1].flags, 0u);
}

TEST(ThreadBlock, APostAfterATimeOutIsReceivedByTheNextWaitAtOnce) {
  Worker worker;
  worker.timeout = 20;
  worker.Launch();
  SetCorvathEvent(worker.gate);
  worker.AwaitReports(1);  // a time-out: nothing posted yet
  EXPECT_FALSE(worker.At(0)->result);
  EXPECT_EQ(worker.At(0)->flags, 0u);
  // The body is now in its next wait (or about to be); the post wakes it whatever step.
  worker.timeout = CORVATH_INFINITE;
  ASSERT_TRUE(worker.block.PostCorvathThreadMessage(3, 33));
  size_t index = 0;
  do {
    worker.AwaitReports(++index + 1);
  } while (!worker.At(index)->result);
  EXPECT_EQ(worker.At(index)->id, 3);
  worker.Stop();
}

// A periodic owner does not consume a late wake-up before it sleeps: the wake-up that a post
// left after a time-out ends the next sleep at once, as one early round, and is then used up.
TEST(ThreadBlock, ARoundWaitTakesALateWakeUpAsOneEarlyRound) {
  cCorvathThreadBlock block;
  ASSERT_TRUE(block.LaunchCorvathThread([](void*) {}, nullptr, CORVATH_PRIORITY_NORMAL, nullptr, "rounds"));
  u16 id = 0;
  std::uintptr_t value = 0;
  u32 flags = 0;
  EXPECT_FALSE(block.WaitForCorvathRound(&id, &value, &flags, 1));
  ASSERT_TRUE(block.PostCorvathThreadMessage(7, 70));
  EXPECT_TRUE(block.WaitForCorvathRound(&id, &value, &flags, CORVATH_INFINITE));
  EXPECT_EQ(id, 7);
  EXPECT_FALSE(block.WaitForCorvathRound(&id, &value, &flags, CORVATH_INFINITE));
  EXPECT_EQ(flags, 0u);
  EXPECT_FALSE(block.WaitForCorvathRound(&id, &value, &flags, 1));
  EXPECT_TRUE(WaitForCorvathThreadEnd(&block, CORVATH_INFINITE));
}

TEST(ThreadBlock, NameIsCutAt64AndEndWaitsNeedALaunch) {
  cCorvathThreadBlock idle;
  EXPECT_FALSE(WaitForCorvathThreadEnd(&idle, 0));
  Worker worker;
  const std::string name(80, 'n');
  worker.Launch(name.c_str());
  EXPECT_EQ(std::string(worker.block.GetThreadName()), std::string(64, 'n'));
  EXPECT_TRUE(worker.block.IsLaunched());
  // A thread that ignores its end: the wait gives up after the time-out and reports true.
  EXPECT_TRUE(WaitForCorvathThreadEnd(&worker.block, 10));
  EXPECT_FALSE(worker.block.IsLaunched());
  SetCorvathEvent(worker.gate);
  ASSERT_TRUE(worker.block.PostCorvathThreadMessage(0xFFFF, 0));
  worker.AwaitReports(1);
}

struct MutexHolder {
  void* mutex;
  static void TakeAndEnd(void* argument) {
    WaitForCorvathMutex(static_cast<MutexHolder*>(argument)->mutex, CORVATH_INFINITE);
  }
};

TEST(CorvathSync, AnAbandonedMutexWaitFailsOnceAndFreesTheMutex) {
  MutexHolder holder{CreateCorvathMutex()};
  cCorvathThreadBlock block;
  ASSERT_TRUE(block.LaunchCorvathThread(MutexHolder::TakeAndEnd, &holder, 0, nullptr, "holder"));
  ASSERT_TRUE(WaitForCorvathThreadEnd(&block, CORVATH_INFINITE));
  EXPECT_FALSE(WaitForCorvathMutex(holder.mutex, 0));
  EXPECT_TRUE(WaitForCorvathMutex(holder.mutex, 0));
  ReleaseCorvathMutex(holder.mutex);
  DeleteCorvathMutex(holder.mutex);
  EXPECT_FALSE(WaitForCorvathMutex(holder.mutex, CORVATH_INFINITE));  // closed
}

TEST(CorvathSync, EventsAreAutoReset) {
  void* event = CreateCorvathEvent();
  SetCorvathEvent(event);
  EXPECT_TRUE(WaitForCorvathEvent(event, 0));
  EXPECT_FALSE(WaitForCorvathEvent(event, 0));
  SetCorvathEvent(event);
  ResetCorvathEvent(event);
  EXPECT_FALSE(WaitForCorvathEvent(event, 0));
  DeleteCorvathEvent(event);
}

}  // namespace
