/*
 * Parses a port text, rejects NONE as not found, and dispatches on the kind to the pipe, loopback
 * or ALSA opener. Each opener reports how the open went through *status.
 */
#include "platform/midi/MidiPortOpen.h"

#include "platform/midi/MidiPortAddress.h"
#include "platform/midi/cAlsaMidiPorts.h"
#include "platform/midi/cLoopbackMidi.h"
#include "platform/midi/cPipeMidiIn.h"
#include "platform/midi/cPipeMidiOut.h"

namespace {
// The address of a port text, or false with *status saying why nothing opens.
bool Parse(const std::string& text, MIDI_PORT_ADDRESS* address, MIDI_OPEN_STATUS* status) {
  std::string error;
  if (!ParseMidiPortAddress(text, address, &error)) {
    *status = {MIDI_OPEN_RESULT::NOT_FOUND, error};
    return false;
  }
  // A valid "none" would otherwise reach the ALSA default branch. Reporting NOT_FOUND keeps an
  // unmapped device apart from a failed open.
  if (address->kind == MIDI_PORT_KIND::NONE) {
    *status = {MIDI_OPEN_RESULT::NOT_FOUND, "no port"};
    return false;
  }
  return true;
}
}  // namespace

std::unique_ptr<iMidiInBackend> OpenMidiInBackend(const std::string& text, MidiMessageSink sink,
                                                  MIDI_OPEN_STATUS* status) {
  MIDI_PORT_ADDRESS address;
  if (!Parse(text, &address, status)) return nullptr;
  switch (address.kind) {
    case MIDI_PORT_KIND::PIPE:
      return cPipeMidiIn::Open(address.text, std::move(sink), status);
    case MIDI_PORT_KIND::LOOPBACK:
      return OpenLoopbackMidiIn(address.text, std::move(sink), status);
    // Only ALSA_NUMBER and ALSA_NAME can reach here, since Parse has already excluded NONE.
    default:
      return OpenAlsaMidiIn(address, std::move(sink), status);
  }
}

std::unique_ptr<iMidiOutBackend> OpenMidiOutBackend(const std::string& text, MIDI_OPEN_STATUS* status) {
  MIDI_PORT_ADDRESS address;
  if (!Parse(text, &address, status)) return nullptr;
  switch (address.kind) {
    case MIDI_PORT_KIND::PIPE:
      return cPipeMidiOut::Open(address.text, status);
    case MIDI_PORT_KIND::LOOPBACK:
      *status = {};
      return OpenLoopbackMidiOut(address.text);
    default:
      return OpenAlsaMidiOut(address, status);
  }
}
