#pragma once
// The MIDI table's commands on the console's MIDI ports: MIDISEND sends one channel
// message, MIDIINFO lists the devices, MIDITEST tests the port with a loop-back cable.
#include "diagnostics/engine/cDiagTest.h"
#include "diagnostics/midi/cMidiPorts.h"

class cCommandTable;

// Each try of MIDITEST waits at most this long for one loop message before it asks the
// input (100 tries: a real loop-back has up to a second).
constexpr u32 MIDI_TEST_TRY_WAIT_MS = 10;
constexpr u32 MIDI_TEST_TRIES = 100;

class cMidiSendCommand : public cDiagCommand {
 public:
  cMidiSendCommand(cDiagConsole& console, cCommandLine* line, cMidiPorts& ports);
  s32 m_LocalCommandHandler() override;

 private:
  cMidiPorts& mPorts;
};

class cMidiInfoCommand : public cDiagCommand {
 public:
  cMidiInfoCommand(cDiagConsole& console, cCommandLine* line, cMidiPorts& ports);
  s32 m_LocalCommandHandler() override;

 private:
  cMidiPorts& mPorts;
};

class cMidiTestCommand : public cDiagTest {
 public:
  cMidiTestCommand(cDiagConsole& console, cCommandLine* line, cMidiPorts& ports);
  s32 m_LocalCommandHandler() override;

 private:
  void mPass();
  cMidiPorts& mAllPorts;
  cMidiPorts* m_Ports = nullptr;  // while it runs
};

// The three commands, added to the MIDI table in the table's order.
class cMidiCommands {
 public:
  cMidiCommands(cDiagConsole& console, cCommandLine* line, cCommandTable& table, cMidiPorts& ports);

 private:
  cMidiSendCommand mSend;
  cMidiInfoCommand mInfo;
  cMidiTestCommand mTest;
};
