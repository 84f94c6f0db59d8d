#pragma once
// Access to the Dorazadov chips through Z80 memory: a device (0 to 3) is a chip (0 or 1)
// of a Z80, seen in the Z80's bank 0 through a window of registers, ADF locations and the
// control store (WCS).
#include "diagnostics/card/cCMixTool.h"

constexpr u16 DORAZADOV_DEVICES = 4;
constexpr u32 DORAZADOV_ADF_LOCATIONS = 96;
constexpr u32 DORAZADOV_WINDOW_CHIP_0 = 0x3000;
constexpr u32 DORAZADOV_WINDOW_CHIP_1 = 0x8000;
constexpr u32 DORAZADOV_WCS = 0x600;         // the control store within the window
constexpr u32 DORAZADOV_WCS_BYTES = 1280;
constexpr u32 DORAZADOV_READ_LATCH = 0xB0A;  // number of the ADF location to read
constexpr u32 DORAZADOV_TRANSFER = 24;       // bytes per Z80 memory transfer

// The chip window of chip 0 or 1 in its Z80's memory.
u32 DorazadovWindow(u16 chip);

class cDorazadovTool : public cCMixTool {
 public:
  cDorazadovTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                 const char* keyword = "DORAZADOVADFTOOL", const char* usage = "DorazadovTool",
                 const char* helpPath = "ReverbCard\\DorazadovTool.htm", s32 count = 4);

  // Z80, chip, bank 0 and window of the device (a device above 3 leaves them).
  void SelectDevice();
  ERRVAL WriteTerviRegister(u32 offset, u8 value);
  ERRVAL SetAdfWork();
  ERRVAL WriteAdfLocation(u8 location, u32 value);
  ERRVAL ReadAdfLocation(u8 location, u32* value);
  ERRVAL FillWcsWithNops();

  u8 m_Device = 0;
  u8 m_Chip = 0;
  u32 m_ChipWindow = DORAZADOV_WINDOW_CHIP_0;

 protected:
  // One Z80 memory write in bank 0; a failure writes its message and gives the error.
  ERRVAL WriteChip(u32 address, const u8* bytes, u32 count);
};
