#pragma once
// RESETZ80, UNRESETZ80, RESETDORAZADOV and UNRESETDORAZADOV: one card call each that holds
// or releases a Z80, or the DSP chips it serves, in reset.
#include "diagnostics/card/cReverbCard.h"
#include "diagnostics/engine/cDiagCommand.h"

enum class ResetCall { HoldZ80, ReleaseZ80, HoldChips, ReleaseChips };

struct RESET_TOOL_ROW {
  const char* keyword;
  const char* usage;
  const char* helpPath;
  ResetCall call;
  const char* failure;  // followed by the error's text
  const char* success;  // with Z80 and card; null: nothing
};

extern const RESET_TOOL_ROW DIAG_RESET_TOOLS[4];

class cResetTool : public cDiagCommand {
 public:
  cResetTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card, const RESET_TOOL_ROW& row);
  s32 m_LocalCommandHandler() override;
  void Run(u16 card, u16 z80, std::string* capture = nullptr);

 private:
  const RESET_TOOL_ROW& mRow;
};
