#include "platform/midi/MidiPortOpen.h"

#include "platform/midi/MidiPortSpec.h"
#include "platform/midi/cAlsaMidiPorts.h"
#include "platform/midi/cLoopbackMidi.h"
#include "platform/midi/cPipeMidiIn.h"
#include "platform/midi/cPipeMidiOut.h"

namespace {
// The spec of a port text, or false with *status saying why nothing opens.
bool Parse(const std::string& text, MIDI_PORT_SPEC* spec, MIDI_OPEN_STATUS* status) {
  std::string error;
  if (!ParseMidiPortSpec(text, spec, &error)) {
    *status = {MIDI_OPEN_RESULT::NOT_FOUND, error};
    return false;
  }
  if (spec->kind == MIDI_PORT_KIND::NONE) {
    *status = {MIDI_OPEN_RESULT::NOT_FOUND, "no port"};
    return false;
  }
  return true;
}
}  // namespace

std::unique_ptr<iMidiInBackend> OpenMidiInBackend(const std::string& text, MidiMessageSink sink,
                                                  MIDI_OPEN_STATUS* status) {
  MIDI_PORT_SPEC spec;
  if (!Parse(text, &spec, status)) return nullptr;
  switch (spec.kind) {
    case MIDI_PORT_KIND::PIPE:
      return cPipeMidiIn::Open(spec.text, std::move(sink), status);
    case MIDI_PORT_KIND::LOOPBACK:
      return OpenLoopbackMidiIn(spec.text, std::move(sink), status);
    default:
      return OpenAlsaMidiIn(spec, std::move(sink), status);
  }
}

std::unique_ptr<iMidiOutBackend> OpenMidiOutBackend(const std::string& text, MIDI_OPEN_STATUS* status) {
  MIDI_PORT_SPEC spec;
  if (!Parse(text, &spec, status)) return nullptr;
  switch (spec.kind) {
    case MIDI_PORT_KIND::PIPE:
      return cPipeMidiOut::Open(spec.text, status);
    case MIDI_PORT_KIND::LOOPBACK:
      *status = {};
      return OpenLoopbackMidiOut(spec.text);
    default:
      return OpenAlsaMidiOut(spec, status);
  }
}
