/*
 * Writes an input shell's gains with the channel as the mixer row and the bus as the column.
 */
#include "DRAV/IO/cInputShell.h"

#include "DRAV/IO/cShellMixer.h"

cInputShell::cInputShell(cShellMixer* mixer, const SHELL_TYPE_ROW* type,
                         const SHELL_BUS_LAYOUT* layout)
    : cIOShell(mixer, type, layout) {
  mOwnerClass = 4;
}

ERRVAL cInputShell::mWrite(u32 channel, u32 bus, double gain) {
  return mMixer->SetCoefficient(channel, bus, gain);
}
