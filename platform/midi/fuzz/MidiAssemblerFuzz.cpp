// Any byte stream, fed whole and in pieces of any size: the same messages either way;
// every short message starts with its status and has that status's length; every
// system-exclusive message runs from F0 to F7 with only data bytes between.
#include "platform/midi/cMidiAssembler.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string>
#include <vector>

namespace {

struct EVENT {
  MIDI_EVENT event;
  std::vector<u8> bytes;
  bool operator==(const EVENT&) const = default;
};

std::vector<EVENT> Assemble(const uint8_t* data, size_t size, size_t piece) {
  std::vector<EVENT> out;
  cMidiAssembler assembler([&](MIDI_EVENT event, const u8* bytes, size_t count) {
    out.push_back({event, std::vector<u8>(bytes, bytes + count)});
  });
  for (size_t at = 0; at < size; at += piece) assembler.Feed(data + at, std::min(piece, size - at));
  return out;
}

size_t ShortLength(u8 status) {
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 2 : 3;
  if (status == 0xF1 || status == 0xF3) return 2;
  return status == 0xF2 ? 3 : 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 17;
  const std::vector<EVENT> whole = Assemble(data + 1, size - 1, size);
  FUZZ_CHECK(Assemble(data + 1, size - 1, piece) == whole);
  for (const EVENT& e : whole) {
    FUZZ_CHECK(!e.bytes.empty());
    if (e.event == MIDI_EVENT::SHORT_MESSAGE) {
      FUZZ_CHECK(e.bytes[0] >= 0x80 && e.bytes[0] != 0xF0 && e.bytes[0] != 0xF7);
      FUZZ_CHECK(e.bytes.size() == ShortLength(e.bytes[0]));
      for (size_t i = 1; i < e.bytes.size(); ++i) FUZZ_CHECK(e.bytes[i] < 0x80);
    }
    if (e.event == MIDI_EVENT::SYSTEM_EXCLUSIVE) {
      FUZZ_CHECK(e.bytes.size() >= 2 && e.bytes.front() == 0xF0 && e.bytes.back() == 0xF7);
      for (size_t i = 1; i + 1 < e.bytes.size(); ++i) FUZZ_CHECK(e.bytes[i] < 0x80);
    }
  }
  return 0;
}
