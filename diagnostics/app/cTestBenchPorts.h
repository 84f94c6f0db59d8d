#pragma once
// The console's serial, remote and MIDI side, owned by the main frame: the command port of
// the SERIAL table (COM2, closed), the serial terminal (the console's terminal sink, opened
// at start when TerminalEnable is on), the remote link (the remote sink, started when
// PelloranEnable is on), the MIDI ports (devices opened at start) and the SERIAL and MIDI
// tables' commands.
#include "diagnostics/engine/cDiagEngine.h"
#include "diagnostics/midi/MidiCommands.h"
#include "diagnostics/remote/cRemoteLink.h"
#include "diagnostics/serial/SerialCommands.h"
#include "diagnostics/serial/cSerialTerminal.h"

class cTestBenchPorts {
 public:
  cTestBenchPorts(cDiagConsole& console, cDiagEngine& engine);
  ~cTestBenchPorts();
  cTestBenchPorts(const cTestBenchPorts&) = delete;
  cTestBenchPorts& operator=(const cTestBenchPorts&) = delete;

  // What the settings form's "Enable Terminal" and OK call once the settings hold the new
  // values: the terminal opens when TerminalEnable is on (on TerminalPort) and closes when
  // it is off. An open terminal keeps its port until it is closed.
  void ApplyTerminalSetting();
  // What "Enable Vexil Interface" and OK call: the link moves to PelloranPort and runs
  // while PelloranEnable is on.
  void ApplyRemoteSetting();

  cSerialTerminal& Terminal() { return mTerminal; }
  cRemoteLink& Remote() { return mRemote; }
  diag::cSerialPort& CommandPort() { return mCommandPort; }
  cMidiPorts& Midi() { return mMidi; }

 private:
  cDiagConsole& mConsole;
  diag::cSerialPort mCommandPort{1};
  cSerialTerminal mTerminal;
  cRemoteLink mRemote;
  cMidiPorts mMidi;
  cSerialCommands mSerialCommands;
  cMidiCommands mMidiCommands;
};
