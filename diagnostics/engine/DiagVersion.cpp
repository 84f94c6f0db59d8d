/*
 * Builds the version line from fixed numbers and a build stamp that tests can replace.
 */
#include "diagnostics/engine/DiagVersion.h"

#include "diagnostics/engine/DiagFormat.h"

namespace {

std::string gDate;
std::string gTime;

}  // namespace

std::string DiagVersionText() {
  // An empty stamp falls back to this file's compile date or time.
  const std::string date = gDate.empty() ? __DATE__ : gDate;
  const std::string time = gTime.empty() ? __TIME__ : gTime;
  return DiagFormat("Version %d.%d %s %s", DIAG_VERSION_MAJOR, DIAG_VERSION_MINOR, date.c_str(), time.c_str());
}

void SetDiagBuildStamp(const std::string& date, const std::string& time) {
  gDate = date;
  gTime = time;
}
