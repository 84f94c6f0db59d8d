#include "diagnostics/app/cTestBenchPorts.h"

#include "diagnostics/app/DiagPrintf.h"
#include "diagnostics/app/cTestBenchFrame.h"

cTestBenchPorts::cTestBenchPorts(cDiagConsole& console, cDiagEngine& engine)
    : mConsole(console),
      mTerminal(console, [&engine](char c) { engine.LineEditor().OnChar(c); }),
      mRemote(console, console.Settings().pelloranPort - 1,
              cRemoteLink::HOOKS{[&engine](char c) { engine.LineEditor().OnChar(c); },
                                 [](const char* text) { DIAGPRINTF_Printf("%s", text); }, nullptr,
                                 DIAG_FRAME_TARGET}),
      mMidi(console.Loop()),
      mSerialCommands(console, engine.Root().CommandLine(), engine.Root().SerialTable(), mCommandPort),
      mMidiCommands(console, engine.Root().CommandLine(), engine.Root().MidiTable(), mMidi) {
  mConsole.SetSink(DiagSink::Terminal, &mTerminal);
  mConsole.SetSink(DiagSink::Remote, &mRemote);
  mMidi.OpenDevices();
  ApplyTerminalSetting();
  ApplyRemoteSetting();
}

cTestBenchPorts::~cTestBenchPorts() {
  mConsole.SetSink(DiagSink::Terminal, nullptr);
  mConsole.SetSink(DiagSink::Remote, nullptr);
  mTerminal.Close();
  mRemote.Stop();
}

void cTestBenchPorts::ApplyTerminalSetting() {
  if (mConsole.Settings().terminalEnable != 0) {
    mTerminal.Open();
  } else {
    mTerminal.Close();
  }
}

void cTestBenchPorts::ApplyRemoteSetting() {
  mRemote.SetPort(mConsole.Settings().pelloranPort - 1);
  if (mConsole.Settings().pelloranEnable != 0) {
    mRemote.Start();
  } else {
    mRemote.Stop();
  }
}
