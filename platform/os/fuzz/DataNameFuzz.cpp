// Any name from data joined to a folder, and any Windows path mapped to the host: each is
// refused, or resolves (existing folders followed, ".." collapsed by the file system)
// inside the folder it was joined to, and a mapped path inside its drive's folder. Only a
// path that starts with '/' is a host path and passes unchanged.
#include <filesystem>
#include <string>

#include "platform/os/DriveMap.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;

const char kFolder[] = "C:\\Orvex\\Data";

// A root with a few existing folders in other letter cases, so that look-ups that follow
// existing names are exercised.
const std::string& Root() {
  static const std::string root = [] {
    const std::string made = FuzzScratchFolder() + "/names";
    fs::create_directories(made + "/C/ORVEX/data/Sub");
    fs::create_directories(made + "/D/Orvex/App");
    OsSetPlatformRoot(made);
    return made;
  }();
  return root;
}

// The path with existing folders followed and "." and ".." collapsed; lexically when the
// file system cannot resolve it (a name longer than the system allows).
std::string Resolved(const std::string& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  return error ? fs::path(path).lexically_normal().string() : resolved.string();
}

bool Inside(const std::string& path, const std::string& folder) {
  const std::string resolved = Resolved(path);
  const std::string base = Resolved(folder);
  return resolved == base || resolved.compare(0, base.size() + 1, base + "/") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Root();
  FuzzInput input(data, size);
  const bool join = (input.Byte() & 1) != 0;
  const std::string text = input.Rest();

  if (join) {
    std::string joined;
    if (!OsJoinDataName(kFolder, text, &joined)) return 0;
    FUZZ_CHECK(joined.compare(0, sizeof kFolder, std::string(kFolder) + "\\") == 0);
    std::string host;
    std::string folderHost;
    FUZZ_CHECK(OsMapPath(kFolder, &folderHost));
    FUZZ_CHECK(OsMapPath(joined, &host));
    FUZZ_CHECK(Inside(host, folderHost));
    return 0;
  }

  std::string host;
  char drive = 0;
  if (!OsMapPath(text, &host, &drive)) return 0;
  if (!text.empty() && text[0] == '/') {
    FUZZ_CHECK(drive == 0 && host == text);
    return 0;
  }
  FUZZ_CHECK(drive >= 'A' && drive <= 'Z');
  FUZZ_CHECK(Inside(host, OsDriveFolder(drive)));
  return 0;
}
