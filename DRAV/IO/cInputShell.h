#pragma once
// The shell that feeds the card's input buses into a machine's algorithm inputs: each
// channel is one bus (a row of the block), panned across the algorithm's inputs.
#include "DRAV/IO/cIOShell.h"

class cInputShell : public cIOShell {
public:
  cInputShell(cShellMixer* mixer, const SHELL_TYPE_ROW* type, const SHELL_BUS_LAYOUT* layout);

protected:
  ERRVAL mWrite(u32 channel, u32 bus, double gain) override;
};
