#pragma once
// The base of the console's tests: a test records its failure id on the failure stack for
// each pass. The card tools' base with its Z80 program machinery is cDiagTool
// (diagnostics/card).
#include "diagnostics/engine/cDiagCommand.h"

class cDiagTest : public cDiagCommand {
 public:
  using cDiagCommand::cDiagCommand;
  s32 m_LocalCommandHandler() override = 0;
};
