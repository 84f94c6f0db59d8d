/*
 * Implements the SERIAL table's three commands on one shared diag::cSerialPort. SERIALSEND writes
 * hex bytes to that port as it stands. SERIALTEST moves it to the named COM port, opens it, runs
 * loop-back passes and closes it again. SERIALSETPORT reports the port or moves and reopens it.
 * SERIALSEND and SERIALTEST check the port against the terminal and remote settings through
 * PortConflict, while SERIALSETPORT refuses only while the terminal is enabled. cSerialCommands
 * owns the three and adds them to the table in order.
 */
#include "diagnostics/serial/SerialCommands.h"

#include "diagnostics/engine/DiagFormat.h"
#include "diagnostics/engine/DiagNumbers.h"
#include "diagnostics/engine/DiagTestPasses.h"
#include "diagnostics/engine/cCommandTable.h"

#include <vector>

namespace {
constexpr u32 kSerialTestFailureId = 21;
constexpr u8 kPattern[4] = {0x00, 0xFF, 0xAA, 0x55};
// With 250 ms reads, a byte that has not come after 7 tries (about 1.75 s) fails the pass.
constexpr u32 kReadTries = 7;

// The message that refuses a COM port (1 or 2) the terminal or the remote uses, or empty.
std::string PortConflict(const DIAG_SETTINGS& settings, s32 comPort) {
  // comPort is 1-based, like terminalPort and pelloranPort; the terminal is tested first, so when
  // both use the port the terminal's message is the one shown.
  if (settings.terminalEnable != 0 && settings.terminalPort == comPort)
    return "Error: Terminal Enabled and using same port\r";
  if (settings.pelloranEnable != 0 && settings.pelloranPort == comPort)
    return "Error: Pelloran Enabled and using same port\r";
  return {};
}
}  // namespace

cSerialSendCommand::cSerialSendCommand(cDiagConsole& console, cCommandLine* line, diag::cSerialPort& port)
    : cDiagCommand(console, line, "SERIALSEND", "SerialSend data1 data2 datan..", "Serial\\SerialSend.htm",
                   DIAG_FUNCTION, 1),
      mPort(port) {}

s32 cSerialSendCommand::m_LocalCommandHandler() {
  // GetPort is 0-based, so index 1 is checked as COM2. Only the command port is checked, not the
  // bytes; a refused send writes nothing.
  const std::string conflict = PortConflict(m_Console.Settings(), mPort.GetPort() + 1);
  if (!conflict.empty()) {
    m_Output(conflict);
    return 0;
  }
  std::string sent = "Sent:";
  // Token 0 is the command's name; with no data tokens nothing is written and the answer is just
  // "Sent:". Each byte is echoed as two upper-case hex digits, so "fb" shows as " FB".
  for (s32 i = 1; i < TokenCount(); ++i) {
    const u8 byte = DiagHexByte(Token(i));
    mPort.Write(&byte, 1);  // a closed port takes nothing; the Part ignores that
    sent += DiagFormat(" %02X", byte);
  }
  m_Output(sent + "\r");
  return 0;
}

cSerialTestCommand::cSerialTestCommand(cDiagConsole& console, cCommandLine* line, diag::cSerialPort& port)
    : cDiagTest(console, line, "SERIALTEST", "SerialTest PortNum", "Serial\\SerialTest.htm", DIAG_FUNCTION, 1),
      m_Port(&port) {}

s32 cSerialTestCommand::m_LocalCommandHandler() {
  const s32 comPort = DiagDecimal(Token(1));
  // The range is checked before the conflicts, so "SERIALTEST 3" is out of range even while the
  // terminal is enabled.
  if (comPort < 1 || comPort > 2) {
    m_Output("Out of range serial port num. Must be 1 or 2.\r");
    return 0;
  }
  const std::string conflict = PortConflict(m_Console.Settings(), comPort);
  if (!conflict.empty()) {
    m_Output(conflict);
    return 0;
  }
  const s32 count = DiagRepeatCount(*m_CommandLine, Count());
  m_QuietOutput("Serial Test: ");
  m_QuietOutput(DiagFormat("Port: %d ", comPort));
  // Closing first makes SetPort only store the index, so the explicit Open below is the one open.
  // The command port stays on the tested port afterwards, closed.
  m_Port->Close();
  m_Port->SetPort(comPort - 1);
  if (m_Port->Open() != 0) {
    m_QuietOutput("Error opening serial port\r");
    return 0;
  }
  RunDiagTestPasses(*this, count, [this](u32) { mPass(); });
  m_Port->Close();
  return 0;
}

void cSerialTestCommand::mPass() {
  // A pass that returns early records the started event with id 21 and never the passed event that
  // follows it here.
  RecordTestEvent(DIAG_TEST_EVENT_STARTED, kSerialTestFailureId);
  // Drain reads until a 250 ms read brings nothing, so stale bytes cannot be taken as the answer
  // to this pass's pattern.
  m_Port->Drain();
  m_Port->Write(kPattern, sizeof kPattern);
  for (u8 expected : kPattern) {
    u8 received = 0;
    bool got = false;
    for (u32 tries = 0; tries < kReadTries && !got; ++tries) got = m_Port->ReadByte(&received) == 0;
    if (!got) {
      m_QuietOutput("Failed: No data received\r");
      return;
    }
    // Bytes are compared in order and the first mismatch ends the pass: an echo that turns AA into
    // AB prints "Sent: AA Received: AB".
    if (received != expected) {
      m_QuietOutput("Failed: data different\r");
      m_QuietOutput(DiagFormat("  Sent: %02X Received: %02X\r", expected, received));
      return;
    }
  }
  m_QuietOutput("Passed\r");
  RecordTestEvent(DIAG_TEST_EVENT_PASSED, 0);
}

cSerialSetPortCommand::cSerialSetPortCommand(cDiagConsole& console, cCommandLine* line, diag::cSerialPort& port)
    : cDiagCommand(console, line, "SERIALSETPORT", "SerialSetPort port_num", "serial\\SerialSetPort.htm",
                   DIAG_FUNCTION, 0),
      mPort(port) {}

s32 cSerialSetPortCommand::m_LocalCommandHandler() {
  // Checked before anything else, so even the bare query is refused while the terminal is enabled.
  if (m_Console.Settings().terminalEnable != 0) {
    m_Output("Can't set serial port: Terminal Enabled\r");
    return 0;
  }
  // Any token count other than 2, none or extra, only reports the current port, shown 1-based.
  if (TokenCount() != 2) {
    const s32 number = mPort.GetPort() + 1;
    m_Output(mPort.IsOpen() != 0 ? DiagFormat("Port %d selected and open.\r", number)
                                 : DiagFormat("Port %d selected but not open.\r", number));
    return 0;
  }
  const s32 number = DiagDecimal(Token(1));
  if (number < 1 || number > 2) {
    m_Output("Error: Port number must be 1 or 2\r");
    return 0;
  }
  // The selection line comes before the open, so a failed open adds its error after it; the index
  // stays moved even then.
  m_Output(DiagFormat("Port %d selected\r", number));
  mPort.Close();
  mPort.SetPort(number - 1);
  if (mPort.Open() != 0) m_Output("Error opening serial port\r");
  return 0;
}

cSerialCommands::cSerialCommands(cDiagConsole& console, cCommandLine* line, cCommandTable& table,
                                 diag::cSerialPort& port)
    : mSend(console, line, port), mTest(console, line, port), mSetPort(console, line, port) {
  // The order of AddChild is the order of the SERIAL table.
  table.AddChild(&mSend);
  table.AddChild(&mTest);
  table.AddChild(&mSetPort);
}
