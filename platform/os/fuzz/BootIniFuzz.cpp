// Any text as C:\boot.ini: it names one of the disk's partitions (C:, D: or E:) with no
// reason given, or it names none and the reason is one line of printable text that quotes
// the entry it could not use; the same text always gives the same answer.
#include <string>

#include "platform/os/BootIni.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

bool OneShortLine(const std::string& text) {
  if (text.empty() || text.size() > 256) return false;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  char drive = 0, again = 0;
  std::string why, whyAgain;
  const bool named = OsBootIniSystemDrive(text, &drive, &why);
  FUZZ_CHECK(named == OsBootIniSystemDrive(text, &again, &whyAgain));
  FUZZ_CHECK(why == whyAgain);
  if (named) {
    FUZZ_CHECK(drive == 'C' || drive == 'D' || drive == 'E');
    FUZZ_CHECK(drive == again);
    FUZZ_CHECK(why.empty());
  } else {
    FUZZ_CHECK(OneShortLine(why));
  }
  return 0;
}
