// Any bytes as a script file that the console runs (numbered script 1, D:\Orvex\Diags\1.txt,
// with the global commands, scripts 2 to 9 that run each other and a test that passes or
// fails): the script ends, the console is back at its prompt outside every script, its
// final report is there, and the failure stack holds no more than it can.
#include <fstream>
#include <string>

#include "diagnostics/engine/cDiagEngine.h"
#include "diagnostics/tests/DiagFakes.h"
#include "platform/ui/cUiHeadlessDriver.h"
#include "tests/fuzz/FuzzRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string scripts = [] {
    const std::string folder = MakeFuzzPlatformRoot("script", {"D/Orvex/Diags", "F/Orvex/Diags"}) + "/D/Orvex/Diags/";
    OsSetSystemDrive('D');
    // Scripts 2 to 9: script n runs the next one; 9 runs script 1 again.
    for (int n = 2; n <= 9; ++n) {
      std::ofstream(folder + std::to_string(n) + ".txt", std::ios::binary)
          << "FAKE " << n << " FAIL\r\n" << (n == 9 ? 1 : n + 1) << "\r\n";
    }
    return folder;
  }();
  {
    std::ofstream script(scripts + "1.txt", std::ios::binary | std::ios::trunc);
    script.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  cUiLoop loop;
  cNoSettingsStore store;
  cUiHeadlessDriver driver{loop, DIAG_VIEW_TARGET, DIAG_VIEW_CHAR};
  cViewToDriver view{driver};
  cDiagConsole console(loop, DefaultDiagSettings("F:", "D:"), &store);
  cDiagEngine engine(console);
  console.SetSink(DiagSink::View, &view);
  driver.AnswerWaitsWith(' ');
  cFakeTest fake(console, engine.Root().CommandLine());
  engine.Root().ReverbCardTestsTable().AddChild(&fake);

  driver.TypeAndSettle("1\r");
  const std::string text = driver.TakeText();
  FUZZ_CHECK(console.scriptDepth == 0);
  FUZZ_CHECK(text.find("\r\nFinal report:\r\n") != std::string::npos);
  FUZZ_CHECK(!text.empty() && text.back() == '>');
  FUZZ_CHECK(console.Failures().Count() <= 100);
  return 0;
}
