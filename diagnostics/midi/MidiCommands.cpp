/*
 * Implements the three MIDI console commands over one shared cMidiPorts. MIDISEND parses hex
 * tokens into a MAX_MIDI_EVENT and puts it on the output port. MIDIINFO reuses each port to open
 * every device in turn and read its description, then reopens the port's own device. MIDITEST
 * opens both ports and, on each pass, sends a program change and waits on the UI loop until the
 * input port flags a received message. cMidiCommands builds all three and adds them to the table
 * in that order.
 */
#include "diagnostics/midi/MidiCommands.h"

#include "diagnostics/engine/DiagFormat.h"
#include "diagnostics/engine/DiagNumbers.h"
#include "diagnostics/engine/DiagTestPasses.h"
#include "diagnostics/engine/cCommandTable.h"

namespace {
constexpr u32 kMidiTestFailureId = 5;
// Program change with no channel bits; MessageLength counts it as two bytes, so the loop-back
// arrives as C0 00.
constexpr u8 kProgramChange = 0xC0;
}  // namespace

cMidiSendCommand::cMidiSendCommand(cDiagConsole& console, cCommandLine* line, cMidiPorts& ports)
    : cDiagCommand(console, line, "MIDISEND", "MIDISEND HexByte [more HexBytes]", "MIDI\\MIDISend.htm",
                   DIAG_FUNCTION, 1),
      mPorts(ports) {}

s32 cMidiSendCommand::m_LocalCommandHandler() {
  const u8 status = DiagHexByte(Token(1));
  // Bytes below 0x80 are MIDI data bytes, so a message cannot start with one.
  if (status < 0x80) {
    m_Output("First byte must be a status byte (MSB = 1)\r");
    return 0;
  }
  // System statuses (F0 and up) are dropped silently with an empty answer, as the test of
  // "MIDISEND F0 43" expects.
  if (status >= 0xF0) return 0;
  // A test may have left the port closed: open it again rather than report bytes that
  // never left.
  cMidiOutPort& output = mPorts.Output();
  if (!output.IsOpen() && !output.Open()) {
    m_Output("MIDI output is not open\r");
    return 0;
  }
  MAX_MIDI_EVENT event;
  event.status = status;
  // Missing tokens give 0. PutMidiOut sends only as many bytes as the status needs, so for example
  // "MIDISEND C0 05 07" sends C0 05, while the line below still echoes all three tokens.
  event.data1 = TokenCount() > 2 ? DiagHexByte(Token(2)) : 0;
  event.data2 = TokenCount() > 3 ? DiagHexByte(Token(3)) : 0;
  event.data3 = TokenCount() > 4 ? DiagHexByte(Token(4)) : 0;
  output.Put(event);
  std::string sent = "Sent:";
  for (s32 i = 1; i < TokenCount(); ++i) sent += DiagFormat(" %02X", DiagHexByte(Token(i)));
  m_Output(sent + "\r");
  return 0;
}

cMidiInfoCommand::cMidiInfoCommand(cDiagConsole& console, cCommandLine* line, cMidiPorts& ports)
    : cDiagCommand(console, line, "MIDIINFO", "MidiInfo", "MIDI\\MIDIInfo.htm", DIAG_FUNCTION, 0), mPorts(ports) {}

s32 cMidiInfoCommand::m_LocalCommandHandler() {
  m_Output("Orvex MIDI Information\r");
  m_Output("\tMIDI Input Devices:\r");
  cMidiInPort& input = mPorts.Input();
  // Remembered because the loop below reuses the port for every device; the port is reopened on
  // this device afterwards.
  const u32 ownInput = input.Device();
  const u32 inputs = mPorts.Kit().GetNumInDevices();
  if (inputs == 0) m_Output("\t\tNo MIDI IN devices found!\r");
  for (u32 device = 0; device < inputs; ++device) {
    // Open reads the description from the kit before it tries the device, so every number gets a
    // line even when the open fails.
    input.Open(device);
    m_Output(DiagFormat("\t\t%u. %s\r", device + 1, input.Description().c_str()));
    input.Close();
  }
  // Opens the remembered device even if the port was closed before MIDIINFO ran; the test expects
  // both ports open afterwards.
  input.Open(ownInput);

  m_Output("\tMIDI Output Devices:\r");
  cMidiOutPort& output = mPorts.Output();
  const u32 ownOutput = output.Device();
  const u32 outputs = mPorts.Kit().GetNumOutDevices();
  if (outputs == 0) m_Output("\t\tNo MIDI OUT devices found!\r");
  for (u32 device = 0; device < outputs; ++device) {
    output.Open(device);
    m_Output(DiagFormat("\t\t%u. %s\r", device + 1, output.Description().c_str()));
    output.Close();
  }
  output.Open(ownOutput);
  return 0;
}

cMidiTestCommand::cMidiTestCommand(cDiagConsole& console, cCommandLine* line, cMidiPorts& ports)
    : cDiagTest(console, line, "MIDITEST", "MIDITEST", "MIDI\\MIDITest.htm", DIAG_FUNCTION, 0), mAllPorts(ports) {}

s32 cMidiTestCommand::m_LocalCommandHandler() {
  // Set only for the duration of the run so that mPass can reach the ports; it is cleared at the
  // end.
  m_Ports = &mAllPorts;
  const s32 count = DiagRepeatCount(*m_CommandLine, Count());
  m_QuietOutput("MIDI Test: ");
  // Both ports are opened here and closed at the end whatever their state before, so after
  // MIDITEST they are closed and MIDISEND must reopen the output.
  m_Ports->Input().Open();
  m_Ports->Output().Open();
  m_Ports->Input().ClearReceived();
  m_Ports->Input().Start();
  RunDiagTestPasses(*this, count, [this](u32) { mPass(); });
  m_Ports->Input().Stop();
  m_Ports->Input().Close();
  m_Ports->Output().Close();
  m_Ports = nullptr;
  return 0;
}

void cMidiTestCommand::mPass() {
  RecordTestEvent(DIAG_TEST_EVENT_STARTED, kMidiTestFailureId);
  cMidiInPort& input = m_Ports->Input();
  input.ClearReceived();
  MAX_MIDI_EVENT program;
  program.status = kProgramChange;
  m_Ports->Output().Put(program);
  // Waits at most MIDI_TEST_TRIES × MIDI_TEST_TRY_WAIT_MS (100 × 10 ms = 1 s). Received can only
  // be set when the loop dispatches the kit's notify to the input port, so each wait gives the
  // loop that chance.
  for (u32 tries = 0; tries < MIDI_TEST_TRIES && !input.Received(); ++tries)
    m_Console.Loop().WaitMessage(MIDI_TEST_TRY_WAIT_MS);
  if (!input.Received()) {
    m_QuietOutput("Failed: No data received\r");
    return;
  }
  // LastMessage is the newest event fetched that is not system-exclusive.
  const MAX_MIDI_EVENT& got = input.LastMessage();
  if (got.status != kProgramChange) {
    m_QuietOutput("Failed: Status byte different\r");
    m_QuietOutput(DiagFormat("  Sent: %02X Received: %02X\r", kProgramChange, got.status));
    return;
  }
  // The program change went out with data1 = 0, so a correct loop-back returns 0 here.
  if (got.data1 != 0) {
    m_QuietOutput("Failed: Data byte different\r");
    m_QuietOutput(DiagFormat("  Sent: %02X Received: %02X\r", 0, got.data1));
    return;
  }
  m_QuietOutput("Passed\r");
  RecordTestEvent(DIAG_TEST_EVENT_PASSED, 0);
}

cMidiCommands::cMidiCommands(cDiagConsole& console, cCommandLine* line, cCommandTable& table, cMidiPorts& ports)
    : mSend(console, line, ports), mInfo(console, line, ports), mTest(console, line, ports) {
  table.AddChild(&mSend);
  table.AddChild(&mInfo);
  table.AddChild(&mTest);
}
