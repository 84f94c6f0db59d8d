#include "diagnostics/card/cReverbCardCommands.h"

#include "diagnostics/card/CardMemoryTools.h"
#include "diagnostics/card/CommandExchangeTests.h"
#include "diagnostics/card/DpramTest.h"
#include "diagnostics/card/ResetTools.h"
#include "diagnostics/card/Z80BootTest.h"
#include "diagnostics/card/Z80DpramTest.h"
#include "diagnostics/card/Z80MemoryTools.h"
#include "diagnostics/card/Z80SramTest.h"


template <typename T, typename... Args>
T* cReverbCardCommands::Add(cCommandTable& table, Args&&... args) {
  auto command = std::make_unique<T>(std::forward<Args>(args)...);
  T* made = command.get();
  table.AddChild(made);
  mCommands.push_back(std::move(command));
  return made;
}

cReverbCardCommands::cReverbCardCommands(cDiagConsole& console, cCommandRoot& root, cReverbCard* card) {
  cCommandLine* line = root.CommandLine();
  cCommandTable& tests = root.ReverbCardTestsTable();
  Add<cDpramTest>(tests, console, line, card);
  Add<cZ80BootTest>(tests, console, line, card);
  Add<cZ80DpramTest>(tests, console, line, card);
  Add<c56kToZ80CmdTest>(tests, console, line, card);
  Add<cZ80To56kCmdTest>(tests, console, line, card);
  Add<cZ80SramTest>(tests, console, line, card);

  cCommandTable& tools = root.ReverbCardToolsTable();
  Add<cPeekZ80>(tools, console, line, card);
  Add<cPokeZ80>(tools, console, line, card);
  Add<cPeek56k>(tools, console, line, card);
  Add<cPoke56k>(tools, console, line, card);
  for (const RESET_TOOL_ROW& row : DIAG_RESET_TOOLS) Add<cResetTool>(tools, console, line, card, row);
}

cReverbCardCommands::~cReverbCardCommands() = default;

cDiagCommand* cReverbCardCommands::Find(const char* keyword) const {
  for (const auto& command : mCommands) {
    if (command->Keyword() == keyword) return command.get();
  }
  return nullptr;
}
