// Any bytes as simcard.conf, read by the simulated card's Init: the file is taken line by
// line (split at line feeds, a carriage return before one being blank space); each line the
// description refuses prints one message and makes Init give -1, and a file that was taken
// whole is not applied again by a second Init.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/fennapi/FennDescription.h"
#include "platform/fennapi/cFennAPI.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

int gPrints = 0;        // description messages printed
int gInitFailures = 0;  // Init calls that a planted fault failed

// Counts the description's messages apart from the report of a planted Init fault.
int CountPrint(const char* format, ...) {
  if (std::string(format).find("card initialisation failed") == std::string::npos)
    ++gPrints;
  else
    ++gInitFailures;
  return 0;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

// Takes every line and makes no call.
class cNoTarget : public iFennDescriptionTarget {
 public:
  void SetCardPresent(u32, bool) override {}
  void SetDpramBytes(u32) override {}
  void SetZ80Budget(u32) override {}
  void SetSlotId(u32, u8) override {}
  void SetJitterFree(bool) override {}
  void SetInitResult(ERRVAL) override {}
  u32 InjectFault(const FennFault&) override { return 1; }
  void StickBits(const FennPlace&, u32, u32, bool) override {}
  void AliasBit(const FennPlace&, u32) override {}
  void PlantZ80Fault(u32, u32, FennZ80Fault) override {}
  void StopClocks(u32) override {}
  void SetLinkFault(u32, u32, u32, const FennLinkFault&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = FuzzScratchFolder() + "/simcard.conf";
  WriteFile(path, text);

  int refused = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    cNoTarget target;
    std::string error;
    if (!ApplyFennDescriptionLine(target, std::string_view(text).substr(start, end - start), error)) ++refused;
    start = end + 1;
  }

  FennSetup setup;
  setup.descriptionFile = path;
  cFennAPI api(&CountPrint, setup);
  gPrints = 0;
  gInitFailures = 0;
  const ERRVAL first = api.Init();
  FUZZ_CHECK(gPrints == refused);
  FUZZ_CHECK(gInitFailures == 0);  // the file's faults are planted after the first call passed
  if (refused > 0) {
    FUZZ_CHECK(first == ERRVAL_UNDEFINED);
    return 0;
  }
  // The file was taken whole: a second Init must not read it again. Were it read, the line now
  // in it would be refused, printed and make Init give ERRVAL_UNDEFINED.
  WriteFile(path, "no such setting\n");
  gPrints = 0;
  const ERRVAL second = api.Init();
  FUZZ_CHECK(gPrints == 0);
  // A planted Init fault may fail the second call; otherwise it gives what the first gave.
  if (gInitFailures == 0) FUZZ_CHECK(second == first);
  return 0;
}
