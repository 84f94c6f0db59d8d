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
  DIAG_SETTINGS& settings = mConsole.Settings();
  if (settings.terminalEnable != 0) {
    mTerminal.Open();
    if (!mTerminal.IsOpen()) {
      mStartProblems += TerminalProblemLine() + "\r\n";
      settings.terminalEnable = 0;
    }
  }
  const std::string device = FindSerialPortDevice(PelloranPortName(static_cast<PELLORANID>(mRemote.Port())));
  if (settings.pelloranEnable != 0 && mRemote.Start() != 0 && !device.empty()) {
    mStartProblems += RemoteProblemLine() + "\r\n";
  }
}

cTestBenchPorts::~cTestBenchPorts() {
  mConsole.SetSink(DiagSink::Terminal, nullptr);
  mConsole.SetSink(DiagSink::Remote, nullptr);
  mTerminal.Close();
  mRemote.Stop();
}

// The terminal opens on TerminalPort, which the settings already hold (port is the same).
bool cTestBenchPorts::EnableTerminal(bool on, s32) {
  if (!on) {
    mTerminal.Close();
    return false;
  }
  mTerminal.Open();
  if (!mTerminal.IsOpen()) Tell(TerminalProblemLine());
  return mTerminal.IsOpen();
}

// A link that did not start (at the console's start, or on the port it left) is tried on
// its new port as a running one is moved there.
void cTestBenchPorts::MoveRemoteLink(s32 link) {
  if (link != mRemote.Port()) EnableRemoteLink(mConsole.Settings().pelloranEnable != 0, link);
}

// Stopped before it moves, so that a link being switched off is not opened on its new port.
void cTestBenchPorts::EnableRemoteLink(bool on, s32 link) {
  if (!on) {
    mRemote.Stop();
    mRemote.SetPort(link);
    return;
  }
  if (mRemote.SetPort(link) != 0 || mRemote.Start() != 0) Tell(RemoteProblemLine());
}

std::string cTestBenchPorts::RemoteProblemLine() const {
  const std::string& problem = mRemote.OpenProblem();
  return RemoteLinkLine(static_cast<PELLORANID>(mRemote.Port()), problem.empty() ? "the link did not start" : problem);
}

std::string cTestBenchPorts::TerminalProblemLine() const { return mTerminal.PortLine(mTerminal.OpenProblem()); }

void cTestBenchPorts::Tell(const std::string& line) { mConsole.Write("\r\n" + line + "\r\n"); }
