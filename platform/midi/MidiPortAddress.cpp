/*
 * Parses a port text into a kind and either a number or a text. It checks for control characters
 * first, then "none", then each prefix in turn. The public entry resets the address before and
 * after parsing, so a failure never leaves half-filled fields.
 */
#include "platform/midi/MidiPortAddress.h"

namespace {
constexpr std::string_view kAlsa = "alsa:", kPipe = "pipe:", kLoop = "loop:";
constexpr u32 kMaxPortNumber = 9999;

bool HasControlCharacters(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// At most four decimal digits are taken, so the value cannot overflow; for example "0042" gives
// 42, while "12345" and "" fail.
bool ParseNumber(std::string_view digits, u32* number) {
  if (digits.empty() || digits.size() > 4) return false;
  u32 value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<u32>(c - '0');
  }
  if (value > kMaxPortNumber) return false;
  *number = value;
  return true;
}

bool Parse(std::string_view text, MIDI_PORT_ADDRESS* address, std::string* error) {
  if (HasControlCharacters(text)) {
    *error = "a MIDI port name holds no control characters";
    return false;
  }
  // "none" leaves the kind NONE and succeeds; the open path then reports it as no port.
  if (text == "none") return true;
  std::string_view rest;
  if (text.substr(0, kAlsa.size()) == kAlsa) {
    rest = text.substr(kAlsa.size());
    // A leading '#' selects a numbered port, so "alsa:#3" is port 3 while "alsa:3" is a name
    // search for "3".
    if (!rest.empty() && rest[0] == '#') {
      address->kind = MIDI_PORT_KIND::ALSA_NUMBER;
      if (!ParseNumber(rest.substr(1), &address->number)) {
        *error = "alsa:#N takes a port number from 0 to 9999";
        return false;
      }
      return true;
    }
    address->kind = MIDI_PORT_KIND::ALSA_NAME;
  } else if (text.substr(0, kPipe.size()) == kPipe) {
    rest = text.substr(kPipe.size());
    address->kind = MIDI_PORT_KIND::PIPE;
  } else if (text.substr(0, kLoop.size()) == kLoop) {
    rest = text.substr(kLoop.size());
    address->kind = MIDI_PORT_KIND::LOOPBACK;
  } else {
    *error = "a MIDI port is alsa:#N, alsa:NAME, pipe:PATH or none, not '" + std::string(text) + "'";
    return false;
  }
  // Applies to every prefixed form, so "pipe:" on its own fails.
  if (rest.empty()) {
    *error = "'" + std::string(text) + "' names no port";
    return false;
  }
  address->text = std::string(rest);
  return true;
}
}  // namespace

bool ParseMidiPortAddress(std::string_view text, MIDI_PORT_ADDRESS* address, std::string* error) {
  *address = MIDI_PORT_ADDRESS{};
  if (Parse(text, address, error)) return true;
  *address = MIDI_PORT_ADDRESS{};
  return false;
}
