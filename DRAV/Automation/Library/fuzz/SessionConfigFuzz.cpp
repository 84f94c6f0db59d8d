// Any file as a session's "Config.arx": the start-up test leaves the session either valid
// with a summary terminated within its fields and groups of its speed, or invalid with its
// marker (content it refused is kept aside, whole, in "000.sess.damaged").
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "DRAV/Automation/Library/cSession.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "platform/os/DriveMap.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    const std::string root = FuzzScratchFolder() + "/session";
    std::filesystem::create_directories(root + "/F/000.sess");
    OsSetPlatformRoot(root);
    return root + "/F/000.sess";
  }();
  std::filesystem::remove_all(folder);
  std::filesystem::remove_all(folder + ".damaged");
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder + "/Config.arx", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  cSession session;
  session.Init("F:\\000.sess");
  session.Test();
  if (session.IsValid()) {
    FUZZ_CHECK(size >= sizeof(CONFIG_ARCHIVE_HEADER) + sizeof(SESSION_CONFIG));
    const SessionSummary& summary = session.Summary();
    FUZZ_CHECK(strnlen(summary.name, sizeof summary.name) <= SESSION_NAME_LENGTH);
    FUZZ_CHECK(strnlen(summary.notes, sizeof summary.notes) <= SESSION_NOTES_LENGTH);
    SESSION_CONFIG config;
    std::memcpy(&config, data + sizeof(CONFIG_ARCHIVE_HEADER), sizeof config);
    for (const u32 group : config.groups)
      FUZZ_CHECK(group != PARTITION_GROUP_NONE && IsDoubleSpeedGroup(group) == (config.doubleSpeed != 0));
    FUZZ_CHECK(std::filesystem::exists(folder + "/Config.arx"));
  } else {
    FUZZ_CHECK(std::filesystem::exists(folder + "/InvalidSession.txt"));
    FUZZ_CHECK(!std::filesystem::exists(folder + "/Config.arx"));
    FUZZ_CHECK(std::filesystem::file_size(folder + ".damaged/Config.arx") == size);
  }
  return 0;
}
