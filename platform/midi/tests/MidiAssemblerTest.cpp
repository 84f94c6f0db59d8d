// Byte streams to MIDI messages: running status, real-time bytes, system-exclusive
// messages and the errors, whole and in pieces.
#include "platform/midi/cMidiAssembler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// Each message as "S 90 40 7F" (short), "X F0 .. F7" (system-exclusive), "E .." (input
// error) or "L .." (long-data error).
std::vector<std::string> Assemble(const Bytes& stream, size_t piece = 0) {
  // Each handler call becomes one line; the event kind picks the letter, and the bytes follow as
  // two-digit hex.
  std::vector<std::string> out;
  cMidiAssembler assembler([&](MIDI_EVENT event, const u8* bytes, size_t count) {
    std::string text = event == MIDI_EVENT::SHORT_MESSAGE      ? "S"
                       : event == MIDI_EVENT::SYSTEM_EXCLUSIVE ? "X"
                       : event == MIDI_EVENT::INPUT_ERROR      ? "E"
                                                               : "L";
    for (size_t i = 0; i < count; ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
      text += hex;
    }
    out.push_back(text);
  });
  // Zero means one Feed call with the whole stream; otherwise pieces of that size, with a shorter
  // last piece.
  if (piece == 0) piece = stream.size();
  for (size_t at = 0; at < stream.size(); at += piece)
    assembler.Feed(stream.data() + at, std::min(piece, stream.size() - at));
  return out;
}

// Traces, for example: in the first case 41 reuses running status 90, while F8 comes out at once
// between 41 and 00. In the third case, F1 clears running status, so 07 and 11 become errors. In
// the sixth case, C4 ends the open F0 message as a long-data error carrying F0 7D 0C. In the
// eighth case, C0 ends the unfinished 90 40 as an input error.
TEST(MidiAssembler, StreamsToMessages) {
  struct Case {
    const char* what;
    Bytes stream;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"running status across a clock byte",
       {0x90, 0x40, 0x7F, 0x41, 0xF8, 0x00},
       {"S 90 40 7F", "S F8", "S 90 41 00"}},
      {"program changes under running status", {0xC4, 0x09, 0x0A}, {"S C4 09", "S C4 0A"}},
      {"running status cancelled by a quarter frame",
       {0xB0, 0x07, 0x10, 0xF1, 0x23, 0x07, 0x11},
       {"S B0 07 10", "S F1 23", "E 07", "E 11"}},
      {"running status cancelled by system-exclusive",
       {0x90, 0x40, 0x7F, 0xF0, 0x7E, 0xF7, 0x41, 0x00},
       {"S 90 40 7F", "X F0 7E F7", "E 41", "E 00"}},
      {"real-time bytes inside system-exclusive",
       {0xF0, 0x7E, 0xFE, 0x05, 0xF8, 0xF7},
       {"S FE", "S F8", "X F0 7E 05 F7"}},
      {"a system-exclusive message cut by a program change",
       {0xF0, 0x7D, 0x0C, 0xC4, 0x02},
       {"L F0 7D 0C", "S C4 02"}},
      {"data without status", {0x12, 0x90, 0x40, 0x7F}, {"E 12", "S 90 40 7F"}},
      {"a message cut by another status", {0x90, 0x40, 0xC0, 0x05}, {"E 90 40", "S C0 05"}},
      {"an end of exclusive with no start", {0xF7}, {"E F7"}},
      {"tune request and song select", {0xF6, 0xF3, 0x02}, {"S F6", "S F3 02"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Assemble(c.stream), c.messages) << c.what;
}

TEST(MidiAssembler, ALongSystemExclusiveMessageInPiecesIsOneMessage) {
  Bytes stream{0xF0};
  // Masking with 0x7F keeps every filler byte a data byte, so the 200-byte stream has only one
  // status byte inside.
  for (int i = 0; i < 198; ++i) stream.push_back(static_cast<u8>(i & 0x7F));
  stream.push_back(0xF7);
  const std::vector<std::string> whole = Assemble(stream);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].substr(0, 4), "X F0");
  // Piece sizes that do not divide 200 split the message at varying points; each must give the
  // same single message.
  for (size_t piece : {1u, 3u, 64u, 128u}) EXPECT_EQ(Assemble(stream, piece), whole) << piece;
}

}  // namespace
