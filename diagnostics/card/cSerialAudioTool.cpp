/*
 * Sends a test word from one serial device of a card to another and reads back what arrived. The
 * command handler reads the route and the word from seven tokens into members, then runs
 * SendSerialData in each pass. SendSerialData and ReceiveSerialData first check the route with
 * RouteValid. They then branch on the device number: numbers below SERIAL_FIRST_DORAZADOV are CMIX
 * blocks, programmed through the CMix helpers, and the rest are Dorazadov chips, set up by
 * register writes and ADF locations. Both operations read the same members, so the route,
 * m_Channel and m_AdfWritten must be set before either is called. Step turns a failed helper into
 * one output line and ERRVAL_UNDEFINED, so each || chain stops at its first failure.
 */
#include "diagnostics/card/cSerialAudioTool.h"

#include "diagnostics/card/CMixRamTests.h"
#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/card/SerialAudioRoutes.h"
#include "diagnostics/engine/DiagFormat.h"

#include <array>

namespace {

// Wait passed to m_Delay between putting the receiver in run mode and reading its receive
// location, so the word has time to cross the route.
constexpr u32 kSettle = 200;
// Size of the chip's ADF area at four bytes per location; the Dorazadov sender zeroes this many
// bytes from m_ChipWindow.
constexpr u32 kAdfBytes = DORAZADOV_ADF_LOCATIONS * 4;

// For a CMIX device the device number is the block number itself, since the sender and receiver
// steps pass it straight on as block.
bool IsCMix(u8 device) { return device < SERIAL_FIRST_DORAZADOV; }

}  // namespace

// Passes every argument unchanged to cDorazadovAdfTool; the defaults give the SERIALAUDIOTOOL
// command with seven tokens.
cSerialAudioTool::cSerialAudioTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                                   const char* keyword, const char* usage, const char* helpPath, s32 count)
    : cDorazadovAdfTool(console, commandLine, card, keyword, usage, helpPath, count) {}

// Tokens 1 to 6 are read as decimal and narrowed by static_cast, so a value of 260 for a u8 field
// becomes 4; RouteValid checks only the narrowed values. Token 7 is the word, read as hex. The
// handler returns 0 whatever the passes did.
s32 cSerialAudioTool::m_LocalCommandHandler() {
  m_CardIndex = static_cast<u16>(DiagDecimal(Token(1)));
  m_SendDevice = static_cast<u8>(DiagDecimal(Token(2)));
  m_SendPort = static_cast<u8>(DiagDecimal(Token(3)));
  m_ReceiveDevice = static_cast<u8>(DiagDecimal(Token(4)));
  m_ReceivePort = static_cast<u8>(DiagDecimal(Token(5)));
  m_Channel = static_cast<u8>(DiagDecimal(Token(6)));
  m_AdfWritten = DiagHex(Token(7));
  m_QuietOutput("Serial Audio Tool: ");
  // Only the send half runs here; failures reach the user as output lines, not through the return
  // value.
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 7), [&](u32) { SendSerialData(); });
  return 0;
}

// ERRVAL_OK passes through; any other code is printed as the failure text and collapsed to
// ERRVAL_UNDEFINED, so the caller loses the original code. The || chains work because ERRVAL_OK
// converts to false.
ERRVAL cSerialAudioTool::Step(ERRVAL result, const char* failure) {
  if (result == ERRVAL_OK) return ERRVAL_OK;
  m_QuietOutput(failure);
  return ERRVAL_UNDEFINED;
}

// The device and port are parameters, but the channel and the same-endpoint check use members, so
// both sides of a route get the same answers for those. Example: send 1/2 and receive 1/2 is
// rejected, while receive 1/5 passes.
bool cSerialAudioTool::RouteValid(u8 device, u8 port) {
  if (!DiagCardOpen(m_CardObject) || !CheckCardId(*this, m_CardIndex, true)) return false;
  if (device >= SERIAL_DEVICES) {
    m_QuietOutput(DiagFormat("DeviceID must be less than %d\r", SERIAL_DEVICES));
    return false;
  }
  // A port or channel past the device's would reach other registers and map entries.
  const u8 ports = IsCMix(device) ? CMIX_SERIAL_PORTS : SERIAL_CHIP_PORTS;
  // The port limit depends on the device kind: CMIX_SERIAL_PORTS for a block, SERIAL_CHIP_PORTS
  // for a Dorazadov.
  if (port >= ports) {
    m_QuietOutput(DiagFormat("PortID must be less than %d\r", ports));
    return false;
  }
  if (m_Channel >= CMIX_CHANNELS) {
    m_QuietOutput(DiagFormat("ChanID must be less than %d\r", CMIX_CHANNELS));
    return false;
  }
  if (m_ReceiveDevice == m_SendDevice && m_ReceivePort == m_SendPort) {
    m_QuietOutput("When sending and receiving to the same device, different ports must be used.\r");
    return false;
  }
  // A test may have replaced the standard Z80 code the chips are reached through.
  return Card().LoadCode(m_CardIndex) == ERRVAL_OK;
}

// SetupCMixClocks runs before the sender steps even when the sender is a Dorazadov.
ERRVAL cSerialAudioTool::SendSerialData() {
  if (!RouteValid(m_SendDevice, m_SendPort)) return ERRVAL_UNDEFINED;
  if (SetupCMixClocks() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return IsCMix(m_SendDevice) ? CMixSenderSteps() : DorazadovSenderSteps();
}

// No clock setup happens here. A CMIX receiver repeats the CMIX sender steps itself, while a
// Dorazadov receiver relies on the sender having been set up by an earlier SendSerialData.
ERRVAL cSerialAudioTool::ReceiveSerialData() {
  if (!RouteValid(m_ReceiveDevice, m_ReceivePort)) return ERRVAL_UNDEFINED;
  return IsCMix(m_ReceiveDevice) ? CMixReceiverSteps() : DorazadovReceiverSteps();
}

// Zeroes the receive location in both halves (CMIX_PING_PONG and CMIX_SECOND_HALF). It stops at
// the first failed write, returning that write's own error code after printing the address.
ERRVAL cSerialAudioTool::ClearCMixReceive(u16 block) {
  for (u32 half : {CMIX_PING_PONG, CMIX_SECOND_HALF}) {
    if (const ERRVAL error = Card().WriteCMIXMemory(m_CardIndex, block, half + CMIX_RECEIVE_LOCATION, 0)) {
      m_QuietOutput(DiagFormat("Error poking address 0x%08X on card %d\r", half + CMIX_RECEIVE_LOCATION, m_CardIndex));
      m_OutputErrval(error);
      return error;
    }
  }
  return ERRVAL_OK;
}

// The block enters configuration mode first so the mode and map changes take effect. Every port is
// then pointed at the null location so no other port sends, the send port is pointed at zero, and
// only its one channel is pointed at the send location. The word is written next, and run mode
// comes last.
ERRVAL cSerialAudioTool::CMixSenderSteps() {
  const u16 block = m_SendDevice;
  if (Step(SetCMixConfigMode(block), "Error setting CMIX for config mode\r") ||
      Step(SetCMixPortModes(block), "Error setting CMIX input and output modes\r") ||
      Step(SetCMixPortOutput(m_SendPort, block), "Error setting CMIX send port for output mode\r") ||
      Step(SetCMixMapNull(block), "Error pointing all CMIX ports to null PPRAM location\r") ||
      Step(SetCMixMapZero(m_SendPort, block), "Error pointing target CMIX send port to ZERO locationng\r") ||
      Step(SetCMixMapSend(m_SendPort, block, m_Channel), "Error pointing target CMIX send channel to SEND location\r")) {
    return ERRVAL_UNDEFINED;
  }
  // When both ends are the same block, the receive mapping has to be made here while the block is
  // still in configuration mode, because CMixReceiverSteps skips its own setup for a shared block.
  if (m_ReceiveDevice == m_SendDevice &&
      (Step(SetCMixMapReceive(m_ReceivePort, block, m_Channel),
            "Error pointing target CMIX recieve channel to RECEIVE location\r") ||
       Step(ClearCMixReceive(block), "Error pointing target CMIX recieve channel to RECEIVE location\r"))) {
    return ERRVAL_UNDEFINED;
  }
  if (Step(SetCMixSendData(block, m_AdfWritten), "Error setting CMIX PPRAM send data\r") ||
      Step(SetCMixRunMode(block), "Error setting CMix for run mode\r")) {
    return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

// Subtracting SERIAL_FIRST_DORAZADOV gives the chip index, so device SERIAL_FIRST_DORAZADOV + 1
// selects chip 1. SelectDevice must come before SetAdfWork and the register writes, which act on
// the selected chip.
ERRVAL cSerialAudioTool::DorazadovSerialSetup(u8 device) {
  m_Device = static_cast<u8>(device - SERIAL_FIRST_DORAZADOV);
  SelectDevice();
  if (SetAdfWork() != ERRVAL_OK) {
    m_QuietOutput("Error setting up Dorazadov for Host ADF work\r");
    return ERRVAL_UNDEFINED;
  }
  // Written in table order; the first failed write stops the loop and leaves later registers as
  // they were. Pin function B and pin direction A take different values when m_Chip is nonzero.
  const struct {
    u32 offset;
    u8 value;
    const char* failure;
  } registers[] = {
      {0xB60, 0x69, "Error setting Dorazadov SIO port 0 mode\r"},
      {0xB61, 0x1F, "Error setting Dorazadov SIO port 0 bit count\r"},
      {0xB62, 0x1E, "Error Dorazadov SIO port 0 receive start\r"},
      {0xB63, 0x1E, "Error setting Dorazadov SIO port 0 transmit start\r"},
      {0xB64, 0x69, "Error setting Dorazadov SIO port 1 mode\r"},
      {0xB65, 0x1F, "Error setting Dorazadov SIO port 1 bit count\r"},
      {0xB66, 0x1E, "Error setting Dorazadov SIO port 1 receive start\r"},
      {0xB67, 0x1E, "Error setting Dorazadov SIO port 1 transmit start\r"},
      {0xB68, 0x01, "Error setting Dorazadov SIO Master Control A\r"},
      {0xB69, 0xFF, "Error setting Dorazadov SIO Master Control B\r"},
      {0xB6A, 0x01, "Error setting Dorazadov SIO Master Control C\r"},
      {0xB70, 0x03, "Error setting Dorazadov Dig IO Control\r"},
      {0xB10, 0x01, "Error setting Dorazadov pin function A\r"},
      {0xB11, static_cast<u8>(m_Chip != 0 ? 0x47 : 0x57), "Error setting Dorazadov pin function B\r"},
      {0xB12, 0x66, "Error setting Dorazadov pin function C\r"},
      {0xB13, static_cast<u8>(m_Chip != 0 ? 0xF0 : 0xB0), "Error setting Dorazadov pin direction A\r"},
      {0xB14, 0xF8, "Error setting Dorazadov pin direction B\r"},
      {0xB15, 0x03, "Error setting Dorazadov pin direction C\r"},
  };
  for (const auto& reg : registers) {
    if (Step(WriteTerviRegister(reg.offset, reg.value), reg.failure) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

// The sub mode is written before the reset control; both follow all data setup, and the receiver
// relies on this to start receiving only after its location is cleared.
ERRVAL cSerialAudioTool::DorazadovRunMode() {
  if (Step(WriteTerviRegister(0xB78, 0x20), "Error setting Dorazadov Sub mode 0\r") ||
      Step(WriteTerviRegister(0xB7F, 0x2F), "Error setting Dorazadov reset control\r")) {
    return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

// The WCS is filled with NOPs and the whole ADF area is zeroed, so only the one send location for
// this port and channel carries the word; run mode starts last.
ERRVAL cSerialAudioTool::DorazadovSenderSteps() {
  if (Step(DorazadovSerialSetup(m_SendDevice), "Error setting up Dorazadov for serial test\r") ||
      Step(FillWcsWithNops(), "Error filling WCS with NOPs\r")) {
    return ERRVAL_UNDEFINED;
  }
  const std::array<u8, DORAZADOV_TRANSFER> zeros = {};
  // Zeroes the area in DORAZADOV_TRANSFER-byte writes from the zero-filled array, at offsets 0,
  // DORAZADOV_TRANSFER, and so on.
  for (u32 done = 0; done < kAdfBytes; done += DORAZADOV_TRANSFER) {
    if (Step(WriteChip(m_ChipWindow + done, zeros.data(), DORAZADOV_TRANSFER),
             "Error setting all Dorazadov serial out data\r")) {
      return ERRVAL_UNDEFINED;
    }
  }
  if (Step(WriteAdfLocation(SerialAdfLocation(true, m_SendPort, m_Channel), m_AdfWritten),
           "Error writting test data to Dorazadov\r") ||
      Step(DorazadovRunMode(), "Error setting Dorazadov for run mode\r")) {
    return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

// When the sender is a CMIX block, its sender steps run first, so one receive call drives both
// ends. A separate receiving block is then configured and started; a shared block was mapped
// already by the sender steps.
ERRVAL cSerialAudioTool::CMixReceiverSteps() {
  const u16 block = m_ReceiveDevice;
  if (IsCMix(m_SendDevice) && CMixSenderSteps() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  if (m_ReceiveDevice != m_SendDevice) {
    if (Step(SetCMixConfigMode(block), "Error setting CMIX for config mode\r") ||
        Step(SetCMixPortModes(block), "Error setting CMIX input and output modes\r") ||
        Step(SetCMixMapNull(block), "Error pointing all CMIX ports to null PPRAM location\r") ||
        Step(SetCMixMapReceive(m_ReceivePort, block, m_Channel),
             "Error pointing target CMIX receive channel to RECEIVE location\r") ||
        // What an earlier check left there must not pass for this one's word.
        Step(ClearCMixReceive(block), "Error pointing target CMIX receive channel to RECEIVE location\r") ||
        Step(SetCMixRunMode(block), "Error setting CMix for run mode\r")) {
      return ERRVAL_UNDEFINED;
    }
  }
  m_Delay(kSettle);
  // Only the CMIX_PING_PONG half of the receive location is read, with the block in configuration
  // mode; the block goes back to run mode after a successful read.
  if (Step(SetCMixConfigMode(block), "Error setting CMIX for config mode\r")) return ERRVAL_UNDEFINED;
  const u32 address = CMixMemoryAddress(block, CMIX_PING_PONG + CMIX_RECEIVE_LOCATION);
  if (const ERRVAL error = Card().ReadCardMemory(m_CardIndex, 0, address, &m_AdfRead)) {
    m_QuietOutput(DiagFormat("Error peeking address 0x%08X on card %d\r", address, m_CardIndex));
    m_OutputErrval(error);
    m_QuietOutput("Error reading the CMIX data\r");
    return ERRVAL_UNDEFINED;
  }
  return Step(SetCMixRunMode(block), "Error setting CMix for run mode\r");
}

// The location is the receive-side ADF slot for this port and channel (false selects receive).
ERRVAL cSerialAudioTool::DorazadovReceiverSteps() {
  const u8 location = SerialAdfLocation(false, m_ReceivePort, m_Channel);
  if (Step(DorazadovSerialSetup(m_ReceiveDevice), "Error setting up Dorazadov for Serial Test\r") ||
      Step(FillWcsWithNops(), "Error filling WCS with NOPs\r") ||
      // Cleared while the chip cannot receive yet: an earlier word must not pass.
      Step(WriteAdfLocation(location, 0), "Error reading test data from Dorazadov\r") ||
      Step(DorazadovRunMode(), "Error setting Dorazadov for run mode\r")) {
    return ERRVAL_UNDEFINED;
  }
  m_Delay(kSettle);
  u32 value = 0;
  if (Step(ReadAdfLocation(location, &value), "Error reading test data from Dorazadov\r")) return ERRVAL_UNDEFINED;
  // The masked value is stored, so a word wider than FENN_MAX_ADDRESS reads back with its upper
  // bits gone.
  m_AdfRead = value & FENN_MAX_ADDRESS;
  return ERRVAL_OK;
}
