/*
 * A group table whose handler only writes the text it was given, and writes nothing when that text
 * is empty.
 */
#include "diagnostics/engine/cCommandTable.h"

cCommandTable::cCommandTable(cDiagConsole& console, cCommandLine* commandLine, const char* keyword,
                             const char* usage, const char* helpPath, const char* handlerText)
    : cDiagCommand(console, commandLine, keyword, usage, helpPath, DIAG_TABLE, 0), mHandlerText(handlerText) {}

s32 cCommandTable::m_LocalCommandHandler() {
  if (!mHandlerText.empty()) m_Output(mHandlerText);
  return 0;
}
