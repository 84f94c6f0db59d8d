/*
 * Programs a mixer block through the card's register, map and memory writes, always on the card in
 * m_CardIndex. Fixed register sequences go through WriteRegisters, which stops at the first
 * failing write. Map changes go through WriteMap, one byte per entry. Port-direction and send-data
 * writes each wait kWriteSettle after every write. The clock setup always targets block 2,
 * whatever block the other calls use.
 */
#include "diagnostics/card/cCMixTool.h"

#include "diagnostics/engine/DiagFormat.h"

namespace {

constexpr u16 kClockBlock = 2;
constexpr u32 kWriteSettle = 200;
constexpr u8 kPortIn = 0x00;
constexpr u8 kPortOut = 0x80;
constexpr u16 kPortModeRegister = 0x48;
constexpr u32 kMapPorts = 0xA0;  // map address of port 0, channel 0

// One byte per channel and eight channels per port: port 2, channel 3 gives 0xA0 + 16 + 3 = 0xB3.
u32 MapEntry(u16 port, u16 channel) { return kMapPorts + CMIX_CHANNELS * port + channel; }

}  // namespace

cCMixTool::cCMixTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card, const char* keyword,
                     const char* usage, const char* helpPath, s32 count)
    : cDiagTool(console, commandLine, keyword, usage, helpPath, DIAG_FUNCTION, count) {
  m_CardObject = card;
}

ERRVAL cCMixTool::WriteRegisters(u16 block, const REGISTER_WRITE* writes, u32 count) {
  for (u32 i = 0; i < count; ++i) {
    if (const ERRVAL error = Card().WriteCMIXRegister(m_CardIndex, block, writes[i].reg, writes[i].value)) {
      m_QuietOutput(writes[i].failure);
      m_OutputErrval(error);
      return error;
    }
  }
  return ERRVAL_OK;
}

ERRVAL cCMixTool::SetCMixConfigMode(u16 block) {
  static constexpr REGISTER_WRITE kWrites[] = {
      {0x7F, 0x00, "Error setting the Control Register\r"},
      {0x7D, 0x00, "Error disabling the CMIX DSP engine\r"},
      {0x7B, 0x18, "Error setting the CMIX Test Control Register\r"},
      {0x7E, 0xC0, "Error setting the CMIX Clock Control Register\r"},
  };
  // Clears the control register and disables the DSP engine, then sets test control to 0x18 and
  // clock control to 0xC0.
  return WriteRegisters(block, kWrites, 4);
}

ERRVAL cCMixTool::SetupCMixClocks() {
  static constexpr REGISTER_WRITE kWrites[] = {
      {0x7E, 0x00, "Error setting the CMIX Clock Control Register\r"},
      {0x75, 0xFF, "Error setting the CMIX AWCK0 Rising Edge Register\r"},
      {0x74, 0x00, "Error setting the CMIX AWCK0 Falling Edge Register\r"},
      {0x77, 0xFF, "Error setting the CMIX AWCK1 Rising Edge Register\r"},
      {0x76, 0x00, "Error setting the CMIX AWCK1 Falling Edge Register\r"},
      {0x7D, 0xCD, "Error enabling the CMIX DSP engine\r"},
  };
  // Clears clock control and sets both AWCK rising-edge registers to 0xFF and both falling-edge
  // registers to 0x00. It then enables the DSP engine with 0xCD.
  return WriteRegisters(kClockBlock, kWrites, 6);
}

ERRVAL cCMixTool::SetCMixRunMode(u16 block) {
  static constexpr REGISTER_WRITE kWrites[] = {
      {0x7B, 0x00, "Error setting the CMIX Test Control Register\r"},
      {0x7D, 0xCD, "Error enabling the CMIX DSP engine\r"},
  };
  return WriteRegisters(block, kWrites, 2);
}

ERRVAL cCMixTool::SetCMixPortModes(u16 block) {
  for (u16 port = 0; port < CMIX_PORTS; ++port) {
    // Ports 0-11 are set to input (0x00) and ports 12-23 to output (0x80); port 12's mode register
    // is 0x48 + 12 = 0x54.
    const u8 mode = port < CMIX_SERIAL_PORTS ? kPortIn : kPortOut;
    if (const ERRVAL error = Card().WriteCMIXRegister(m_CardIndex, block, kPortModeRegister + port, mode)) {
      m_Output("Error setting CMix Host Register setting ports for input\r");
      m_OutputErrval(error);
      return ERRVAL_UNDEFINED;
    }
    m_Delay(kWriteSettle);
  }
  return ERRVAL_OK;
}

ERRVAL cCMixTool::SetCMixPortOutput(u16 port, u16 block) {
  if (const ERRVAL error = Card().WriteCMIXRegister(m_CardIndex, block, kPortModeRegister + port, kPortOut)) {
    m_Output("Error setting CMix Host Register setting test port as an output\r");
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  m_Delay(kWriteSettle);
  return ERRVAL_OK;
}

ERRVAL cCMixTool::WriteMap(u16 block, u32 mapAddress, u32 entries, u8 value, const char* failure) {
  // A count of zero writes nothing and gives 0. A failure stops at that entry and leaves the
  // earlier entries written.
  for (u32 i = 0; i < entries; ++i) {
    if (const ERRVAL error = Card().WriteCMIXMap(m_CardIndex, block, &value, 1, mapAddress + i)) {
      m_Output(failure);
      m_OutputErrval(error);
      return error;
    }
  }
  return ERRVAL_OK;
}

ERRVAL cCMixTool::SetCMixMapNull(u16 block) {
  // Fills every byte of the map with the null location 0x7F.
  return WriteMap(block, FENN_CMIX_MAP_ADDRESS, FENN_CMIX_MAP_BYTES, CMIX_NULL_LOCATION,
                  "Error setting CMix Map for unused ports to default values\r");
}

ERRVAL cCMixTool::SetCMixMapZero(u16 port, u16 block) {
  // Points all eight channels of the port at the zero location.
  return WriteMap(block, MapEntry(port, 0), CMIX_CHANNELS, CMIX_ZERO_LOCATION, "Error setting CMix Map to default values\r");
}

ERRVAL cCMixTool::SetCMixMapSend(u16 port, u16 block, u16 channel) {
  return WriteMap(block, MapEntry(port, channel), 1, CMIX_SEND_LOCATION, "Error setting CMix Map to target SEND value\r");
}

ERRVAL cCMixTool::SetCMixMapReceive(u16 port, u16 block, u16 channel) {
  return WriteMap(block, MapEntry(port, channel), 1, CMIX_RECEIVE_LOCATION,
                  "Error setting CMix Map to target RECEIVE value\r");
}

ERRVAL cCMixTool::SetCMixSendData(u16 block, u32 value) {
  // The send value and a zero go into both halves of the ping-pong RAM: 0x301 and 0x381 get the
  // value, and 0x303 and 0x383 get 0.
  const u32 writes[][2] = {{CMIX_PING_PONG + CMIX_SEND_LOCATION, value},
                           {CMIX_PING_PONG + CMIX_ZERO_LOCATION, 0},
                           {CMIX_SECOND_HALF + CMIX_SEND_LOCATION, value},
                           {CMIX_SECOND_HALF + CMIX_ZERO_LOCATION, 0}};
  for (const auto& [address, data] : writes) {
    if (const ERRVAL error = Card().WriteCMIXMemory(m_CardIndex, block, address, data)) {
      m_QuietOutput(DiagFormat("Error poking address 0x%08X on card %d\r", address, m_CardIndex));
      m_OutputErrval(error);
      return error;
    }
    m_Delay(kWriteSettle);
  }
  return ERRVAL_OK;
}
