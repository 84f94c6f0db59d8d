#pragma once
// A table of commands (a group such as MIDI or SERIAL). The engine never runs a table's
// handler (the table becomes current instead); it only writes the table's own text.
#include "diagnostics/engine/cDiagCommand.h"

class cCommandTable : public cDiagCommand {
 public:
  cCommandTable(cDiagConsole& console, cCommandLine* commandLine, const char* keyword, const char* usage,
                const char* helpPath, const char* handlerText);
  s32 m_LocalCommandHandler() override;

 private:
  std::string mHandlerText;
};
