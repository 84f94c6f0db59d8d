#pragma once
// A plain serial terminal on COM1 or COM2 as a second console: its receive thread posts
// every byte as message 1029 to the loop target "SerialTerminal", whose handler types it
// into the command line; the console's text goes out to it (the terminal sink of the
// console). Open and Close run on the loop's thread.
#include "diagnostics/engine/cDiagConsole.h"
#include "diagnostics/engine/iOutputSink.h"
#include "diagnostics/serial/cDiagSerialPort.h"
#include "platform/ui/iUiTarget.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

inline constexpr const char* DIAG_TERMINAL_TARGET = "SerialTerminal";
constexpr u32 DIAG_TERMINAL_BYTE = 1029;

class cSerialTerminal : public iUiTarget, public iOutputSink {
 public:
  // typeChar receives each byte the terminal sent, on the loop's thread.
  cSerialTerminal(cDiagConsole& console, std::function<void(char)> typeChar);
  ~cSerialTerminal() override;
  cSerialTerminal(const cSerialTerminal&) = delete;
  cSerialTerminal& operator=(const cSerialTerminal&) = delete;

  // Nothing when open; else opens the port of TerminalPort (1 or 2) and starts the receive
  // thread. A port that does not open leaves the terminal closed, with no thread, and
  // OpenProblem says why.
  void Open();
  // Why the last Open could not open the port ("cannot open DEVICE: REASON", "no device is
  // set for the port"); empty when it opened.
  const std::string& OpenProblem() const { return mPort.OpenProblem(); }
  // "Serial terminal (COMn:): TEXT", a line about the terminal's port as the consoles tell it.
  std::string PortLine(const std::string& text) const;
  // Stops the receive thread: the port's close wakes its read, then it is joined.
  void Close();
  bool IsOpen() const { return mPort.IsOpen() != 0; }
  s32 Port() const { return mPort.GetPort(); }

  // The console's text; write failures are ignored.
  void Write(const std::string& text) override;

  void OnUiMessage(const UI_MESSAGE& message) override;
  void OnUiTimer(u32) override {}

 private:
  void mReceive();

  cDiagConsole& mConsole;
  std::function<void(char)> mTypeChar;
  diag::cSerialPort mPort;
  std::atomic<bool> mRunning{false};
  std::thread mReceiver;
};
