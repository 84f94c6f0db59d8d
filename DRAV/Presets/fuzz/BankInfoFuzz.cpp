// Any file as a bank's Bank.inf: the bank loads with its name and comment terminated within
// their fields; a whole file it takes is left as it was, any other is kept aside and
// rewritten as a whole 124-byte Bank.inf (a cut one keeps its name, a foreign one gets the
// bank's default name).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DRAV/Presets/cPresetBank.h"
#include "platform/os/DriveMap.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
std::vector<u8> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const std::string root = FuzzScratchFolder() + "/banks";
    std::filesystem::create_directories(root + "/F/006.bnk");
    OsSetPlatformRoot(root);
    return root + "/F/006.bnk";
  }();
  const std::vector<u8> input(data, data + size);
  // The copy an earlier input left aside; each input's own copy is checked below.
  std::filesystem::remove(folder + "/Bank.inf.damaged");
  {
    std::ofstream out(folder + "/Bank.inf", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  cPresetBank bank;
  bank.Init(nullptr, 6, "F:\\006.bnk", "User Bank");
  FUZZ_CHECK(bank.Load() == 0);
  BankDataStructure bankData;
  bank.GetBankData(&bankData);
  FUZZ_CHECK(strnlen(bankData.name, sizeof bankData.name) <= BANK_NAME_LENGTH);
  FUZZ_CHECK(strnlen(bankData.comment, sizeof bankData.comment) <= BANK_COMMENT_LENGTH);
  const std::vector<u8> after = ReadAll(folder + "/Bank.inf");
  const bool magic = size >= 4 && data[0] == 0x54 && data[1] == 0xAC && data[2] == 0x0F && data[3] == 0;
  if (magic && size >= sizeof(BANK_INFO_FILE)) {
    FUZZ_CHECK(after == input);
    return 0;
  }
  // Anything else is kept aside as it was and written whole; a cut file keeps what it held
  // of its name (the default name when nothing) and loses its comment.
  FUZZ_CHECK(after.size() == sizeof(BANK_INFO_FILE));
  FUZZ_CHECK(ReadAll(folder + "/Bank.inf.damaged") == input);
  FUZZ_CHECK(bankData.comment[0] == '\0');
  if (magic) {
    FUZZ_CHECK(bankData.name[0] != '\0');
  } else {
    FUZZ_CHECK(std::string(bankData.name) == "User Bank 7");
  }
  return 0;
}
