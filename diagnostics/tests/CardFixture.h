#pragma once
// A headless console with the card commands on an opened card object whose simulated cards
// (three, Z80s on z80ex) the test prepares and inspects. The card object's own lines go to
// CardPrints().
#include "diagnostics/card/cDiagTool.h"
#include "diagnostics/card/cReverbCardCommands.h"
#include "diagnostics/tests/DiagFixture.h"
#include "platform/fennapi/FennAPIFactory.h"
#include "platform/fennapi/cZ80exEngine.h"

#include <gmock/gmock.h>

#include <cstdarg>
#include <cstdio>

inline std::string& CardPrints() {
  static std::string text;
  return text;
}

inline int RecordCardPrint(const char* format, ...) {
  char buffer[1056];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  CardPrints() += std::string(buffer) + "\r\n";
  return length;
}

inline FennSetup EmulatedCards() {
  FennSetup setup;
  setup.cardCount = 3;
  setup.z80Engine = MakeZ80exEngine;
  return setup;
}

// A tool with nothing of its own, to drive the Z80 program machinery directly.
class cProbeTool : public cDiagTool {
 public:
  cProbeTool(cDiagConsole& console, cCommandLine* line, cReverbCard* card)
      : cDiagTool(console, line, "PROBE", "Probe", "", DIAG_FUNCTION, 0) {
    m_CardObject = card;
  }
  s32 m_LocalCommandHandler() override { return 0; }
};

class CardFixture : public DiagFixture {
 protected:
  CardFixture() {
    CardPrints().clear();
    OsSetPerformanceCounterSource(&FastCounter);
  }
  ~CardFixture() override {
    commands.reset();
    card.reset();
    SetFennAPIFactory(nullptr);
  }

  // Opens the card object on simulated cards of the setup (default: three healthy cards), with
  // the cards' call log on.
  template <typename Api = cFennAPI>
  void OpenCard(FennSetup setup = EmulatedCards()) {
    SetFennAPIFactory([this, setup](FENN_PRINTF print, u32) {
      auto made = std::make_unique<Api>(print, setup);
      made->KeepCalls();  // the tests read what the card was asked through CallsOf
      api = made.get();
      return std::unique_ptr<cFennAPI>(std::move(made));
    });
    if (card == nullptr) {
      card = std::make_unique<cReverbCard>(&RecordCardPrint, 3);
      commands = std::make_unique<cReverbCardCommands>(*console, engine->Root(), card.get());
      probe = std::make_unique<cProbeTool>(*console, engine->Root().CommandLine(), card.get());
    }
    card->Close();  // a second call makes new cards for the same card object
    ASSERT_EQ(card->Open(), ERRVAL_OK);
  }
  // Runs a line in the named group table.
  std::string RunIn(const std::string& table, const std::string& line) {
    Run(table);
    const std::string text = Run(line);
    Run("UP");
    return text;
  }
  // The calls of one operation in the call log since it was last cleared.
  std::vector<FennCall> CallsOf(FennOp op) const {
    std::vector<FennCall> found;
    for (const FennCall& call : api->Calls()) {
      if (call.op == op) found.push_back(call);
    }
    return found;
  }

  // Every reading of the performance counter moves it on by a millisecond's ticks, so
  // busy waits end at once.
  static u64 FastCounter() {
    static u64 ticks = 0;
    return ticks += 1200;
  }

  cFennAPI* api = nullptr;
  std::unique_ptr<cReverbCard> card;
  std::unique_ptr<cReverbCardCommands> commands;
  std::unique_ptr<cProbeTool> probe;
};
