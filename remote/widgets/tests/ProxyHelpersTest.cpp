/*
 * Tests the proxy helpers: fixed-size records, the packed remote time, the draw-flag packers and
 * the per-index value caches.
 */
#include "remote/widgets/DrawForms.h"
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/RemoteTime.h"
#include "remote/widgets/cFixedRecord.h"
#include "tests/remote_screen/ObjectCommandBytes.h"

#include <gtest/gtest.h>

namespace {

Bytes RecordBytes(const u8* data, size_t size) { return Bytes(data, data + size); }

TEST(FixedRecord, TextFieldsAreCutTerminatedAndZeroFilled) {
  cFixedRecord<16> record;
  // Text(4, "12345") keeps 3 characters and a terminator, Text(6, "ab") is zero-filled to 6, and
  // U32 goes low byte first.
  record.Text(4, "12345").Text(6, "ab").U8(0x80).U32(0x01020304).U8(7);
  EXPECT_EQ(record.Written(), 16);
  EXPECT_EQ(RecordBytes(record.Data(), 16),
            (Bytes{'1', '2', '3', 0, 'a', 'b', 0, 0, 0, 0, 0x80, 4, 3, 2, 1, 7}));
}

TEST(FixedRecord, FieldsBeyondTheRecordAreDroppedAndANullTextIsEmpty) {
  cFixedRecord<6> record;
  // The null text writes four zeros, and only the U32's two low bytes fit in the two bytes left.
  // The last text adds nothing.
  record.Text(4, nullptr).U32(0xAABBCCDD).Text(8, "lost");
  EXPECT_EQ(record.Written(), 6);
  EXPECT_EQ(RecordBytes(record.Data(), 6), (Bytes{0, 0, 0, 0, 0xDD, 0xCC}));
}

TEST(RemoteTime, HoursGoHighAndFramesFirstOnTheWire) {
  EXPECT_EQ(RemoteTime(MakeTimecode(1, 2, 3, 4)), 0x01020304u);
  EXPECT_EQ(U32Bytes(RemoteTime(MakeTimecode(10, 59, 58, 29))), (Bytes{29, 58, 59, 10}));
}

TEST(DrawForms, PackTheDrawFlagWithRowsPositionsAndAttributes) {
  EXPECT_EQ(DrawRow(1, 3), 0x0103u);
  // 300 is 0x12C, and the draw flag lands at bit 16.
  EXPECT_EQ(DrawPosition(1, 300), 0x1012Cu);
  // The attribute 0x80 and draw 1 share the high byte, and row 9 takes the low byte.
  EXPECT_EQ(AttributeDrawRow(128, 1, 9), 0x8109u);
  EXPECT_EQ(AttributeDrawRow(0, 0, 2), 0x0002u);
}

TEST(ValueCaches, EachIndexIsCachedApartAndIndexesOutsideChangeNothing) {
  // Every index starts cached at 21, so 21 is no change until another value is set, and Reset
  // brings that start value back.
  cValueCaches<u16, 2> caches(u16{21});
  EXPECT_FALSE(caches.Changes(0, 21));
  EXPECT_TRUE(caches.Changes(0, 5));
  EXPECT_FALSE(caches.Changes(0, 5));
  EXPECT_TRUE(caches.Changes(1, 5));
  EXPECT_FALSE(caches.Changes(2, 9));
  caches.Reset();
  EXPECT_TRUE(caches.Changes(0, 5));
}

}  // namespace
