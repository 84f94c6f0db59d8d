#pragma once
// The shell that feeds a machine's algorithm outputs onto the card's output buses: each
// channel is one algorithm output (a column of the block), panned across the buses, and
// with an Lt/Rt layout also encoded into the Lt and Rt buses.
#include "DRAV/IO/cIOShell.h"

class cOutputShell : public cIOShell {
public:
  cOutputShell(cShellMixer* mixer, const SHELL_TYPE_ROW* type, const SHELL_BUS_LAYOUT* layout);

protected:
  ERRVAL mWrite(u32 channel, u32 bus, double gain) override;
  ERRVAL mWriteExtra(u32 channel) override;
};
