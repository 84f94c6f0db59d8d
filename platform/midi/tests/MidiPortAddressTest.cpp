// Port texts of the settings and the command line.
#include "platform/midi/MidiPortAddress.h"

#include <gtest/gtest.h>

namespace {
// Each case gives the text, whether it parses, and the kind, number and name expected.
TEST(MidiPortAddress, TextsToPorts) {
  struct Case {
    const char* text;
    bool valid;
    MIDI_PORT_KIND kind;
    u32 number;
    const char* rest;
  } cases[] = {
      {"none", true, MIDI_PORT_KIND::NONE, 0, ""},
      {"alsa:#0", true, MIDI_PORT_KIND::ALSA_NUMBER, 0, ""},
      {"alsa:#12", true, MIDI_PORT_KIND::ALSA_NUMBER, 12, ""},
      {"alsa:Midi Through", true, MIDI_PORT_KIND::ALSA_NAME, 0, "Midi Through"},
      {"pipe:/tmp/in.pipe", true, MIDI_PORT_KIND::PIPE, 0, "/tmp/in.pipe"},
      {"loop:cable", true, MIDI_PORT_KIND::LOOPBACK, 0, "cable"},
      {"alsa:#", false, MIDI_PORT_KIND::NONE, 0, ""},
      {"alsa:#1x", false, MIDI_PORT_KIND::NONE, 0, ""},
      {"alsa:#99999", false, MIDI_PORT_KIND::NONE, 0, ""},
      {"pipe:", false, MIDI_PORT_KIND::NONE, 0, ""},
      {"pipe:/tmp/a\nb", false, MIDI_PORT_KIND::NONE, 0, ""},
      {"/dev/midi", false, MIDI_PORT_KIND::NONE, 0, ""},
      {"", false, MIDI_PORT_KIND::NONE, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MIDI_PORT_ADDRESS address;
    std::string error;
    // The result, the parsed fields and the error text are all checked for every case, valid or
    // not.
    EXPECT_EQ(ParseMidiPortAddress(c.text, &address, &error), c.valid);
    EXPECT_EQ(address.kind, c.kind);
    EXPECT_EQ(address.number, c.number);
    EXPECT_EQ(address.text, c.rest);
    // An error message appears exactly when parsing fails, never alongside a valid result.
    EXPECT_EQ(error.empty(), c.valid) << error;
  }
}
}  // namespace
