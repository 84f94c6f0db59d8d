/*
 * Builds a simulated cFennAPI for the given card count and mixer speed, plus one initialised
 * cCardMixer per card. All mixers share one CMIX database and one relink flag. KeepCalls is turned
 * on only after every Init, so the recorded calls begin after initialisation. Pass runs one card's
 * periodic pass, and CallsOf filters the recorded calls in their original order.
 */
#pragma once
// Card mixers of one to three simulated cards, attached and initialised like a unit does.
#include "DRAV/Mixer/cCMIXdatabase.h"
#include "DRAV/Mixer/cCardMixer.h"
#include "platform/fennapi/cFennAPI.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class SimCardFixture : public testing::Test {
 protected:
  void Start(u32 cards, bool doubleSpeedMixer = false) {
    FennSetup setup;
    setup.cardCount = cards;
    setup.doubleSpeedMixer = doubleSpeedMixer;
    fennoc = std::make_unique<cFennAPI>(nullptr, setup);
    // A failed ASSERT here returns from Start only, not from the calling test.
    ASSERT_EQ(fennoc->Init(), 0);
    cmix.Initialise(fennoc.get(), nullptr);
    for (u32 card = 0; card < cards; ++card) {
      mixers[card] = std::make_unique<cCardMixer>();
      mixers[card]->Attach(card, fennoc.get(), &cmix, &relink);
      ASSERT_EQ(mixers[card]->Init(), 0);
    }
    count = cards;
    fennoc->KeepCalls();
  }

  void Pass(u32 card = 0, const AES_VALIDITY_RECORD* aes = nullptr) {
    // When no AES records are given, the pass receives all-zero records.
    const AES_VALIDITY_RECORD none[kAESinputs] = {};
    mixers[card]->RunPeriodicPass(aes != nullptr ? aes : none);
  }

  std::vector<FennCall> CallsOf(FennOp op) const {
    std::vector<FennCall> found;
    for (const FennCall& call : fennoc->Calls())
      if (call.op == op) found.push_back(call);
    return found;
  }

  std::unique_ptr<cFennAPI> fennoc;
  cCMIXdatabase cmix;
  std::atomic<u8> relink{0};
  std::array<std::unique_ptr<cCardMixer>, 3> mixers;
  u32 count = 0;
};
