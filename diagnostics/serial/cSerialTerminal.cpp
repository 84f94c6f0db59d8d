/*
 * Connects a serial terminal to the console. Open selects the port from the settings and starts a
 * receive thread that posts each byte to the loop, where OnUiMessage hands it to typeChar on the
 * loop's thread. Close clears the running flag, closes the port to wake a blocked read, then joins
 * the thread.
 */
#include "diagnostics/serial/cSerialTerminal.h"

cSerialTerminal::cSerialTerminal(cDiagConsole& console, std::function<void(char)> typeChar)
    : mConsole(console), mTypeChar(std::move(typeChar)) {
  mConsole.Loop().AddTarget(DIAG_TERMINAL_TARGET, this);
}

cSerialTerminal::~cSerialTerminal() {
  Close();
  mConsole.Loop().RemoveTarget(DIAG_TERMINAL_TARGET);
}

void cSerialTerminal::Open() {
  if (IsOpen()) return;
  // terminalPort is 1-based; SetPort ignores an index of 2 or more and keeps the previous port.
  mPort.SetPort(mConsole.Settings().terminalPort - 1);
  if (mPort.Open() != 0) return;
  mRunning = true;
  mReceiver = std::thread([this] { mReceive(); });
}

std::string cSerialTerminal::PortLine(const std::string& text) const {
  return "Serial terminal (" + std::string(mPort.Name()) + "): " + text;
}

void cSerialTerminal::Close() {
  mRunning = false;
  mPort.Close();
  if (mReceiver.joinable()) mReceiver.join();
}

void cSerialTerminal::Write(const std::string& text) {
  if (!IsOpen()) return;
  mPort.Write(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()));
}

void cSerialTerminal::OnUiMessage(const UI_MESSAGE& message) {
  if (message.id == DIAG_TERMINAL_BYTE && mTypeChar) mTypeChar(static_cast<char>(message.wParam));
}

void cSerialTerminal::mReceive() {
  while (mRunning.load()) {
    u8 byte = 0;
    if (mPort.ReadByte(&byte) == 0) mConsole.Loop().Post(DIAG_TERMINAL_TARGET, DIAG_TERMINAL_BYTE, byte);
  }
}
