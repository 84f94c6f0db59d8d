// The MIDI table on the kit stand-in: with a loop-back cable (an in-process loopback from
// output device 1 to input device 0) and without one, and the device list.
#include "diagnostics/engine/DiagFormat.h"
#include "diagnostics/midi/MidiCommands.h"
#include "diagnostics/tests/CommandAnswer.h"
#include "diagnostics/tests/DiagFixture.h"
#include "platform/midi/MidiDeviceMap.h"

#include <algorithm>

namespace {
// Maps one loop cable from output device 1 to input device 0, opens the ports and builds the MIDI
// commands on the console's MIDI table.
class MidiCommandsTest : public DiagFixture {
 protected:
  MidiCommandsTest() {
    // The same port text in both directions is what connects output 1 to input 0.
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, "loop:diag-cable");
    SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, "loop:diag-cable");
    ports = std::make_unique<cMidiPorts>(loop);
    ports->OpenDevices();
    commands = std::make_unique<cMidiCommands>(*console, engine->Root().CommandLine(), engine->Root().MidiTable(),
                                               *ports);
    Run("MIDI");
    // MIDITEST waits for loop messages; nobody types meanwhile.
    driver.AnswerWaitsWith(0);
  }
  ~MidiCommandsTest() override {
    // The commands go before the ports they hold references to; then map entries 0–2 are cleared
    // so that the next test starts from an empty map.
    commands.reset();
    ports.reset();
    for (u32 device = 0; device < 3; ++device) {
      SetMidiDevice(MIDI_DIRECTION::INPUT, device, "");
      SetMidiDevice(MIDI_DIRECTION::OUTPUT, device, "");
    }
  }
  std::string Answer(const std::string& line) { return CommandAnswer(line, Run(line)); }
  // A test's answer without the progress dots that a second of waiting brings.
  std::string TestAnswer(const std::string& line) {
    std::string answer = Answer(line);
    // Removes every '.', so a dot that the command itself printed would be lost as well.
    answer.erase(std::remove(answer.begin(), answer.end(), '.'), answer.end());
    return answer;
  }
  std::unique_ptr<cMidiPorts> ports;
  std::unique_ptr<cMidiCommands> commands;
  // A separate listener, opened in the first test on its own port name, to record the raw bytes
  // MIDISEND puts out.
  cMidiInput cable;
};

TEST_F(MidiCommandsTest, TheLoopBackTestPassesAndMidiSendStillSendsAfterIt) {
  // The pass sends C0, and the input port receives C0 00 back through the cable.
  EXPECT_EQ(TestAnswer("MIDITEST"), "MIDI Test: Passed\r");
  EXPECT_EQ(console->Failures().Count(), 0u);
  EXPECT_FALSE(ports->Output().IsOpen()) << "the test leaves both ports closed";
  EXPECT_FALSE(ports->Input().IsOpen());
  // MIDISEND opens the output again; what it sends arrives as those bytes.
  SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, "loop:diag-listen");
  std::vector<std::string> heard;
  ASSERT_EQ(cable.Open("loop:diag-listen",
                       [&heard](const MIDI_INPUT_EVENT& event) {
                         std::string text;
                         for (u32 i = 0; i < event.count; ++i)
                           text += DiagFormat(i == 0 ? "%02X" : " %02X", event.bytes[i]);
                         heard.push_back(text);
                         return false;
                       })
                .result,
            MIDI_OPEN_RESULT::OPENED);
  cable.Start();
  EXPECT_EQ(Answer("MIDISEND 90 3C 40"), "Sent: 90 3C 40\r");
  EXPECT_EQ(Answer("MIDISEND C0"), "Sent: C0\r");
  EXPECT_EQ(Answer("MIDISEND 3C"), "First byte must be a status byte (MSB = 1)\r");
  EXPECT_EQ(Answer("MIDISEND F0 43"), "");
  EXPECT_EQ(Answer("MIDISEND ?"), "Sends one MIDI channel message on the MIDI output.\r") << "its help page";
  // Only two messages arrive: 3C is rejected, F0 is dropped, and C0 goes out as two bytes because
  // MessageLength counts a program change that way.
  EXPECT_EQ(heard, (std::vector<std::string>{"90 3C 40", "C0 00"})) << "a program change is two bytes";
}

TEST_F(MidiCommandsTest, WithoutTheCableTheTestFailsAndSendingNeedsAnOutput) {
  // Output 1 now leads to a port no input hears, so the second of tries ends with nothing
  // received.
  SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, "loop:nowhere");
  EXPECT_EQ(TestAnswer("MIDITEST"), "MIDI Test: Failed: No data received\r");
  // 5 is kMidiTestFailureId.
  EXPECT_EQ(console->Failures().PopFailure(), 5u);
  SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, "none");
  // With the map entry set to "none", MIDISEND's reopen of the output fails.
  EXPECT_EQ(Answer("MIDISEND 90 3C 40"), "MIDI output is not open\r");
}

TEST_F(MidiCommandsTest, MidiInfoListsTheDevices) {
  // Maps a second input. Outputs list device 0 as "none" because device 1 is mapped above it.
  SetMidiDevice(MIDI_DIRECTION::INPUT, 1, "pipe:" + mRoot + "/second.pipe");
  // With a sequencer present its ports are appended to both lists, so the exact text is checked
  // only without one.
  const bool sequencer = std::filesystem::exists("/dev/snd/seq");
  const std::string info = Answer("MIDIINFO");
  if (!sequencer) {
    EXPECT_EQ(info, "Orvex MIDI Information\r\tMIDI Input Devices:\r\t\t1. loop:diag-cable\r\t\t2. pipe:" + mRoot +
                        "/second.pipe\r\tMIDI Output Devices:\r\t\t1. none\r\t\t2. loop:diag-cable\r");
  }
  // MIDIINFO ends by reopening each port on its own device.
  EXPECT_TRUE(ports->Input().IsOpen()) << "its own devices open again";
  EXPECT_TRUE(ports->Output().IsOpen());
  // Clears inputs 0–1 and outputs 1–2, which leaves no mapped device, so both counts drop to 0.
  for (u32 device = 0; device < 2; ++device) {
    SetMidiDevice(MIDI_DIRECTION::INPUT, device, "");
    SetMidiDevice(MIDI_DIRECTION::OUTPUT, device + 1, "");
  }
  if (!sequencer) {
    EXPECT_EQ(Answer("MIDIINFO"), "Orvex MIDI Information\r\tMIDI Input Devices:\r\t\tNo MIDI IN devices found!\r"
                                  "\tMIDI Output Devices:\r\t\tNo MIDI OUT devices found!\r");
  }
}
}  // namespace
