// Any file as a session's "Registers.arx": unpacking it writes only bank folders 000.bnk to
// 099.bnk holding "Bank.inf" and "000.pre" to "009.pre" in the register folder, and an
// archive that unpacks whole packs again into the same bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "DRAV/Automation/Library/RegistersArchive.h"
#include "platform/os/DriveMap.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    const std::string folder = FuzzScratchFolder() + "/registers";
    std::filesystem::create_directories(folder + "/F");
    OsSetPlatformRoot(folder);
    return folder + "/F";
  }();
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root + "/Regs");
  WriteAll(root + "/In.arx", data, size);
  const ERRVAL result = ReadRegistersArchive("F:\\In.arx", "F:\\Regs");

  static const std::regex allowed(R"(0[0-9][0-9]\.bnk/(Bank\.inf|00[0-9]\.pre))");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/Regs")) {
    const std::string relative = std::filesystem::relative(entry.path(), root + "/Regs").string();
    if (entry.is_directory()) {
      FUZZ_CHECK(std::regex_match(relative + "/Bank.inf", allowed));
    } else {
      FUZZ_CHECK(std::regex_match(relative, allowed));
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(root))
    FUZZ_CHECK(entry.path().filename() == "Regs" || entry.path().filename() == "In.arx");

  if (result == 0) {
    // Packed again, the archive lists the same files with the same content.
    FUZZ_CHECK(WriteRegistersArchive("F:\\Out.arx", "F:\\Regs") == 0);
    std::filesystem::remove_all(root + "/Regs");
    std::filesystem::create_directories(root + "/Regs");
    FUZZ_CHECK(ReadRegistersArchive("F:\\Out.arx", "F:\\Regs") == 0);
    FUZZ_CHECK(WriteRegistersArchive("F:\\Again.arx", "F:\\Regs") == 0);
    FUZZ_CHECK(ReadAll(root + "/Again.arx") == ReadAll(root + "/Out.arx"));
  }
  return 0;
}
