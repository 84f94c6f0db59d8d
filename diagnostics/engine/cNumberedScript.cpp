/*
 * Makes a numbered command that runs a script from the system drive's Orvex\Diags folder by
 * handing a SCRIPT line to the root.
 */
#include "diagnostics/engine/cNumberedScript.h"

#include "diagnostics/engine/DiagFormat.h"
#include "diagnostics/engine/cCommandRoot.h"

namespace {

std::string Text(u32 number) { return std::to_string(number); }

}  // namespace

cNumberedScript::cNumberedScript(cDiagConsole& console, cCommandLine* commandLine, cCommandRoot& root, u32 number)
    : cDiagTest(console, commandLine, Text(number).c_str(), Text(number).c_str(),
                ("Tests\\Test" + Text(number) + ".txt").c_str(), DIAG_FUNCTION, 0),
      mRoot(root),
      mScriptNumber(number == 10 ? 18 : number) {}

s32 cNumberedScript::m_LocalCommandHandler() {
  // An empty systemDrive falls back to C, and only its first character counts. For example, "D:"
  // and number 3 give "script D:\Orvex\Diags\3.txt".
  const char drive = m_Console.Settings().systemDrive.empty() ? 'C' : m_Console.Settings().systemDrive[0];
  mRoot.RunLine(DiagFormat("script %c:\\Orvex\\Diags\\%u.txt", drive, mScriptNumber));
  return 0;
}
