// The built program headless with a loop-back plug on COM1, a MIDI loop-back cable (one
// FIFO as input and output) and a terminal program on COM2 that drives the console:
// SERIALTEST 1 and MIDITEST both pass, and their text reaches the terminal.
#include "diagnostics/serial/tests/SerialFarEnd.h"

#include "diagnostics/tests/TestBenchProcess.h"
#include "platform/os/tests/MachineSettingsText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
}  // namespace
