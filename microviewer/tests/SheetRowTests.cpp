// The rows of the WCS and DLMU lists, as parts with their x positions, texts and colours.
#include "microviewer/DlmuRows.h"
#include "microviewer/WcsRows.h"
#include "microviewer/tests/ChipImageFixture.h"

namespace {

std::string Texts(const ListRow& row) {
  std::string out;
  for (const RowPart& part : row.parts) out += std::to_string(part.x) + (part.red ? "!" : "") + "|" + part.text + "|";
  return out;
}

using SheetRows = ChipImageFixture;

TEST_F(SheetRows, DisassemblyRows) {
  struct Case {
    std::array<u8, 5> planes;
    const char* expected;
  };
  PlantEntry(0, {0x40, 0xE2, 0x01, 0x05});  // offset 123456, register 5, read
  PlantEntry(1, {0x07, 0x00, 0x00, 0x85});  // offset 7, register 5, write
  PlantEntry(2, {0x02, 0x00, 0x00, 0x21});
  PlantEntry(3, {0x03, 0x00, 0x00, 0x21});
  PlantSlot(3, {0, 0, 0, 0, 0, 0x11, 0xFE, 0xFF, 0xFF});  // goal -2, Q5 0x11
  const Case cases[] = {
      // XMOQ read: register = [address]; P0 0x20, operand c7, store c2.
      {{0x20, 0x00, 0x02, 0x07, 0x10}, "0|  0: |45|c5 = [123456]|252|acc0 = 32/256 * c7|594|c2 = acc0|"},
      // XMOQ write with no CPC; times one with the negative bit; store 101: no store part.
      {{0x99, 0x03, 0x65, 0x07, 0x18}, "0|  1: |45|[000007(No CPC)] = c5|252|acc0 = -1.0 * c7|"},
      // DLMU record with its gate clear: the address runs through the slot's goal.
      {{0x03, 0x02, 0x80, 0x81, 0x12}, "0|  2: |45|x1 = [d3(-000002)+000002]|252|acc1 = d3(-17/256) * c1|594|c0 = acc1|"},
      // DLMU gate set: the plain address; invert with P0 0x40; add with multiplier 1 and k.
      {{0x40, 0x34, 0x00, 0x00, 0x15}, "0|  3: |45|x1 = [000003]|252|acc0 = 191/256 * c0 + acc0|594|c0 = acc0|0|       {Inv }|"},
      {{0x23, 0xF8, 0x00, 0x03, 0xE2},
       "0|  4: |252|acc0 = d3(17/256) * acc0 + (acc0 * 2)|531|?STEP?|594|c0 = acc0|0|       {?DP? CLK0 CLK1 ?SPECIAL? }|"},
  };
  for (u32 i = 0; i < std::size(cases); ++i) PlantStep(i, cases[i].planes);
  mImage->Reload(nullptr);
  mImage->Reload(nullptr);  // nothing changed since the first read: no part is red
  for (u32 i = 0; i < std::size(cases); ++i) {
    const ListRow row = DisassemblyRow(mImage->GetStep(i), false);
    EXPECT_EQ(Texts(row), cases[i].expected) << i;
    EXPECT_TRUE(row.separator);
  }
}

TEST_F(SheetRows, HexRowsAndASelectedRow) {
  PlantStep(0, {0x01, 0x02, 0x03, 0x04, 0x12});
  PlantStep(1, {0xAA, 0xBB, 0xCC, 0xDD, 0x00});
  PlantEntry(0, {0x10, 0x20, 0x30, 0x40});
  PlantSlot(1, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  mImage->Reload(nullptr);
  mImage->Reload(nullptr);
  EXPECT_EQ(Texts(HexRow(mImage->GetStep(0), false)),
            "0|  0:|36|(xmoq) 40 30 20 10|216|(wcs) 12 04 03 02 01|432|(dlmu01) 09 08 07 06 05 04 03 02 01|");
  const ListRow plain = HexRow(mImage->GetStep(1), true);
  EXPECT_EQ(Texts(plain), "0|  1:|216|(wcs) 00 dd cc bb aa|");
  EXPECT_FALSE(plain.separator);
  for (const RowPart& part : plain.parts) EXPECT_TRUE(part.selected);
}

TEST_F(SheetRows, ChangedPartsAreRed) {
  PlantStep(0, {0x01, 0x00, 0x00, 0x00, 0x12});
  mImage->Reload(nullptr);
  mImage->SetXmoqRegister(0, 3);
  EXPECT_EQ(Texts(DisassemblyRow(mImage->GetStep(0), false)).substr(0, 34), "0!|  0: |45!|c3 = [d1(000000)+0000");
  mImage->Reload(nullptr);
  mImage->SetAdd(0, true);
  const ListRow row = DisassemblyRow(mImage->GetStep(0), false);
  EXPECT_TRUE(row.parts[0].red);
  EXPECT_FALSE(row.parts[1].red);
  EXPECT_TRUE(row.parts[2].red);
  EXPECT_TRUE(row.parts[3].red);  // the store part takes the arithmetic's colour
}

TEST_F(SheetRows, DlmuRowsInBothFormats) {
  PlantSlot(4, {0x34, 0x12, 0xF8, 0xAB, 0x00, 0x10, 0x01, 0x00, 0x80});
  mImage->Reload(nullptr);
  mImage->Reload(nullptr);
  const DlmuSlot slot = mImage->GetDlmuSlot(4);
  EXPECT_EQ(DlmuRow(slot, false, false).parts[0].text, " 4:  -17/256 (-10)   104      171 (0xab)");
  EXPECT_EQ(DlmuRow(slot, true, false).parts[0].text,
            " 4:   16/256 (10)  -7:60876 (0x81234)   44016 (0xabf0)  -8388607 (0x800001)");
  EXPECT_FALSE(DlmuRow(slot, true, false).parts[0].red);
  Plant(0x400 + 4, 0x35);
  mImage->Reload(nullptr);
  EXPECT_TRUE(DlmuRow(mImage->GetDlmuSlot(4), false, false).parts[0].red);
}

}  // namespace
