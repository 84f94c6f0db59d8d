// The twelve edits: the chip bytes each writes, its image change and its decoded-flag effect.
#include <cmath>
#include <functional>
#include <limits>

#include "microviewer/tests/ChipImageFixture.h"

namespace {

// Maps a chip offset to the image: WCS from 0x600 sits at 0, DLMU from 0x400 at 0x500, XMOQ from
// 0x200 at 0x620; e.g. chip 0x805 is image 0x205.
u32 ImageOffset(u32 chipOffset) {
  if (chipOffset >= 0x600) return chipOffset - 0x600;
  if (chipOffset >= 0x400) return chipOffset - 0x400 + 0x500;
  return chipOffset - 0x200 + 0x620;
}

struct Write {
  u32 chipOffset;
  std::vector<u8> bytes;
};

class ChipEdit : public ChipImageFixture {
 protected:
  void SetUp() override {
    ChipImageFixture::SetUp();
    Prepare();
  }
  // The planted step, slot and entry, read into a fresh image.
  void Prepare() {
    // A fresh image each time, so no case sees the cached records or snapshot of the one before.
    mImage = std::make_unique<CChipImage>(mApp);
    PlantStep(5, {0xE0, 0x26, 0x81, 0x82, 0x0B});
    PlantSlot(4, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99});
    PlantEntry(6, {0x01, 0x02, 0x03, 0x84});
    mImage->Reload(nullptr);
    // Only the edit's own calls are left to check.
    mCard->ClearCalls();
  }
  std::vector<Write> Writes() const {
    std::vector<Write> writes;
    for (const FennCall& call : CallsOf(FennOp::WriteZ80Memory)) {
      EXPECT_EQ(call.args[1], 0);  // bank 0
      // Chip offsets are Z80 addresses less the 0x3000 base.
      writes.push_back({static_cast<u32>(call.args[2] - 0x3000), call.data});
    }
    return writes;
  }
};

TEST_F(ChipEdit, EachEditWritesExactlyItsBytes) {
  struct Case {
    const char* name;
    std::function<void(CChipImage&)> edit;
    std::vector<Write> writes;
    bool stepRedecoded;
  };
  // Each case changes only its field's bits, e.g. SetStore turns P2 0x81 into 0x93 with bit 7
  // kept, SetStep clears P0 bit 5 (0xE0 to 0xC0), and SetXmoqOffset writes only 24 bits, keeping
  // B3 0x84.
  const Case cases[] = {
      {"SetStore", [](CChipImage& c) { c.SetStore(5, 0x13); }, {{0x805, {0x93}}}, true},
      {"SetOperand", [](CChipImage& c) { c.SetOperand(5, 0xFF); }, {{0x905, {0xFF}}}, true},
      {"SetAdd", [](CChipImage& c) { c.SetAdd(5, true); }, {{0x705, {0x36}}}, true},
      {"SetTimesOne", [](CChipImage& c) { c.SetTimesOne(5, true); }, {{0x705, {0x27}}}, true},
      {"SetUseDlmu", [](CChipImage& c) { c.SetUseDlmu(5, false); }, {{0xA05, {0x09}}}, true},
      {"SetDlmuGate", [](CChipImage& c) { c.SetDlmuGate(5, true); }, {{0xA05, {0x0F}}}, true},
      {"SetStep", [](CChipImage& c) { c.SetStep(5, false); }, {{0x605, {0xC0}}}, true},
      {"SetWcsCoefficient", [](CChipImage& c) { c.SetWcsCoefficient(5, -0.25); }, {{0x605, {64}}, {0x705, {0x26}}}, false},
      {"SetDlmuCoefficient", [](CChipImage& c) { c.SetDlmuCoefficient(c.GetDlmuSlot(4), -0.5); },
       {{0x404, {0}}, {0x4C4, {0x77}}, {0x464, {128}}, {0x4A4, {128}}}, false},
      {"SetXmoqOffset", [](CChipImage& c) { c.SetXmoqOffset(6, 0xFFABCDEF); }, {{0x218, {0xEF, 0xCD, 0xAB, 0x84}}}, false},
      {"SetXmoqRegister", [](CChipImage& c) { c.SetXmoqRegister(6, 0x85); }, {{0x21B, {0x85}}}, false},
      {"SetMemWrite", [](CChipImage& c) { c.SetMemWrite(6, false); }, {{0x21B, {0x04}}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare();
    // Decodes step 5 first, so each edit meets a cached record.
    mImage->GetStep(5);
    c.edit(*mImage);
    const std::vector<Write> writes = Writes();
    ASSERT_EQ(writes.size(), c.writes.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].chipOffset, c.writes[i].chipOffset) << i;
      EXPECT_EQ(writes[i].bytes, c.writes[i].bytes) << i;
      // The chip holds what was written.
      for (std::size_t j = 0; j < writes[i].bytes.size(); ++j) EXPECT_EQ(ChipByte(writes[i].chipOffset + static_cast<u32>(j)), writes[i].bytes[j]);
    }
    mCard->ClearCalls();
    // Read back from the chip, the image must hold exactly the written bytes.
    mImage->Reload(nullptr);
    // Read back, the image holds the same bytes as the edit left in it.
    for (const Write& w : c.writes) {
      for (u32 j = 0; j < w.bytes.size(); ++j) EXPECT_EQ(mImage->Image()[ImageOffset(w.chipOffset + j)], w.bytes[j]);
    }
  }
}

// Field edits drop the cached record, so the next GetStep decodes the new bytes; a coefficient
// edit writes the chip but keeps the stale record.
TEST_F(ChipEdit, AnEditClearsTheStepsDecodedRecordButACoefficientLeavesItToTheCaller) {
  EXPECT_EQ(mImage->GetStep(5).storeRegister, 1u);
  mImage->SetStore(5, 9);
  EXPECT_EQ(mImage->GetStep(5).storeRegister, 9u);
  mImage->SetWcsCoefficient(5, 0.5);
  EXPECT_EQ(mImage->GetStep(5).planes[0], 0xE0);  // still the old record
}

// Magnitudes are |value| * 256 held at 0xFF: 0.5 gives 128, while 0.995, 1.0, -7.0 and infinity
// all give 0xFF; NaN gives 0.
TEST_F(ChipEdit, CoefficientMagnitudesAreHeldAtFullLevel) {
  const std::pair<double, u8> cases[] = {
      {-0.25, 64}, {0.5, 128}, {0.995, 0xFF}, {0.999, 0xFF}, {1.0, 0xFF}, {-7.0, 0xFF},
      {std::numeric_limits<double>::infinity(), 0xFF}, {std::numeric_limits<double>::quiet_NaN(), 0x00},
  };
  for (const auto& [value, magnitude] : cases) {
    mImage->SetWcsCoefficient(5, value);
    EXPECT_EQ(ChipByte(0x605), magnitude) << value;
    // The sign is P1 bit 1.
    EXPECT_EQ((ChipByte(0x705) >> 1) & 1, value < 0 ? 1 : 0) << value;
  }
  mImage->SetDlmuCoefficient(mImage->GetDlmuSlot(4), 1.0);
  // A DLMU coefficient of 1.0 fills both Q3 and Q5.
  EXPECT_EQ(ChipByte(0x464), 0xFF);
  EXPECT_EQ(ChipByte(0x4A4), 0xFF);
}

}  // namespace
