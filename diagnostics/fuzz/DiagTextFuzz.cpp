// Any text as a typed or script line and as a help page: a line gives 1 to 16 upper-case
// tokens of at most 31 characters; a page gives at most 2046 characters of help text and a
// short help of at most 255 characters without a line feed.
#include <cctype>
#include <cstring>
#include <string>

#include "diagnostics/engine/HelpText.h"
#include "diagnostics/engine/cCommandLine.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  cCommandLine line;
  line.Parse(text);
  FUZZ_CHECK(line.Count() >= 1 && line.Count() <= DIAG_MAX_TOKENS);
  for (s32 i = 0; i < line.Count(); ++i) {
    const char* token = line.GetToken(i);
    FUZZ_CHECK(token != nullptr && std::strlen(token) < DIAG_TOKEN_SIZE);
    for (const char* c = token; *c != '\0'; ++c) {
      FUZZ_CHECK(!std::islower(static_cast<unsigned char>(*c)) && *c != ' ' && *c != '\t' && *c != '\r' && *c != '\n');
    }
  }
  FUZZ_CHECK(line.GetToken(line.Count()) == nullptr);

  FUZZ_CHECK(ReduceHelpPage(text).size() <= DIAG_HELP_TEXT_LIMIT);
  const std::string help = ShortHelpFromPage(text);
  FUZZ_CHECK(help.size() <= DIAG_SHORT_HELP_LIMIT && help.find('\n') == std::string::npos);
  return 0;
}
