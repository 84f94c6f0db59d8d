#pragma once
// The console's serial, remote and MIDI side, owned by the main frame: the command port of
// the SERIAL table (COM2, closed), the serial terminal (the console's terminal sink, opened
// at start when TerminalEnable is on), the remote link (the remote sink, started when
// PelloranEnable is on), the MIDI ports (devices opened at start) and the SERIAL and MIDI
// tables' commands. A serial terminal that does not open, or a remote link that does not
// start, is told on the console with its port, its device and the system's reason ("Serial
// terminal (COM2:): cannot open DEVICE: REASON", "Remote 1 (COM1:): cannot open DEVICE:
// REASON"), and the console goes on without it.
#include "diagnostics/app/iDiagLinks.h"
#include "diagnostics/engine/cDiagEngine.h"
#include "diagnostics/midi/MidiCommands.h"
#include "diagnostics/remote/cRemoteLink.h"
#include "diagnostics/serial/SerialCommands.h"
#include "diagnostics/serial/cSerialTerminal.h"

class cTestBenchPorts : public iDiagLinks {
 public:
  // status gets the remote's key data for the status bar, on the link's dispatch thread.
  cTestBenchPorts(cDiagConsole& console, cDiagEngine& engine, std::function<void(const std::string&)> status);
  ~cTestBenchPorts() override;
  cTestBenchPorts(const cTestBenchPorts&) = delete;
  cTestBenchPorts& operator=(const cTestBenchPorts&) = delete;

  // The settings form's switches, called once the settings hold the new values. An open
  // terminal keeps its port until it is closed; the remote link moves to a port (0 COM1,
  // 1 COM2) and runs while it is enabled. A terminal or link they cannot start is told on
  // the console at once, a port without a device too: the user asked for it just then.
  bool EnableTerminal(bool on, s32 port) override;
  void MoveRemoteLink(s32 link) override;
  void EnableRemoteLink(bool on, s32 link) override;

  // What did not start with the console, the lines ("\r\n" each) the banner shows after its
  // version line: the serial terminal TerminalEnable asked for that did not open (the
  // console's TerminalEnable is then off for the run: the SERIAL commands may use the
  // port), and the remote link that did not start, unless its port has no device (then no
  // remote is looked for, as the boot console looks for none). Empty when all runs.
  const std::string& StartProblems() const { return mStartProblems; }

  cSerialTerminal& Terminal() { return mTerminal; }
  cRemoteLink& Remote() { return mRemote; }
  diag::cSerialPort& CommandPort() { return mCommandPort; }
  cMidiPorts& Midi() { return mMidi; }

 private:
  // "Remote N (COMn:): PROBLEM" for the link's last failed start.
  std::string RemoteProblemLine() const;
  // "Serial terminal (COMn:): PROBLEM" for the terminal's last failed open.
  std::string TerminalProblemLine() const;
  void Tell(const std::string& line);

  cDiagConsole& mConsole;
  diag::cSerialPort mCommandPort{1};
  cSerialTerminal mTerminal;
  cRemoteLink mRemote;
  cMidiPorts mMidi;
  cSerialCommands mSerialCommands;
  cMidiCommands mMidiCommands;
  std::string mStartProblems;
};
