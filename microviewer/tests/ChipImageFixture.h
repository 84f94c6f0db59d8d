#pragma once
// A chip image on a simulated card whose chip bytes a test plants, with the call log to check
// what the model sent.
#include <gtest/gtest.h>

#include <memory>

#include "microviewer/CChipImage.h"
#include "platform/fennapi/cFennAPI.h"

class ChipImageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    mCard = std::make_unique<cFennAPI>(nullptr, 2u);
    mCard->KeepCalls();
    ASSERT_EQ(mCard->Init(), 0);
    ASSERT_TRUE(mApp.Register(mCard.get()));
    mImage = std::make_unique<CChipImage>(mApp);
  }

  // Plants a byte at a chip offset of card 0, Z80 0, chip 0 (unless another is given).
  void Plant(u32 chipOffset, u8 value, u32 z80 = 0, u32 chip = 0) {
    mCard->SetZ80Byte(0, z80, 0, static_cast<u16>((chip ? 0x8000 : 0x3000) + chipOffset), value);
  }
  u8 ChipByte(u32 chipOffset) const { return mCard->Z80Byte(0, 0, 0, static_cast<u16>(0x3000 + chipOffset)); }
  void PlantStep(u32 step, std::array<u8, 5> planes) {
    for (u32 k = 0; k < 5; ++k) Plant(0x600 + 0x100 * k + step, planes[k]);
  }
  void PlantSlot(u32 slot, std::array<u8, 9> planes) {
    for (u32 k = 0; k < 9; ++k) Plant(0x400 + 32 * k + slot, planes[k]);
  }
  void PlantEntry(u32 entry, std::array<u8, 4> bytes) {
    for (u32 j = 0; j < 4; ++j) Plant(0x200 + 4 * entry + j, bytes[j]);
  }
  std::vector<FennCall> CallsOf(FennOp op) const {
    std::vector<FennCall> found;
    for (const FennCall& call : mCard->Calls()) {
      if (call.op == op) found.push_back(call);
    }
    return found;
  }

  std::unique_ptr<cFennAPI> mCard;
  CMicroListerApp mApp;
  std::unique_ptr<CChipImage> mImage;
};

// A started card that is never freed, for the viewer's process-wide table, which keeps every
// interface handed to it for the life of the process.
inline cFennAPI* NewLastingCard() {
  auto* card = new cFennAPI(nullptr, 1u);
  EXPECT_EQ(card->Init(), 0);
  return card;
}

// The card the test process hands MICROLISTER_Startup first. The table serves a process's
// sheets through the first interface it registered, so every test that opens a sheet hands
// this one: it is then the first in any order of the tests.
inline cFennAPI& ProcessCard() {
  static cFennAPI* const card = NewLastingCard();
  return *card;
}
