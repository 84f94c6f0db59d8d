/*
 * Tests the fixed-size response record: the constructor's fields, the little-endian word and byte
 * accessors over its payload, the dropping of accesses past the payload, and the text writer that
 * cuts text to a field and terminates it.
 */
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"

#include <gtest/gtest.h>

#include <string>

TEST(DatabaseResponse, ConstructorFillsAddressAndClearsPayload)
{
    cAsynchronousDatabaseResponse response(RESPONSE_PARTITION_MUTE, 2, 3, 7);
    EXPECT_EQ(2u, response.unit);
    EXPECT_EQ(3u, response.partition);
    EXPECT_EQ(7u, response.originatorTag);
    EXPECT_EQ(u32{RESPONSE_PARTITION_MUTE}, response.type);
    for (u8 byte : response.payload)
        ASSERT_EQ(0, byte);
}

TEST(DatabaseResponse, WordsAreLittleEndianFromThePayloadStart)
{
    cAsynchronousDatabaseResponse response(RESPONSE_BANK_CHANGE);
    // 2048 is 0x800, so byte 0 holds 0x00 and byte 1 holds 0x08. Word 1 covers bytes 4 to 7, so
    // the byte set at offset 4 reads back as word value 1.
    response.SetWord(0, 2048);
    response.SetByte(4, 1);
    EXPECT_EQ(0x00, response.payload[0]);
    EXPECT_EQ(0x08, response.payload[1]);
    EXPECT_EQ(2048u, response.Word(0));
    EXPECT_EQ(1, response.Byte(4));
    EXPECT_EQ(1u, response.Word(1));
}

TEST(DatabaseResponse, AccessesOutsideThePayloadAreIgnored)
{
    cAsynchronousDatabaseResponse response(RESPONSE_TEXT_MESSAGE);
    response.SetWord(63, 0xAABBCCDD); // bytes 252 to 255: the last whole word
    // Word 64 would start at byte 256, past the payload, so the write is dropped and reading word
    // 64 gives 0.
    response.SetWord(64, 0x11111111);
    response.SetByte(257, 0x22);
    EXPECT_EQ(0xAABBCCDDu, response.Word(63));
    EXPECT_EQ(0u, response.Word(64));
    EXPECT_EQ(0, response.Byte(256));
    EXPECT_EQ(0, response.Byte(257));
}

TEST(DatabaseResponse, TextsAreCutAndAlwaysTerminated)
{
    const std::string longText(300, 'x');
    struct Case {
        const char* text;
        u32 offset;
        u32 fieldSize;
        std::string expected;
    };
    // The '%' case checks that text is copied as it stands rather than formatted, and a null text
    // leaves an empty string.
    const Case cases[] = {
        {longText.c_str(), 0, RESPONSE_PAYLOAD_SIZE, std::string(256, 'x')},
        {longText.c_str(), RESPONSE_DSP_FAULT_TEXT_OFFSET, RESPONSE_DSP_FAULT_TEXT_SIZE,
         std::string(127, 'x')},
        {longText.c_str(), 250, RESPONSE_PAYLOAD_SIZE, std::string(6, 'x')},
        {"100% done", 0, RESPONSE_PAYLOAD_SIZE, "100% done"},
        {nullptr, 0, RESPONSE_PAYLOAD_SIZE, ""},
    };
    for (const Case& c : cases) {
        cAsynchronousDatabaseResponse response(RESPONSE_TEXT_MESSAGE);
        response.SetText(c.offset, c.text, c.fieldSize);
        EXPECT_EQ(c.expected, response.Text(c.offset)) << c.offset << " " << c.fieldSize;
        // The byte right after the expected text must be zero, so each case also proves the
        // terminator is written.
        EXPECT_EQ(0, response.payload[c.offset + c.expected.size()]);
    }
}

TEST(DatabaseResponse, DspFaultTextDoesNotTouchTheWordsBeforeIt)
{
    cAsynchronousDatabaseResponse response(RESPONSE_DSP_FAULT, 1);
    response.SetWord(0, 1);
    response.SetWord(1, 3);
    response.SetWord(2, 0x10004);
    // The text offset lies past the three words written first, so the text leaves words 0 to 2 as
    // they were.
    response.SetText(RESPONSE_DSP_FAULT_TEXT_OFFSET, "Z80 stopped", RESPONSE_DSP_FAULT_TEXT_SIZE);
    EXPECT_EQ(1u, response.Word(0));
    EXPECT_EQ(3u, response.Word(1));
    EXPECT_EQ(0x10004u, response.Word(2));
    EXPECT_STREQ("Z80 stopped", response.Text(RESPONSE_DSP_FAULT_TEXT_OFFSET));
}
