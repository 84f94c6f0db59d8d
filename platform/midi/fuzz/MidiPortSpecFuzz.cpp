// Any text as a MIDI port text: a valid one names a kind with a non-empty name or a port
// number, holds no control characters, and reads the same when written back.
#include "platform/midi/MidiPortSpec.h"
#include "tests/fuzz/FuzzCheck.h"

#include <string>

namespace {
std::string WriteBack(const MIDI_PORT_SPEC& spec) {
  switch (spec.kind) {
    case MIDI_PORT_KIND::NONE: return "none";
    case MIDI_PORT_KIND::ALSA_NUMBER: return "alsa:#" + std::to_string(spec.number);
    case MIDI_PORT_KIND::ALSA_NAME: return "alsa:" + spec.text;
    case MIDI_PORT_KIND::PIPE: return "pipe:" + spec.text;
    case MIDI_PORT_KIND::LOOPBACK: return "loop:" + spec.text;
  }
  return "";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  MIDI_PORT_SPEC spec;
  std::string error;
  if (!ParseMidiPortSpec(text, &spec, &error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(error.empty());
  for (char c : spec.text) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  if (spec.kind != MIDI_PORT_KIND::NONE && spec.kind != MIDI_PORT_KIND::ALSA_NUMBER)
    FUZZ_CHECK(!spec.text.empty());
  MIDI_PORT_SPEC again;
  FUZZ_CHECK(ParseMidiPortSpec(WriteBack(spec), &again, &error));
  FUZZ_CHECK(again.kind == spec.kind && again.number == spec.number && again.text == spec.text);
  return 0;
}
