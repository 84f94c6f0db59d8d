// Z80 and chip operations for the partitions; every failure is also reported to the user
// interfaces as a DSP fault.
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"
#include "foundation/CorvathLog.h"

#include <cstdio>

namespace {
// Added to the chip number by SendExtensionCommand, so the extension traffic of chip 0 goes to
// card chip 2 and that of chip 1 to card chip 3, while the fault report still names chip 0 or 1.
constexpr u32 kExtensionChip = 2;  // chips 2 and 3 are the extension kernels of 0 and 1
}

void cDSPunit::mChipFault(u32 z80, u32 chip, ERRVAL code, const char* text) {
  mDRAV->BroadcastDSPfault(mIndex, z80, chip, code, text);
}

ERRVAL cDSPunit::SendDSPcommand(u32 z80, u32 chip, const u8* message, u32 length) {
  const ERRVAL result = mCard->SendZ80Command(mIndex, z80, chip, message, length);
  if (result != 0) {
    char text[64];
    // The first message byte is reported as the command number, and an empty message reports 0 so
    // that message[0] is not read; for example, the message {7, 1, 2} gives "Sending Z80 command
    // 7".
    std::snprintf(text, sizeof text, "Sending Z80 command %d", length != 0 ? message[0] : 0);
    mChipFault(z80, chip, result, text);
  }
  return result;
}

ERRVAL cDSPunit::SendExtensionCommand(u32 z80, u32 chip, const u8* message, u32 length) {
  const ERRVAL result = mCard->SendZ80Command(mIndex, z80, chip + kExtensionChip, message, length);
  if (result != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "Sending extension command %d", length != 0 ? message[0] : 0);
    mChipFault(z80, chip, result, text);
  }
  return result;
}

ERRVAL cDSPunit::BulkLoad(u32 z80, u32 bank, u32 address, u32 count, const u8* data) {
  const ERRVAL result = mCard->WriteZ80Memory(mIndex, z80, bank, address, count, data);
  if (result != 0) {
    char text[64];
    // Both values are printed in hex; for example, a count of 0x10 at address 0x200 reads "Bulk
    // load. 10 bytes to 0200".
    std::snprintf(text, sizeof text, "Bulk load. %02x bytes to %04x", count, address);
    mChipFault(z80, bank, result, text);  // a chip's image lies in the bank of the chip
  }
  return result;
}

ERRVAL cDSPunit::LoadProgram(u32 z80, u32 chip, const void* program, const void* kernel) {
  LogText("Loading Dorazadov:%d on card:%d Z80:%d\n", chip, mIndex, z80);
  ERRVAL result = mCard->LoadChipProgram(mIndex, z80, chip, program);
  // The kernel is loaded only after the program has loaded, and a null kernel skips it; either
  // failure then produces the same single "Loading program" fault.
  if (result == 0 && kernel != nullptr) {
    LogText("Loading extension kernel for Dorazadov:%d on card:%d Z80:%d\n", chip, mIndex, z80);
    result = mCard->LoadExtensionKernel(mIndex, z80, chip, kernel);
  }
  if (result != 0) mChipFault(z80, chip, result, "Loading program");
  return result;
}

ERRVAL cDSPunit::StopBackground(u32 z80, u32 chip) {
  const ERRVAL result = mCard->StopBackground(mIndex, z80, chip);
  if (result != 0) mChipFault(z80, chip, result, "Stopping background");
  return result;
}
