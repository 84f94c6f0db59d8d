// The card serves several threads at once: calls are serialised without loss, and a call held
// at a gate does not hold up the others.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/fennapi/tests/FennTestSupport.h"

namespace {

// Each thread writes to its own 0x1000-word region (t * 0x1000 + i, with i below 200), so no two
// threads' values overlap and every value can be checked after the join. Two threads share each
// card.
TEST(FennConcurrency, ManyThreadsWriteAndReadWithoutLoss) {
  auto api = MakeRunningCards(3, WithCallLog());
  constexpr u32 kThreads = 6;
  constexpr u32 kWrites = 200;
  std::vector<std::thread> threads;
  for (u32 t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const u32 card = t % 3;
      u8 periodic[FENN_PERIODIC_BYTES];
      for (u32 i = 0; i < kWrites; ++i) {
        ASSERT_EQ(api->WriteCardMemory(card, 2, 0x1000 * t + i, i), 0);
        const u8 byte = static_cast<u8>(i);
        ASSERT_EQ(api->WriteZ80Memory(card, t % 2, 0, 0x4000 + 0x100 * t + i % 0x100, 1, &byte), 0);
        ASSERT_EQ(api->GetPeriodicData(card, periodic), 0);
        // The same mute bit and reason are applied 200 times; the reason stays 1, so repeats do
        // not pile up.
        ASSERT_EQ(api->ApplyMuteMask(card, 1u << t, 1), 0);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (u32 t = 0; t < kThreads; ++t) {
    for (u32 i = 0; i < kWrites; ++i) EXPECT_EQ(api->CardWord(t % 3, 2, 0x1000 * t + i), i);
    EXPECT_EQ(api->MuteReasons(t % 3, t), 1u);
  }
  // The log must hold Init plus four calls per loop step: 1 + 6 * 200 * 4 = 4801 entries, with
  // none lost.
  EXPECT_EQ(api->Calls().size(), 1 + kThreads * kWrites * 4);
}

TEST(FennConcurrency, ABlockedCallWaitsUntilReleasedWhileOthersGoOn) {
  auto api = MakeRunningCards(2, WithCallLog());
  // Only GetPeriodicData on card 1 is held at this gate.
  const u32 gate = api->BlockCalls(FennOp::GetPeriodicData, 1);
  ERRVAL blockedResult = -1;
  std::thread blocked([&] {
    u8 periodic[FENN_PERIODIC_BYTES];
    blockedResult = api->GetPeriodicData(1, periodic);
  });
  // The calls made next are only meaningful once the other thread is actually waiting at the gate,
  // so this waits for that first.
  EXPECT_TRUE(api->WaitForBlockedCall(gate, 10000));
  // Other operations, and the same operation on another card, are served meanwhile.
  u8 periodic[FENN_PERIODIC_BYTES];
  EXPECT_EQ(api->GetPeriodicData(0, periodic), 0);
  EXPECT_EQ(api->WriteCardMemory(1, 0, 5, 5), 0);
  // The held call is not in the log yet; it is recorded only when it completes.
  for (const FennCall& call : api->Calls()) EXPECT_FALSE(call.op == FennOp::GetPeriodicData && call.card == 1);
  api->ReleaseCalls(gate);
  blocked.join();
  EXPECT_EQ(blockedResult, 0);
  // Released last, the held call is the newest entry.
  EXPECT_EQ(api->Calls().back().op, FennOp::GetPeriodicData);
  EXPECT_EQ(api->Calls().back().card, 1);
}

// Four threads make 200 calls in all, and exactly 25 must fail; this only holds if the fault's
// remaining count is never raced.
TEST(FennConcurrency, FaultCountsStayExactUnderContention) {
  auto api = MakeRunningCards(1);
  api->InjectFault({FennOp::SetIOMaster, 0, FennFaultMode::NextCalls, 25, ERRVAL_FENNOC_COMMAND_TIMEOUT});
  std::atomic<int> failures = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        if (api->SetIOMaster(0) != 0) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 25);
}

}  // namespace
