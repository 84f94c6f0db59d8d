// The SERIAL table on pseudo-terminals: the loop-back test passing and failing, the port
// conflicts with the terminal and the remote, selecting the command port, and the plain
// line that carries XON and XOFF.
#include "diagnostics/serial/SerialCommands.h"
#include "diagnostics/serial/tests/SerialFarEnd.h"
#include "diagnostics/tests/CommandAnswer.h"
#include "diagnostics/tests/DiagFixture.h"

namespace {
class SerialCommandsTest : public DiagFixture {
 protected:
  SerialCommandsTest() {
    // The remote is off, so only the cases that set pelloranEnable meet a remote conflict.
    console->Settings().pelloranEnable = 0;
    commands = std::make_unique<cSerialCommands>(*console, engine->Root().CommandLine(),
                                                 engine->Root().SerialTable(), commandPort);
    // Runs the table's name, SERIAL, before any of its commands.
    Run("SERIAL");
  }
  std::string Answer(const std::string& line) { return CommandAnswer(line, Run(line)); }
  diag::cSerialPort commandPort{1};  // COM2, closed, as the frame makes it
  std::unique_ptr<cSerialCommands> commands;
};

TEST_F(SerialCommandsTest, LoopBackTestPassesAndFailsWithItsReason) {
  struct Case {
    const char* name;
    std::function<u8(u8)> answer;
    std::string expected;
    u32 failures;
  } cases[] = {
      {"echo", [](u8 b) { return b; }, "Serial Test: Port: 1 Passed\r", 0},
      {"changes AA", [](u8 b) { return b == 0xAA ? u8{0xAB} : b; },
       "Serial Test: Port: 1 Failed: data different\r  Sent: AA Received: AB\r", 1},
      {"silent", nullptr, "Serial Test: Port: 1 Failed: No data received\r", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console->Failures().ClearFailures();
    // The far end on COM1 answers each byte through c.answer; the null answer is the silent case,
    // which must give "No data received".
    cSerialFarEnd far("COM1:", c.answer);
    EXPECT_EQ(Answer("SERIALTEST 1"), c.expected);
    // 0 failures for the echo, 1 for each failing case, whose failure id is 21, the serial test's
    // id.
    EXPECT_EQ(console->Failures().Count(), c.failures);
    if (c.failures != 0) {
      EXPECT_EQ(console->Failures().PopFailure(), 21u);
    }
    // Passing or failing, the command closes the port, yet its index stays on COM1 (0), moved from
    // the fixture's COM2.
    EXPECT_EQ(commandPort.IsOpen(), 0) << "the test leaves the port closed";
    EXPECT_EQ(commandPort.GetPort(), 0) << "on the port it tested";
  }
}

TEST_F(SerialCommandsTest, PortsInUseByTheTerminalOrTheRemoteAreRefused) {
  cSerialFarEnd com1("COM1:"), com2("COM2:");
  struct Case {
    s32 terminal, terminalPort, remote, remotePort;
    const char* line;
    const char* expected;
  } cases[] = {
      {1, 2, 0, 1, "SERIALTEST 2", "Error: Terminal Enabled and using same port\r"},
      {0, 2, 1, 1, "SERIALTEST 1", "Error: Pelloran Enabled and using same port\r"},
      {1, 2, 0, 1, "SERIALTEST 3", "Out of range serial port num. Must be 1 or 2.\r"},
      {1, 2, 0, 1, "SERIALSEND 41 42", "Error: Terminal Enabled and using same port\r"},
      {1, 1, 0, 1, "SERIALSEND 41 F9", "Sent: 41 F9\r"},
      {0, 1, 1, 2, "SERIALSEND 1", "Error: Pelloran Enabled and using same port\r"},
      {1, 1, 0, 1, "SERIALSETPORT 1", "Can't set serial port: Terminal Enabled\r"},
  };
  // SERIALSEND is checked against the command port, COM2 here, not against its tokens: a terminal
  // on port 2 refuses it, one on port 1 lets it through, and the closed port still gives the Sent
  // line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DIAG_SETTINGS& settings = console->Settings();
    settings.terminalEnable = c.terminal;
    settings.terminalPort = c.terminalPort;
    settings.pelloranEnable = c.remote;
    settings.pelloranPort = c.remotePort;
    EXPECT_EQ(Answer(c.line), c.expected);
  }
}

TEST_F(SerialCommandsTest, SelectingTheCommandPort) {
  // The command port starts as COM2 (index 1), closed.
  EXPECT_EQ(Answer("SERIALSETPORT"), "Port 2 selected but not open.\r");
  EXPECT_EQ(Answer("SERIALSETPORT 3"), "Error: Port number must be 1 or 2\r");
  EXPECT_EQ(Answer("SERIALSETPORT ?"), "Selects and opens COM1 or COM2 for SERIALSEND.\r") << "its help page";
  // A port another opener holds does not open.
  cSerialFarEnd com1("COM1:");
  // holder takes COM1 first, so the command's Open fails while it holds it; the selection line
  // still comes before the error.
  diag::cSerialPort holder(0);
  ASSERT_EQ(holder.Open(), 0);
  EXPECT_EQ(Answer("SERIALSETPORT 1"), "Port 1 selected\rError opening serial port\r");
  holder.Close();
  // With holder closed the same command opens the port and prints only the selection line.
  EXPECT_EQ(Answer("SERIALSETPORT 1"), "Port 1 selected\r");
  EXPECT_EQ(Answer("SERIALSETPORT"), "Port 1 selected and open.\r");
  // What SERIALSEND writes arrives at the far end, the flow-control bytes too.
  EXPECT_EQ(Answer("SERIALSEND F9 fb 41"), "Sent: F9 FB 41\r");
  u8 got[3] = {};
  // The far end reads the three bytes SERIALSEND wrote, each within 5 s; the plain line passes the
  // flow-control bytes on unchanged.
  for (u8& byte : got) ASSERT_EQ(com1.Master().ReadByte(&byte, 5000), SERIAL_RESULT::OK);
  EXPECT_EQ(std::vector<u8>(got, got + 3), (std::vector<u8>{0xF9, 0xFB, 0x41}));
  // And the far end's XON and XOFF come in as data.
  const u8 back[2] = {0xFB, 0xF9};
  // Sent back in the other order, the command port must read FB then F9, each within its 250 ms
  // read.
  ASSERT_EQ(com1.Master().Write(back, 2, 1000), SERIAL_RESULT::OK);
  u8 byte = 0;
  ASSERT_EQ(commandPort.ReadByte(&byte), 0);
  EXPECT_EQ(byte, 0xFB);
  ASSERT_EQ(commandPort.ReadByte(&byte), 0);
  EXPECT_EQ(byte, 0xF9);
}
}  // namespace
