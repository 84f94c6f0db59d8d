// Whole messages into the lent buffers: long messages across buffers, a message with no
// free buffer dropped and counted, buffers the handler does not keep taken back.
#include "platform/midi/cMidiInputBuffers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class MidiInputBuffersTest : public testing::Test {
 protected:
  MidiInputBuffersTest()
      : buffers([this](const MIDI_INPUT_EVENT& event) {
          std::string line = event.kind == MIDI_INPUT_KIND::SHORT_MESSAGE   ? "short"
                             : event.kind == MIDI_INPUT_KIND::LONG_DATA     ? "long"
                             : event.kind == MIDI_INPUT_KIND::INPUT_ERROR   ? "error"
                                                                            : "long error";
          if (event.buffer != nullptr) {
            line += " " + std::to_string(event.buffer->recorded) + " from " +
                    std::to_string(event.buffer - lent);
            kept.push_back(event.buffer);
          } else {
            line += " " + std::to_string(event.count);
          }
          lines.push_back(line);
          return keep;
        }) {
    for (MIDI_INPUT_BUFFER& buffer : lent) buffer = {storage[&buffer - lent], 128, 0, 0};
  }
  void LendAll() {
    for (MIDI_INPUT_BUFFER& buffer : lent) buffers.Add(&buffer);
  }
  static std::vector<u8> Exclusive(size_t length) {
    std::vector<u8> bytes(length, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
  }

  u8 storage[3][128] = {};
  MIDI_INPUT_BUFFER lent[3];
  std::vector<std::string> lines;
  std::vector<MIDI_INPUT_BUFFER*> kept;
  bool keep = true;
  cMidiInputBuffers buffers;
};

TEST_F(MidiInputBuffersTest, LongMessagesContinueInTheNextBufferAndDropWhenNoneIsFree) {
  LendAll();
  const u8 note[3] = {0x90, 0x40, 0x7F};
  buffers.Deliver(MIDI_EVENT::SHORT_MESSAGE, note, 3);
  const std::vector<u8> big = Exclusive(300);
  buffers.Deliver(MIDI_EVENT::SYSTEM_EXCLUSIVE, big.data(), big.size());
  EXPECT_EQ(lines, (std::vector<std::string>{"short 3", "long 128 from 0", "long 128 from 1",
                                             "long 44 from 2"}));
  EXPECT_EQ(storage[2][43], 0xF7);
  // Every buffer is out: the next message is dropped and counted.
  const std::vector<u8> small = Exclusive(6);
  buffers.Deliver(MIDI_EVENT::SYSTEM_EXCLUSIVE, small.data(), small.size());
  EXPECT_EQ(buffers.Dropped(), 1u);
  EXPECT_EQ(lines.size(), 4u);
  // A buffer lent back is used again; a message cut by a status byte comes back as a
  // long-data error.
  buffers.Add(kept[1]);
  buffers.Deliver(MIDI_EVENT::LONG_DATA_ERROR, small.data(), 4);
  EXPECT_EQ(lines.back(), "long error 4 from 1");
}

TEST_F(MidiInputBuffersTest, ABufferTheHandlerDoesNotKeepGoesBackAtOnce) {
  buffers.Add(&lent[0]);
  keep = false;  // as when the handler's queue is full
  const std::vector<u8> message = Exclusive(10);
  for (int i = 0; i < 3; ++i) buffers.Deliver(MIDI_EVENT::SYSTEM_EXCLUSIVE, message.data(), message.size());
  EXPECT_EQ(lines, std::vector<std::string>(3, "long 10 from 0"));
  EXPECT_EQ(buffers.Dropped(), 0u);
}
}  // namespace
