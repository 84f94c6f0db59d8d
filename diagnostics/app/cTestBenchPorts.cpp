#include "diagnostics/app/cTestBenchPorts.h"

#include "diagnostics/app/DiagPrintf.h"
#include "diagnostics/app/cTestBenchFrame.h"
#include "platform/serial/SerialPortMap.h"
#include "remote/link/PelloranId.h"

cTestBenchPorts::cTestBenchPorts(cDiagConsole& console, cDiagEngine& engine,
                                 std::function<void(const std::string&)> status)
    : mConsole(console),
      mTerminal(console, [&engine](char c) { engine.LineEditor().OnChar(c); }),
      mRemote(console, console.Settings().pelloranPort - 1,
              cRemoteLink::HOOKS{[&engine](char c) { engine.LineEditor().OnChar(c); },
                                 [](const char* text) { DIAGPRINTF_Printf("%s", text); }, std::move(status),
                                 DIAG_FRAME_TARGET}),
      mMidi(console.Loop()),
      mSerialCommands(console, engine.Root().CommandLine(), engine.Root().SerialTable(), mCommandPort),
      mMidiCommands(console, engine.Root().CommandLine(), engine.Root().MidiTable(), mMidi) {
  mConsole.SetSink(DiagSink::Terminal, &mTerminal);
  mConsole.SetSink(DiagSink::Remote, &mRemote);
  mMidi.OpenDevices();
  const DIAG_SETTINGS& settings = mConsole.Settings();
  EnableTerminal(settings.terminalEnable != 0, settings.terminalPort);
  const std::string device = FindSerialPortDevice(PelloranPortName(static_cast<PELLORANID>(mRemote.Port())));
  if (settings.pelloranEnable != 0 && mRemote.Start() != 0 && !device.empty()) mRemoteStartProblem = RemoteProblemLine();
}

cTestBenchPorts::~cTestBenchPorts() {
  mConsole.SetSink(DiagSink::Terminal, nullptr);
  mConsole.SetSink(DiagSink::Remote, nullptr);
  mTerminal.Close();
  mRemote.Stop();
}

// The terminal opens on TerminalPort, which the settings already hold (port is the same).
void cTestBenchPorts::EnableTerminal(bool on, s32) {
  if (on) {
    mTerminal.Open();
  } else {
    mTerminal.Close();
  }
}

void cTestBenchPorts::MoveRemoteLink(s32 link) {
  if (mRemote.SetPort(link) != 0) TellRemoteProblem();
}

// Stopped before it moves, so that a link being switched off is not opened on its new port.
void cTestBenchPorts::EnableRemoteLink(bool on, s32 link) {
  if (!on) {
    mRemote.Stop();
    mRemote.SetPort(link);
    return;
  }
  if (mRemote.SetPort(link) != 0 || mRemote.Start() != 0) TellRemoteProblem();
}

std::string cTestBenchPorts::RemoteProblemLine() const {
  const std::string& problem = mRemote.OpenProblem();
  return RemoteLinkLine(static_cast<PELLORANID>(mRemote.Port()), problem.empty() ? "the link did not start" : problem);
}

void cTestBenchPorts::TellRemoteProblem() { mConsole.Write("\r\n" + RemoteProblemLine() + "\r\n"); }
