#include "diagnostics/app/cTestBenchPorts.h"

#include "diagnostics/app/DiagPrintf.h"
#include "diagnostics/app/cTestBenchFrame.h"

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
  EnableRemoteLink(settings.pelloranEnable != 0);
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

void cTestBenchPorts::MoveRemoteLink(s32 link) { mRemote.SetPort(link); }

void cTestBenchPorts::EnableRemoteLink(bool on) {
  if (on) {
    mRemote.Start();
  } else {
    mRemote.Stop();
  }
}
