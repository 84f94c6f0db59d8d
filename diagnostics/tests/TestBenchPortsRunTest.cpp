// The built program headless with a loop-back plug on COM1, a MIDI loop-back cable (one
// FIFO as input and output) and a terminal program on COM2 that drives the console:
// SERIALTEST 1 and MIDITEST both pass, and their text reaches the terminal. A terminal whose
// device cannot be opened is told with its port, its device and the system's reason.
#include "diagnostics/serial/tests/SerialFarEnd.h"

#include "diagnostics/tests/TestBenchProcess.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "tests/serial_device/UnopenableDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
constexpr auto kGuard = std::chrono::seconds(30);  // only a program that never answers runs into it

// Reads from the terminal's far end until the text holds what is awaited.
std::string ReadUntil(cSerialPort& far, std::string* read, const std::string& until, size_t count = 1) {
  const auto guard = std::chrono::steady_clock::now() + kGuard;
  auto found = [&] {
    size_t seen = 0;
    for (size_t at = read->find(until); at != std::string::npos; at = read->find(until, at + 1)) ++seen;
    return seen >= count;
  };
  while (!found() && std::chrono::steady_clock::now() < guard) {
    u8 byte = 0;
    if (far.ReadByte(&byte, 100) == SERIAL_RESULT::OK) *read += static_cast<char>(byte);
  }
  return *read;
}

void Type(cSerialPort& far, const std::string& keys) {
  ASSERT_EQ(far.Write(reinterpret_cast<const u8*>(keys.data()), static_cast<u32>(keys.size()), 1000),
            SERIAL_RESULT::OK);
}

TEST(TestBenchPortsRun, SerialAndMidiLoopBacksPassFromATerminalOnCom2) {
  char pattern[] = "/tmp/orvex-testbench-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  cSerialFarEnd plug("COM1:", [](u8 byte) { return byte; });
  cSerialFarEnd terminal("COM2:");
  std::ofstream(root + "/Settings.ini") << ORVEX_SECTION
                                        << "COM1=s:" << plug.Device() << "\nCOM2=s:" << terminal.Device() << "\n"
                                        << "MidiIn=s:pipe:" << root << "/cable\nMidiOut=s:pipe:" << root << "/cable\n"
                                        << "TerminalEnable=n:1\nTerminalPort=n:2\nPelloranEnable=n:0\n";
  cTestBenchProcess program(root);
  ASSERT_TRUE(program.Started());
  std::string seen;
  ReadUntil(terminal.Master(), &seen, "Press 0 for a list of tests.");
  Type(terminal.Master(), "serial\rserialtest 1\r");
  ReadUntil(terminal.Master(), &seen, "Passed\r");
  Type(terminal.Master(), "up\rmidi\rmiditest\r");
  const std::string all = ReadUntil(terminal.Master(), &seen, "Passed\r", 2);
  EXPECT_NE(all.find("Serial Test: Port: 1 Passed\r"), std::string::npos) << all;
  EXPECT_NE(all.find("MIDI Test: Passed\r"), std::string::npos) << all;

  EXPECT_EQ(program.Finish(), 0);
  EXPECT_NE(program.Output().find("MIDI Test: Passed"), std::string::npos) << program.Output();
  std::filesystem::remove_all(root);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A root of its own with the terminal's settings, COM2 on the device (none: not mapped).
struct TERMINAL_ROOT {
  TERMINAL_ROOT() {
    char pattern[] = "/tmp/orvex-testbench-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path = pattern;
  }
  ~TERMINAL_ROOT() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
  void Settings(const std::string& device, bool terminalEnable) const {
    std::ofstream(path + "/Settings.ini") << ORVEX_SECTION << (device.empty() ? "" : "COM2=s:" + device + "\n")
                                          << "TerminalEnable=n:" << (terminalEnable ? 1 : 0)
                                          << "\nTerminalPort=n:2\nPelloranEnable=n:0\nMidiIn=s:none\nMidiOut=s:none\n";
  }
  std::string path;
};

// The terminal TerminalEnable asks for at start is told when its device cannot be opened,
// once, after the banner's version line as the remote is; a port without a device too (the
// terminal is on only when a user asked for it). The console goes on without it, and the
// SERIAL commands may use its port.
TEST(TestBenchPortsRun, TerminalCannotOpenIsToldAtStartWithTheReason) {
  for (const UNOPENABLE_CASE& c : UNOPENABLE_CASES) {
    SCOPED_TRACE(c.name);
    TERMINAL_ROOT root;
    ASSERT_FALSE(root.path.empty());
    cUnopenableDevice device(c.kind, root.path);
    ASSERT_TRUE(device.Made());
    for (const bool mapped : {true, false}) {
      SCOPED_TRACE(mapped ? "COM2 on the device" : "COM2 on no device");
      root.Settings(mapped ? device.Path() : "", true);
      cTestBenchProcess program(root.path, {}, c.unprivileged);
      ASSERT_TRUE(program.Started());
      ASSERT_TRUE(program.Type("serial\nserialsetport\n"));
      EXPECT_EQ(program.Finish(), 0);
      const std::string& output = program.Output();
      const std::string told = "Serial terminal (COM2:): " +
                               (mapped ? "cannot open " + device.Path() + ": " + device.Reason() : "no device is set for the port") +
                               "\r\n";
      EXPECT_EQ(Count(output, told), 1u) << output;
      EXPECT_LT(output.find("Version 1.12 "), output.find(told)) << output;
      EXPECT_LT(output.find(told), output.find("Press 0 for a list of tests.")) << output;
      EXPECT_NE(output.find("serialsetport\n\rPort 2 selected but not open.\r\n"), std::string::npos) << output;
    }
  }
}

// "Enable Terminal" on a port whose device cannot be opened tells it on the console at
// once, and the box stays off: OK stores the terminal off, as it runs.
TEST(TestBenchPortsRun, TerminalCannotOpenIsToldAtTheClickAndItsBoxStaysOff) {
  TERMINAL_ROOT root;
  ASSERT_FALSE(root.path.empty());
  const std::string missing = root.path + "/ttyNOPE";
  root.Settings(missing, false);
  cTestBenchProcess program(root.path);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.Type("\x1bmenu Help/Global Settings\n\x1b" "click 1013\n\x1bshow\n\x1b" "click 1\necho on\n"));
  EXPECT_EQ(program.Finish(), 0);
  const std::string& output = program.Output();
  const std::string told = "\r\nSerial terminal (COM2:): cannot open " + missing + ": No such file or directory\r\n";
  EXPECT_EQ(Count(output, told), 1u) << output;
  EXPECT_NE(output.find("1013 [ ] Enable Terminal\n"), std::string::npos) << output;
  EXPECT_NE(output.find(told + "[Global Settings"), std::string::npos) << "told at the click: " << output;
  EXPECT_NE(output.find("echo on\n\r ON\r\n>"), std::string::npos) << output;
  std::ifstream in(root.path + "/F/Orvex/Diags/TestBench.ini");
  const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ini.find("TerminalEnable=0000000000"), std::string::npos) << ini;
}
}  // namespace
