#pragma once
// Bases of the console's tests and tools. A test records its failure id on the failure
// stack for each pass; a tool adds the Z80 program machinery of the card tools.
#include "diagnostics/engine/cDiagCommand.h"

class cDiagTest : public cDiagCommand {
 public:
  using cDiagCommand::cDiagCommand;
  s32 m_LocalCommandHandler() override = 0;
};

class cDiagTool : public cDiagTest {
 public:
  using cDiagTest::cDiagTest;
  s32 m_LocalCommandHandler() override = 0;
};
