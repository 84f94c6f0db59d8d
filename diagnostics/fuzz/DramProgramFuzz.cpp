// Any bytes as DramTest.pci, loaded and started by the DRAM tool on a simulated card: an
// image that fits the bank window from 4000h and reaches its start address 4020h is written
// there byte for byte, in order, before the parameter block is set and the program
// started; any other image is refused with "Error loading Z80 test code", writes nothing
// into the window and starts nothing.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/card/cDorazadovDramTool.h"
#include "diagnostics/card/cReverbCard.h"
#include "diagnostics/engine/cDiagEngine.h"
#include "diagnostics/tests/DiagFakes.h"
#include "platform/fennapi/FennAPIFactory.h"
#include "tests/fuzz/FuzzRoot.h"

namespace {

int NoPrint(const char*, ...) { return 0; }

// The console, one simulated card (its Z80s execute nothing) and the tool, made once.
struct DramRig {
  DramRig() {
    SetFennAPIFactory([](FENN_PRINTF print, u32) {
      FennSetup setup;
      setup.cardCount = 1;
      setup.callLogCapacity = FENN_TEST_CALL_LOG_CAPACITY;  // the check reads the Z80 writes
      return std::make_unique<cFennAPI>(print, setup);
    });
    FUZZ_CHECK(card.Open() == ERRVAL_OK);
    console.SetSink(DiagSink::View, &view);
  }
  cUiLoop loop;
  cNoSettingsStore store;
  cDiagConsole console{loop, DefaultDiagSettings("F:", "D:"), &store};
  cDiagEngine engine{console};
  cTextSink view;
  cReverbCard card{&NoPrint, 1};
  cDorazadovDramTool tool{console, engine.Root().CommandLine(), &card};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = MakeFuzzPlatformRoot("dram", {"D/Orvex/Fenn", "F"});
  static DramRig* rig = [] {
    OsSetSystemDrive('D');
    return new DramRig;
  }();
  std::ofstream(root + "/D/Orvex/Fenn/DramTest.pci", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  cFennAPI& api = *rig->card.Api();
  api.ClearCalls();
  rig->view.written.clear();
  const ERRVAL result = rig->tool.SetupDram(0, 0, 0);

  const bool fits = size <= DRAM_PROGRAM_MAX_BYTES && size > DRAM_PROGRAM_START - DRAM_PROGRAM_LOAD;
  std::vector<u8> loaded;
  bool started = false;
  bool blockAfterImage = true;
  for (const FennCall& call : api.Calls()) {
    if (call.op == FennOp::StartZ80Program) started = true;
    if (call.op != FennOp::WriteZ80Memory || call.args[2] < DRAM_PROGRAM_LOAD || call.args[2] >= 0x8000) continue;
    const bool parameterBlock = call.args[2] == DRAM_BASE_ADDRESS || call.args[2] == DRAM_STATE;
    // The parameter block lies inside the image's window: it is set only after a whole image.
    if (parameterBlock && fits && loaded.size() == size) continue;
    blockAfterImage = blockAfterImage && !started;
    FUZZ_CHECK(call.args[2] == static_cast<s64>(DRAM_PROGRAM_LOAD + loaded.size()));
    loaded.insert(loaded.end(), call.data.begin(), call.data.end());
  }
  if (fits) {
    FUZZ_CHECK(result == ERRVAL_OK);
    FUZZ_CHECK(started && blockAfterImage);
    FUZZ_CHECK(loaded == std::vector<u8>(data, data + size));
  } else {
    FUZZ_CHECK(result != ERRVAL_OK);
    FUZZ_CHECK(!started && loaded.empty());
    FUZZ_CHECK(rig->view.written.find("Error loading Z80 test code") != std::string::npos);
  }
  return 0;
}
