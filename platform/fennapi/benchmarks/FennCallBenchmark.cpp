// The cost of one card call on the simulated card: with only the standard code running, with a
// Z80 executing its budget of instructions, and with every serial route of the card moving.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/fennapi/cFennAPI.h"
#include "platform/fennapi/cZ80exEngine.h"

namespace {

std::unique_ptr<cFennAPI> MakeCard() {
  FennSetup setup;
  setup.z80Engine = MakeZ80exEngine;
  auto card = std::make_unique<cFennAPI>(nullptr, setup);
  card->Init();
  return card;
}

void Call(benchmark::State& state, cFennAPI& card) {
  u32 value = 0;
  for (auto _ : state) {
    card.ReadCardMemory(0, 0, 0x100, &value);
    benchmark::DoNotOptimize(value);
  }
}

void StandardCodeOnly(benchmark::State& state) {
  auto card = MakeCard();
  Call(state, *card);
}
BENCHMARK(StandardCodeOnly);

void WithARunningZ80(benchmark::State& state) {
  auto card = MakeCard();
  card->HoldZ80Reset(0, 0);
  // An endless loop that counts in DPRAM byte 0x40.
  const u8 program[] = {0xF3, 0x21, 0x40, 0x00, 0x34, 0x18, 0xFD};
  for (u32 i = 0; i < sizeof program; ++i) card->WriteCardMemory(0, 0, FENN_DPRAM_WINDOW_Z80_0 + i, program[i]);
  card->ReleaseZ80Reset(0, 0);
  Call(state, *card);
}
BENCHMARK(WithARunningZ80);

void WithEveryRouteMoving(benchmark::State& state) {
  auto card = MakeCard();
  for (auto [reg, value] : {std::pair{0x74u, 0x00u}, {0x75u, 0xFFu}, {0x76u, 0x00u}, {0x77u, 0xFFu}, {0x7Du, 0xCDu}}) {
    card->WriteCMIXRegister(0, 2, reg, value, 300);
  }
  for (u32 port = 0; port < 12; ++port) card->WriteCMIXRegister(0, 2, 0x48 + port, port < 4 ? 0x80 : 0x00, 300);
  const u8 run[][2] = {{0x60, 0x69}, {0x64, 0x69}, {0x78, 0x20}, {0x7F, 0x2F}};
  for (u32 device = 0; device < 4; ++device) {
    for (const auto& [reg, value] : run) {
      card->WriteZ80Memory(0, device / 2, 0, (device % 2 ? 0x8B00 : 0x3B00) + reg, 1, &value);
    }
  }
  Call(state, *card);
}
BENCHMARK(WithEveryRouteMoving);

}  // namespace

BENCHMARK_MAIN();
