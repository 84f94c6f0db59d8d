/*
 * Starts the DRAM test program on a Z80 and gives access to the program's variables in Z80 memory.
 * A pass checks the card and Z80, loads the card's default code, writes the pin setup of chip 0,
 * and starts the IO clock board and the mixer clocks. It then copies the test image from a file on
 * the system drive into the chip in transfer-sized chunks. Last, it sets the chip base and the
 * STOPPED state in Z80 memory and starts the Z80 at DRAM_PROGRAM_START. The Peek and Poke methods
 * then read and write the program's variables through WriteBlock and ReadBlock, keeping copies in
 * members.
 */
#include "diagnostics/card/cDorazadovDramTool.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/engine/DiagFormat.h"
#include "platform/fennapi/FennFirmwareFiles.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <algorithm>
#include <vector>

namespace {

constexpr u32 kToolFailureId = 10;
constexpr u32 kClockControl = 1;
constexpr u8 kClockRun = 2;
constexpr u16 kPinFunctions = 0x3B10;   // chip 0's pin function A-C, then pin direction A-C
// One row for each group of three registers: the first row goes to 0x3B10-0x3B12, the second to
// 0x3B13-0x3B15.
constexpr u8 kPinSetup[2][3] = {{0x01, 0x57, 0x66}, {0xB0, 0xF8, 0x03}};
constexpr const char* kLoadFailed = "Error loading Z80 test code\r";

}  // namespace

cDorazadovDramTool::cDorazadovDramTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                                       const char* keyword, const char* usage, const char* helpPath, s32 count)
    : cDorazadovTool(console, commandLine, card, keyword, usage, helpPath, count) {}

s32 cDorazadovDramTool::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u16 z80 = static_cast<u16>(DiagDecimal(Token(2)));
  const u8 dorazadov = static_cast<u8>(DiagDecimal(Token(3)));
  m_QuietOutput("DorazadovDramTool: ");
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 3), [&](u32) { RunPass(card, z80, dorazadov); });
  return 0;
}

bool cDorazadovDramTool::CheckedPassStart(u16 card, u16 z80) {
  if (!CardTestReady(*this, m_CardObject, card, z80, "Error - card is not open\r")) return false;
  m_CardIndex = card;
  m_Z80Index = z80;
  return true;
}

ERRVAL cDorazadovDramTool::RunPass(u16 card, u16 z80, u8 dorazadov) {
  cCardTestPass pass(*this, kToolFailureId);
  // SetupDram runs only after the card and Z80 checks pass.
  if (!CheckedPassStart(card, z80) || SetupDram(card, z80, dorazadov) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return pass.Passed();
}

// Like the wait test's clock start but without the mixer clock setup, which SetupDram does next.
ERRVAL cDorazadovDramTool::StartClock(u16 card) {
  if (const ERRVAL error = Card().SetIOMaster(card)) {
    m_Output(DiagFormat("Error: %d selecting card %d as the IO Master\r", error, card));
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  const u16 clock = Card().GetIOCardAddress(card, IO_BOARD_CLOCK);
  if (clock == DIAG_NO_IO_CARD) {
    m_QuietOutput("Error: no IO Clock board found\r");
    return ERRVAL_UNDEFINED;
  }
  if (const ERRVAL error = Card().WriteIOBackplane(card, clock + kClockControl, kClockRun)) {
    return Fail("Error writing to the IO Clock board Crtl reg\r", error);
  }
  return ERRVAL_OK;
}

ERRVAL cDorazadovDramTool::SetupDram(u16 card, u16 z80, u8 dorazadov) {
  m_CardIndex = card;
  m_Z80Index = z80;
  m_Device = dorazadov;
  if (Card().LoadCode(card) != ERRVAL_OK) {
    m_QuietOutput("Error loading default code into Z80s\r");
    return ERRVAL_UNDEFINED;
  }
  for (u32 i = 0; i < 2; ++i) {
    // Row i goes to kPinFunctions + 3i, so the two rows fill six consecutive bytes.
    Card().WriteZ80Memory(card, z80, 0, static_cast<u16>(kPinFunctions + 3 * i), 3, kPinSetup[i]);
  }
  if (StartClock(card) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  if (SetupCMixClocks() != ERRVAL_OK) {
    m_QuietOutput("Error setting up CMIX clocks\r");
    return ERRVAL_UNDEFINED;
  }
  if (LoadProgramFile() != ERRVAL_OK) {
    m_QuietOutput(kLoadFailed);
    return ERRVAL_UNDEFINED;
  }
  // The DorazadovID is not checked: 0 and 2 name chip 0's window, anything else chip 1's.
  const u16 base = (dorazadov == 0 || dorazadov == 2) ? DORAZADOV_WINDOW_CHIP_0 : DORAZADOV_WINDOW_CHIP_1;
  if (PokeBaseAddress(base) != ERRVAL_OK) {
    m_QuietOutput("Error setting Dorazadov base address\r");
    return ERRVAL_UNDEFINED;
  }
  if (PokeState(DRAM_STATE_STOPPED) != ERRVAL_OK) {
    m_QuietOutput("Error setting Z80 state to STOPPED\r");
    return ERRVAL_UNDEFINED;
  }
  if (const ERRVAL error = Card().StartZ80Program(card, z80, DRAM_PROGRAM_START)) {
    return Fail("Error executing test code in the Z80\r", error);
  }
  return ERRVAL_OK;
}

ERRVAL cDorazadovDramTool::LoadProgramFile() {
  // Only the drive part of the system drive setting is used, e.g. "C:" from "C:\Windows".
  const std::string path = FennDramTestPath(m_Console.Settings().systemDrive.substr(0, 2));
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (file == nullptr) {
    m_QuietOutput(DiagFormat("Error opening Z80 test code file: %s.\r", path.c_str()));
    return ERRVAL_UNDEFINED;
  }
  u32 size = 0;
  // A longer image would run on into chip 1's window and the DPRAM; one that ends before
  // the start address holds no program to start.
  if (!OsGetFileSize(file, &size) || size > DRAM_PROGRAM_MAX_BYTES || size <= DRAM_PROGRAM_START - DRAM_PROGRAM_LOAD) {
    // A size failure closes the file and gives ERRVAL_UNDEFINED with no message here; the caller
    // prints kLoadFailed.
    OsCloseHandle(file);
    return ERRVAL_UNDEFINED;
  }
  std::vector<u8> image(size, 0);
  u32 done = 0;
  // A short read counts as a failure, as does a failed call.
  const bool read = OsReadFile(file, image.data(), size, &done) && done == size;
  OsCloseHandle(file);
  if (!read) {
    m_QuietOutput(DiagFormat("Error reading %s. Got wrong number of bytes.\r", path.c_str()));
    return ERRVAL_UNDEFINED;
  }
  m_Bank = 0;
  // Writes chunks of DORAZADOV_TRANSFER bytes from DRAM_PROGRAM_LOAD onward, and the last chunk
  // takes only the bytes left. For example, an image of 2.5 transfers gives two full chunks and a
  // half one.
  for (u32 at = 0; at < image.size(); at += DORAZADOV_TRANSFER) {
    const u32 count = std::min<u32>(DORAZADOV_TRANSFER, static_cast<u32>(image.size()) - at);
    if (WriteChip(DRAM_PROGRAM_LOAD + at, image.data() + at, count) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

ERRVAL cDorazadovDramTool::WriteBlock(u16 address, u32 value, u32 bytes, const char* failure) {
  // Little-endian, and only the first bytes of the value are written: 0x12345678 with bytes 2
  // writes 0x78, then 0x56.
  const u8 data[4] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
                      static_cast<u8>(value >> 24)};
  if (const ERRVAL error = Card().WriteZ80Memory(m_CardIndex, m_Z80Index, 0, address, bytes, data)) {
    m_Output(failure);
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

ERRVAL cDorazadovDramTool::ReadBlock(u16 address, u32* value, u32 bytes, const char* failure) {
  // Zeroed first so that bytes past the count add nothing. The bytes are then assembled
  // little-endian, with the top byte cast to u32 before its shift.
  u8 data[4] = {};
  if (const ERRVAL error = Card().ReadZ80Memory(m_CardIndex, m_Z80Index, 0, address, bytes, data)) {
    m_Output(failure);
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  *value = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<u32>(data[3]) << 24);
  return ERRVAL_OK;
}

ERRVAL cDorazadovDramTool::PokeState(u8 state) {
  // Each Poke records the value before writing, so the member holds it even when the write fails.
  m_State = state;
  return WriteBlock(DRAM_STATE, state, 1, "Error poking \"state\" in Z80\r");
}

ERRVAL cDorazadovDramTool::PeekState() {
  u32 value = 0;
  const ERRVAL result = ReadBlock(DRAM_STATE, &value, 1, "Error peeking \"state\" in Z80\r");
  // A failed read leaves the value at 0, so m_State becomes 0.
  m_State = static_cast<u8>(value);
  return result;
}

ERRVAL cDorazadovDramTool::PeekTestResults() {
  u32 value = 0;
  const ERRVAL result = ReadBlock(DRAM_TEST_RESULTS, &value, 1, "Error peeking \"test_results\" in Z80\r");
  m_TestResults = static_cast<u8>(value);
  return result;
}

ERRVAL cDorazadovDramTool::PokeBaseAddress(u16 base) {
  m_DramBase = base;
  return WriteBlock(DRAM_BASE_ADDRESS, base, 2, "Error poking \"dorazadov_base_address\" in Z80\r");
}

ERRVAL cDorazadovDramTool::PeekWriteData() {
  // Reads straight into m_WriteData, which keeps its old value if the read fails.
  return ReadBlock(DRAM_WRITE_DATA, &m_WriteData, 4, "Error peeking \"write_data\" in Z80\r");
}

ERRVAL cDorazadovDramTool::PokeWriteData(u32 value) {
  m_WriteData = value;
  return WriteBlock(DRAM_WRITE_DATA, value, 4, "Error poking \"write_data\" in Z80\r");
}

ERRVAL cDorazadovDramTool::PeekReadData() {
  return ReadBlock(DRAM_READ_DATA, &m_ReadData, 4, "Error peeking \"read_data\" in Z80\r");
}

ERRVAL cDorazadovDramTool::PokeCpcValue(u32 value) {
  m_CpcValue = value;
  return WriteBlock(DRAM_CPC_VALUE, value, 4, "Error poking \"cpc_value\" in Z80\r");
}
