#pragma once
// The mixer-block operations the serial-audio, DRAM and wait tests and the tool dialogs
// stand on: configuration and run mode, the serial clocks of block 2, port directions, the
// channel map and the data a block sends. The card is the tool's card index.
#include "diagnostics/card/cDiagTool.h"

// Ping-pong locations of the serial checks.
constexpr u32 CMIX_SEND_LOCATION = 1;
constexpr u32 CMIX_RECEIVE_LOCATION = 2;
constexpr u32 CMIX_ZERO_LOCATION = 3;
constexpr u32 CMIX_NULL_LOCATION = 0x7F;
constexpr u32 CMIX_PING_PONG = 0x300;       // block-relative start of the ping-pong RAM
constexpr u32 CMIX_SECOND_HALF = 0x380;     // its second half
constexpr u16 CMIX_SERIAL_PORTS = 12;       // ports with a channel map
constexpr u16 CMIX_PORTS = 24;
constexpr u16 CMIX_CHANNELS = 8;

class cCMixTool : public cDiagTool {
 public:
  cCMixTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
            const char* keyword = "SERIALAUDIOTOOL", const char* usage = "CMixTool CardId DeviceID PortID ChanID Data",
            const char* helpPath = "ReverbCard\\CMixTool.htm", s32 count = 7);
  s32 m_LocalCommandHandler() override { return 0; }

  ERRVAL SetCMixConfigMode(u16 block);
  ERRVAL SetupCMixClocks();
  ERRVAL SetCMixRunMode(u16 block);
  ERRVAL SetCMixPortModes(u16 block);
  ERRVAL SetCMixPortOutput(u16 port, u16 block);
  ERRVAL SetCMixMapNull(u16 block);
  ERRVAL SetCMixMapZero(u16 port, u16 block);
  ERRVAL SetCMixMapSend(u16 port, u16 block, u16 channel);
  ERRVAL SetCMixMapReceive(u16 port, u16 block, u16 channel);
  ERRVAL SetCMixSendData(u16 block, u32 value);

 protected:
  struct REGISTER_WRITE {
    u16 reg;
    u32 value;
    const char* failure;
  };
  // Writes the registers in order; the first failure writes its message (quietly) and the
  // error's text and gives the error.
  ERRVAL WriteRegisters(u16 block, const REGISTER_WRITE* writes, u32 count);
  // Writes map entries one byte each; a failure writes the message and gives the error.
  ERRVAL WriteMap(u16 block, u32 mapAddress, u32 entries, u8 value, const char* failure);
};
