/*
 * Runs the DRAM dialog's Read and Write as pokes and peeks of named parameter-block fields, with
 * the target always set before any field is touched.
 */
#include "diagnostics/dialogs/DramDialogSteps.h"

namespace {

// Busy wait passed to Delay between the write states, giving each state time to act before the
// next poke.
constexpr u32 kStateDelay = 20000;

}  // namespace

u32 DramDialogRead(iDiagDialogTools& tools, s32 card, s32 chip, u32 address) {
  tools.SetDramTarget(card, chip, 0);  // before any Write: Z80 0, bank 0
  tools.PokeDramField("cpc_value", address);
  tools.PokeDramField("state", 5);
  tools.PokeDramField("state", 6);
  return tools.PeekDramField("read_data");
}

bool DramDialogWrite(iDiagDialogTools& tools, s32 card, s32 chip, u32 address, u32 data) {
  tools.SetDramTarget(card, chip, 0);
  if (!tools.RunDramPass()) return false;
  tools.PokeDramField("state", 1);
  tools.Delay(kStateDelay);
  tools.PokeDramField("write_data", data);
  tools.PokeDramField("cpc_value", address);
  tools.PokeDramField("state", 5);
  tools.Delay(kStateDelay);
  tools.PokeDramField("state", 7);
  tools.Delay(kStateDelay);
  tools.PokeDramField("state", 6);
  return true;
}
