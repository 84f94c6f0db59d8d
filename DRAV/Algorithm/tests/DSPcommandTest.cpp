// The exact bytes of every DSP command the algorithm base sends.
#include <gtest/gtest.h>

#include <vector>

#include "DRAV/Algorithm/cDSPcommand.h"

namespace {

// Copies the command's Length bytes from Bytes() into a vector, so EXPECT_EQ compares the whole
// contents and prints both sides on a mismatch.
std::vector<u8> BytesOf(const cDSPcommand& command) {
  return {command.Bytes(), command.Bytes() + command.Length()};
}

TEST(DSPcommand, EveryOpcodeHasItsGoldenBytes) {
  // Six tap words, including zero and all-ones values, are passed to the delay case so that its
  // expected bytes cover how each word is laid out.
  const u32 taps[6] = {0x01020304, 5, 0, 0, 0, 0xFFFFFFFF};
  const struct {
    const char* name;
    cDSPcommand command;
    std::vector<u8> bytes;
  } cases[] = {
      {"start", cDSPcommand::Start(), {1}},
      {"address patch", cDSPcommand::AddressPatch(7, 0x12345678), {5, 7, 0x78, 0x56, 0x34, 0x12}},
      {"delay", cDSPcommand::Delay(true, 42, taps),
       {6, 1, 42, 4, 3, 2, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"delay coefficient", cDSPcommand::DelayCoefficient(false, 3, 0x106, 0x1FF), {7, 0, 3, 6, 0xFF}},
      {"gain", cDSPcommand::Gain(9, 2, 0x180), {8, 9, 2, 0x80}},
      {"filter", cDSPcommand::Filter(true, 4, 0x1AB), {9, 1, 4, 0xAB}},
      {"high-pass filter", cDSPcommand::HipassFilter(false, 4, 11, true), {10, 0, 4, 11, 1}},
      {"mix", cDSPcommand::Mix(true, 0.5), {23, 1, 50}},
      {"diffusor", cDSPcommand::Diffusor(true, 2, 61), {25, 1, 2, 61}},
      {"voice filter", cDSPcommand::VoiceFilter(true, 8, true, 0x1FE), {33, 1, 8, 1, 0xFE}},
  };
  for (const auto& c : cases) {
    // Puts the case name into any failure message, so a wrong byte names its opcode.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BytesOf(c.command), c.bytes);
  }
}

TEST(DSPcommand, MixIsTruncatedToWholePercent) {
  const struct {
    double mix;
    u8 sent;
  } cases[] = {{0.999, 99}, {1.0, 100}, {0.0, 0}, {0.294, 29}, {-0.5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mix);
    EXPECT_EQ(BytesOf(cDSPcommand::Mix(false, c.mix)), (std::vector<u8>{23, 0, c.sent}));
  }
}

}  // namespace

namespace {

// A buffer of exactly MAX_LENGTH bytes must come back unchanged, while one byte more, a zero
// length and a null pointer each give no command.
TEST(DSPcommand, FromBytesKeepsTheBytesUpToTheLongestCommand) {
  std::vector<u8> longest(cDSPcommand::MAX_LENGTH, 0x5A);
  longest[0] = 0x70;
  const auto made = cDSPcommand::FromBytes(longest.data(), static_cast<u32>(longest.size()));
  // Stops the test here so that an empty result is never dereferenced below.
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(longest, BytesOf(*made));

  std::vector<u8> tooLong(cDSPcommand::MAX_LENGTH + 1, 0x5A);
  EXPECT_FALSE(cDSPcommand::FromBytes(tooLong.data(), static_cast<u32>(tooLong.size())));
  EXPECT_FALSE(cDSPcommand::FromBytes(longest.data(), 0));
  EXPECT_FALSE(cDSPcommand::FromBytes(nullptr, 3));
}

}  // namespace
