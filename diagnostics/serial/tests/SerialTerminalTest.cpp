// The serial terminal as a second console: what its far end types runs through the UI
// loop and the console's text comes back; it closes and reopens at once; a port that does
// not open leaves it closed and says why.
#include "diagnostics/serial/cSerialTerminal.h"
#include "diagnostics/serial/tests/SerialFarEnd.h"
#include "diagnostics/tests/DiagFixture.h"

#include <chrono>

namespace {
class SerialTerminalTest : public DiagFixture {
 protected:
  SerialTerminalTest() {
    console->Settings().terminalEnable = 1;
    console->Settings().terminalPort = 1;
    console->SetSink(DiagSink::Terminal, &terminal);
  }
  ~SerialTerminalTest() override { console->SetSink(DiagSink::Terminal, nullptr); }

  // Types keys at the far end and runs the loop until the far end has read text (or a
  // guard time ran out); returns everything it read. The loop is pumped, not waited on:
  // the fixture's driver would answer an idle wait with a key of its own.
  std::string TypeAtFarEnd(cSerialFarEnd& far, const std::string& keys, const std::string& until) {
    far.Master().Write(reinterpret_cast<const u8*>(keys.data()), static_cast<u32>(keys.size()), 1000);
    std::string read;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (read.find(until) == std::string::npos && std::chrono::steady_clock::now() < guard) {
      loop.PumpMessages();
      u8 byte = 0;
      while (far.Master().ReadByte(&byte, 10) == SERIAL_RESULT::OK) read += static_cast<char>(byte);
    }
    return read;
  }

  cSerialTerminal terminal{*console, [this](char c) { engine->LineEditor().OnChar(c); }};
};

TEST_F(SerialTerminalTest, TheFarEndTypesCommandsAndReadsTheirOutput) {
  cSerialFarEnd far("COM1:");
  terminal.Open();
  ASSERT_TRUE(terminal.IsOpen());
  const std::string first = TypeAtFarEnd(far, "echo from far\r", "FROM FAR\r");
  EXPECT_NE(first.find("echo from far"), std::string::npos) << "the typed characters are echoed back: " << first;
  // Closed and opened again at once, the terminal keeps its port and works.
  terminal.Close();
  terminal.Open();
  ASSERT_TRUE(terminal.IsOpen());
  const std::string second = TypeAtFarEnd(far, "echo again\r", "AGAIN\r");
  EXPECT_NE(second.find("AGAIN\r"), std::string::npos) << second;
  terminal.Close();
  EXPECT_FALSE(terminal.IsOpen());
}

TEST_F(SerialTerminalTest, APortThatDoesNotOpenLeavesTheTerminalClosed) {
  SetSerialPortDevice("COM1:", nullptr);
  terminal.Open();
  EXPECT_FALSE(terminal.IsOpen());
  EXPECT_EQ(terminal.PortLine(terminal.OpenProblem()), "Serial terminal (COM1:): no device is set for the port");
  terminal.Write("nothing\r");  // goes nowhere, fails silently
  terminal.Close();
}
}  // namespace
