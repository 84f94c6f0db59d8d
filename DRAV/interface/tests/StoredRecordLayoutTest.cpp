// The stored records are read from and written to files byte for byte: fill a byte image
// the way a file holds it and check that every field lands where the record expects it.
#include "DRAV/interface/AutomationRecords.h"
#include "DRAV/interface/MeterBuffer.h"
#include "DRAV/interface/PresetRecords.h"
#include "DRAV/interface/UnitRequests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Writes value low byte first, for example 0x101 as 01 01 00 00.
void PutU32(std::vector<u8>& image, size_t offset, u32 value)
{
    for (int i = 0; i < 4; ++i)
        image[offset + i] = static_cast<u8>(value >> (8 * i));
}

void PutText(std::vector<u8>& image, size_t offset, const char* text)
{
    // Copies the terminator too (strlen + 1). The vector is not resized, so the caller must leave
    // room.
    std::memcpy(image.data() + offset, text, std::strlen(text) + 1);
}

template <typename Record>
Record FromImage(const std::vector<u8>& image, size_t offset = 0)
{
    // memcpy into a record is only defined for trivially copyable types, so a record that gains a
    // user-written copy constructor or virtual member fails to compile here.
    static_assert(std::is_trivially_copyable_v<Record>);
    Record record;
    // Overwrites every byte of the record, so the image must hold at least offset + sizeof record
    // bytes.
    std::memcpy(&record, image.data() + offset, sizeof record);
    return record;
}

} // namespace

TEST(StoredRecordLayout, PresetInfoBlockIsBytes8To187OfAProgramFile)
{
    // The 0xEE filler shows that the block starts at byte 8 of the file. Within the block, the
    // name is at 0, the comment at 17 and the three words at 168, 172 and 176.
    std::vector<u8> file(188, 0xEE);
    PutText(file, 8, "Large Hall");
    PutText(file, 25, "Bright and wide");
    PutU32(file, 176, 0x101);
    PutU32(file, 180, 0x105);
    PutU32(file, 184, 3);

    const auto block = FromImage<PresetInfoBlock>(file, 8);
    EXPECT_STREQ("Large Hall", block.name);
    EXPECT_STREQ("Bright and wide", block.comment);
    EXPECT_EQ(0x101u, block.algorithmFamily);
    EXPECT_EQ(0x105u, block.algorithmId);
    EXPECT_EQ(3u, block.familyVersion);
}

TEST(StoredRecordLayout, BankDataPlacesTheTenSlotsAfterNameAndComment)
{
    std::vector<u8> image(sizeof(BankDataStructure), 0);
    PutText(image, 0, "Halls");
    PutText(image, 17, "Factory halls");
    // Slot n starts at 120 + n * 184, so slot 9 is at 1776. Within a slot, valid is byte 0, info
    // starts at byte 4, and algorithmId is 172 bytes into info.
    const size_t slot9 = 120 + 9 * 184;
    image[slot9] = 1;
    PutText(image, slot9 + 4, "Last");
    PutU32(image, slot9 + 4 + 172, 0x222);

    const auto bank = FromImage<BankDataStructure>(image);
    EXPECT_STREQ("Halls", bank.name);
    EXPECT_STREQ("Factory halls", bank.comment);
    EXPECT_EQ(1, bank.presets[9].valid);
    EXPECT_STREQ("Last", bank.presets[9].info.name);
    EXPECT_EQ(0x222u, bank.presets[9].info.algorithmId);
    // Slot 8 stays zero, which shows the writes stayed inside slot 9.
    EXPECT_EQ(0, bank.presets[8].valid);
}

TEST(StoredRecordLayout, UnitRequestsHoldPositionsChannelsAndIdentifiers)
{
    std::vector<u8> image(96, 0);
    // Positions fill bytes 0 to 31, channels bytes 32 to 63 and identifiers bytes 64 to 95. For
    // example, i = 2 stores 2, 5 and 258.
    for (u32 i = 0; i < 8; ++i) {
        PutU32(image, 4 * i, i);
        PutU32(image, 32 + 4 * i, 7 - i);
        PutU32(image, 64 + 4 * i, 256 + i);
    }
    const auto input = FromImage<UNIT_INPUT_REQUEST>(image);
    const auto output = FromImage<UNIT_OUTPUT_REQUEST>(image);
    for (u32 i = 0; i < 8; ++i) {
        EXPECT_EQ(i, input.cardPosition[i]);
        EXPECT_EQ(7 - i, input.channel[i]);
        EXPECT_EQ(256 + i, input.cardIdentifier[i]);
        // Input and output requests read from one image must match byte for byte.
        EXPECT_EQ(0, std::memcmp(&input, &output, sizeof input));
    }
}

TEST(StoredRecordLayout, SessionBankSlotsAre170BytesAfterTheBankTexts)
{
    std::vector<u8> image(sizeof(SessionBankDataStructure), 0);
    PutText(image, 0, "Film");
    PutText(image, 17, "Reel one");
    // Session slots are 170 bytes long and start at byte 118, so slot 3 is at 628. Valid and
    // loadable are its first two bytes, the summary name is at +2 and the notes are 17 bytes after
    // that.
    const size_t slot3 = 118 + 3 * 170;
    image[slot3] = 1;
    image[slot3 + 1] = 1;
    PutText(image, slot3 + 2, "Scene 12");
    PutText(image, slot3 + 2 + 17, "Take four");

    const auto bank = FromImage<SessionBankDataStructure>(image);
    EXPECT_STREQ("Film", bank.name);
    EXPECT_STREQ("Reel one", bank.comment);
    EXPECT_EQ(1, bank.sessions[3].valid);
    EXPECT_EQ(1, bank.sessions[3].loadable);
    EXPECT_STREQ("Scene 12", bank.sessions[3].summary.name);
    EXPECT_STREQ("Take four", bank.sessions[3].summary.notes);
    EXPECT_EQ(0, bank.sessions[2].valid);
}

TEST(StoredRecordLayout, AutomationEventBlockHoldsEightSixteenByteEvents)
{
    std::vector<u8> image(sizeof(AutomationEventDataBlock), 0);
    PutU32(image, 0, 40);
    PutU32(image, 4, 8);
    // Two header words (firstIndex and count) come first, then 16-byte events. Event 7 is at 120
    // and holds kind, time, bank and program in that order.
    const size_t event7 = 8 + 7 * 16;
    PutU32(image, event7, AUTOMATION_EVENT_MUTE_OFF);
    PutU32(image, event7 + 4, MakeTimecode(1, 2, 3, 4));
    PutU32(image, event7 + 8, 2050);
    PutU32(image, event7 + 12, 9);

    const auto block = FromImage<AutomationEventDataBlock>(image);
    EXPECT_EQ(40u, block.firstIndex);
    EXPECT_EQ(8u, block.count);
    EXPECT_EQ(u32{AUTOMATION_EVENT_MUTE_OFF}, block.events[7].kind);
    EXPECT_EQ(0x04030201u, block.events[7].time); // hours in byte 0, frames in byte 3
    EXPECT_EQ(2050u, block.events[7].bank);
    EXPECT_EQ(9u, block.events[7].program);
}

TEST(StoredRecordLayout, MeterBufferIsACountAndEightLevelOverPairs)
{
    std::vector<u8> image(sizeof(METER_BUFFER), 0);
    PutU32(image, 0, 3);
    // After the 4-byte count, channels are 8-byte level and overCount pairs, so channel 7 is at 60
    // and its overCount at 64.
    PutU32(image, 4 + 7 * 8, 29);
    PutU32(image, 4 + 7 * 8 + 4, 2);
    const auto meters = FromImage<METER_BUFFER>(image);
    EXPECT_EQ(3u, meters.statusCount);
    EXPECT_EQ(29, meters.channels[7].level);
    EXPECT_EQ(2u, meters.channels[7].overCount);
}
