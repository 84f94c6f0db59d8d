/*
 * Builds each card command once and hangs it in its table. Add makes the command, gives its raw
 * pointer to the table and keeps ownership in mCommands, so those pointers live as long as this
 * object. Commands are added table by table in the order listed. Find searches mCommands in that
 * same order.
 */
#include "diagnostics/card/cReverbCardCommands.h"

#include "diagnostics/card/BackplanePeekPoke.h"
#include "diagnostics/card/CMixHostPortTest.h"
#include "diagnostics/card/CMixRamTests.h"
#include "diagnostics/card/CardMemoryTools.h"
#include "diagnostics/card/CommandExchangeTests.h"
#include "diagnostics/card/DorazadovAdfTest.h"
#include "diagnostics/card/DorazadovDramTest.h"
#include "diagnostics/card/DorazadovWcsTest.h"
#include "diagnostics/card/DpramTest.h"
#include "diagnostics/card/IOBoardTest.h"
#include "diagnostics/card/IOBoardTools.h"
#include "diagnostics/card/ResetTools.h"
#include "diagnostics/card/Z80BootTest.h"
#include "diagnostics/card/Z80DpramTest.h"
#include "diagnostics/card/Z80MemoryTools.h"
#include "diagnostics/card/Z80SramTest.h"
#include "diagnostics/card/Z80WaitTest.h"
#include "diagnostics/card/cSerialAudioTest.h"


template <typename T, typename... Args>
T* cReverbCardCommands::Add(cCommandTable& table, Args&&... args) {
  // The command is made before the table sees it, and the pointer is taken before the move into
  // mCommands empties command.
  auto command = std::make_unique<T>(std::forward<Args>(args)...);
  T* made = command.get();
  table.AddChild(made);
  // The vector is the only owner, so the destructor frees every command, and this object must
  // outlive the tables' use of them.
  mCommands.push_back(std::move(command));
  return made;
}

cReverbCardCommands::cReverbCardCommands(cDiagConsole& console, cCommandRoot& root, cReverbCard* card) {
  cCommandLine* line = root.CommandLine();
  cCommandTable& tests = root.ReverbCardTestsTable();
  Add<cDpramTest>(tests, console, line, card);
  Add<cZ80BootTest>(tests, console, line, card);
  Add<cZ80DpramTest>(tests, console, line, card);
  Add<cZ80WaitTest>(tests, console, line, card);
  Add<c56kToZ80CmdTest>(tests, console, line, card);
  Add<cZ80To56kCmdTest>(tests, console, line, card);
  Add<cDorazadovWCSTest>(tests, console, line, card);
  Add<cZ80SramTest>(tests, console, line, card);
  Add<cCMixHostPortTest>(tests, console, line, card);
  // The same class is added twice, told apart only by the test selector passed to its constructor.
  Add<cCMixRamTest>(tests, console, line, card, DIAG_CMIX_DSP_RAM_TEST);
  Add<cCMixRamTest>(tests, console, line, card, DIAG_CMIX_PING_PONG_RAM_TEST);
  Add<cDorazadovAdfTest>(tests, console, line, card);
  Add<cSerialAudioTest>(tests, console, line, card);
  Add<cDorazadovDramTest>(tests, console, line, card);

  cCommandTable& tools = root.ReverbCardToolsTable();
  Add<cPeekZ80>(tools, console, line, card);
  Add<cPokeZ80>(tools, console, line, card);
  Add<cPeek56k>(tools, console, line, card);
  Add<cPoke56k>(tools, console, line, card);
  // One reset tool is added per row of DIAG_RESET_TOOLS, and the row goes to its constructor; the
  // IO board tests and tools below follow the same pattern.
  for (const RESET_TOOL_ROW& row : DIAG_RESET_TOOLS) Add<cResetTool>(tools, console, line, card, row);
  Add<cSerialAudioTool>(tools, console, line, card);
  Add<cDorazadovAdfTool>(tools, console, line, card);

  cCommandTable& io = root.IoToolsTable();
  for (const IO_BOARD_TEST_ROW& row : DIAG_IO_BOARD_TESTS) Add<cIOBoardTest>(io, console, line, card, row);
  Add<cPeekIO>(io, console, line, card);
  Add<cPokeIO>(io, console, line, card);
  for (const IO_BOARD_TOOL_ROW& row : DIAG_IO_BOARD_TOOLS) Add<cIOBoardTool>(io, console, line, card, row);
  Add<cIOAESBdTool>(io, console, line, card);
}

cReverbCardCommands::~cReverbCardCommands() = default;

cDiagCommand* cReverbCardCommands::Find(const char* keyword) const {
  for (const auto& command : mCommands) {
    // The first command in adding order whose Keyword() compares equal is returned; with no match
    // the result is null.
    if (command->Keyword() == keyword) return command.get();
  }
  return nullptr;
}
