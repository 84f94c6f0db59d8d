// The MIDI ports a program takes from its settings.
#include "platform/midi/MidiDeviceMap.h"
#include "platform/midi/MidiSettings.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "platform/os/tests/TempRoot.h"

#include <gtest/gtest.h>

namespace {

// A port text that names no port is told once, with the device it leaves closed; the
// command line's ports win over the settings.
TEST(MidiSettings, SettingNotUnderstoodIsToldAndItsDeviceStaysClosed) {
  // Each case gives the Settings.ini body, the expected stderr text that follows the "FILE: [KEY]
  // " prefix (empty means silence), and the ports that input device 0 and output device 1 must
  // hold afterwards.
  struct CASE {
    const char* settings;
    const char* told;  // after "FILE: [KEY] "
    const char* input;
    const char* output;
  } cases[] = {
      {"MidiIn=s:bogus\nMidiOut=s:none\n",
       "MidiIn=s:bogus names no MIDI port (a MIDI port is alsa:#N, alsa:NAME, pipe:PATH or none, not 'bogus'): MIDI "
       "input device 0 stays closed\n",
       "bogus", "none"},
      {"MidiIn=s:alsa:#2\nMidiOut=s:alsa:#\n",
       "MidiOut=s:alsa:# names no MIDI port (alsa:#N takes a port number from 0 to 9999): MIDI output device 1 stays "
       "closed\n",
       "alsa:#2", "alsa:#"},
      {"MidiIn=s:\nMidiOut=s:pipe:/tmp/out\n", "", "none", "pipe:/tmp/out"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.settings);
    TempRoot root;
    root.Put("Settings.ini", ORVEX_SECTION + c.settings);
    // For a non-empty told, the expected line is the settings path, then the section text without
    // its last character, then the case's message.
    const std::string told = *c.told == '\0' ? "" : root.Path() + "/Settings.ini: " +
                                                         ORVEX_SECTION.substr(0, ORVEX_SECTION.size() - 1) + " " + c.told;
    ::testing::internal::CaptureStderr();
    // Mapping twice checks that a bad port text is reported only once: the captured stderr must
    // hold its message a single time.
    MapMidiDevicesFromSettings("", "");
    MapMidiDevicesFromSettings("", "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), told);
    EXPECT_EQ(FindMidiDevice(MIDI_DIRECTION::INPUT, 0), c.input);
    EXPECT_EQ(FindMidiDevice(MIDI_DIRECTION::OUTPUT, 1), c.output);
  }
  TempRoot root;
  root.Put("Settings.ini", ORVEX_SECTION + "MidiIn=s:bogus\n");
  ::testing::internal::CaptureStderr();
  // Ports given on the command line take precedence, so the settings' bogus MidiIn is neither used
  // nor reported.
  MapMidiDevicesFromSettings("loop:given", "none");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(FindMidiDevice(MIDI_DIRECTION::INPUT, 0), "loop:given");
  // Clears both devices so that later tests do not inherit these ports.
  SetMidiDevice(MIDI_DIRECTION::INPUT, 0, "");
  SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, "");
}

}  // namespace
