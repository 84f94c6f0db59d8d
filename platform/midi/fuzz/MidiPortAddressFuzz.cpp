// Any text as a MIDI port text: a valid one names a kind with a non-empty name or a port
// number, holds no control characters, and reads the same when written back.
#include "platform/midi/MidiPortAddress.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string>

namespace {
std::string WriteBack(const MIDI_PORT_ADDRESS& address) {
  switch (address.kind) {
    case MIDI_PORT_KIND::NONE: return "none";
    case MIDI_PORT_KIND::ALSA_NUMBER: return "alsa:#" + std::to_string(address.number);
    case MIDI_PORT_KIND::ALSA_NAME: return "alsa:" + address.text;
    case MIDI_PORT_KIND::PIPE: return "pipe:" + address.text;
    case MIDI_PORT_KIND::LOOPBACK: return "loop:" + address.text;
  }
  return "";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  MIDI_PORT_ADDRESS address;
  std::string error;
  if (!ParseMidiPortAddress(text, &address, &error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(error.empty());
  for (char c : address.text) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  if (address.kind != MIDI_PORT_KIND::NONE && address.kind != MIDI_PORT_KIND::ALSA_NUMBER)
    FUZZ_CHECK(!address.text.empty());
  MIDI_PORT_ADDRESS again;
  FUZZ_CHECK(ParseMidiPortAddress(WriteBack(address), &again, &error));
  FUZZ_CHECK(again.kind == address.kind && again.number == address.number && again.text == address.text);
  return 0;
}
