#pragma once
// The viewer host's headless mode: one command a line in (the control actions of the sheet's
// pages), rows and control state out. For tests and scripts; the terminal front end drives
// the same pages.
//
//   reload | select ROW | hex 0|1 | changes 0|1 | coef TEXT | offset TEXT
//   store REG | operand REG | memadf REG | memwrite 0|1 | gate 0|1 | usedlmu 0|1 | add 0|1
//   timesone 0|1 | step 0|1 | rate 44|48|96 | time2 TEXT | card 0|1 | z80 0|1 | chip 0|1
//   pitch SLOT 0|1 | allpitch | allcoef | rows | dlmu | controls | quit
// A row prints as its parts "x:text", a red part marked "*", the selected row with "> " first.
// An unknown or malformed command prints "? " and the line, and the session goes on.
#include <iosfwd>

#include "microviewer/CTerviSheet.h"

void RunViewerHeadless(CTerviSheet& sheet, std::istream& in, std::ostream& out);
