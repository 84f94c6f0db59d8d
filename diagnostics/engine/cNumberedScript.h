#pragma once
// The numbered commands of ROOT ("0" to "10"): each runs a script of the system drive's
// Orvex\Diags folder ("10" runs 18.txt).
#include "diagnostics/engine/cDiagTest.h"

class cCommandRoot;

class cNumberedScript : public cDiagTest {
 public:
  cNumberedScript(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root, u32 number);
  s32 m_LocalCommandHandler() override;

 private:
  cCommandRoot& mRoot;
  u32 mScriptNumber;
};
