#include "microviewer/MicroListerStartup.h"

#include <algorithm>
#include <mutex>

namespace {
std::mutex gSheetsLock;
std::vector<std::unique_ptr<CTerviSheet>>& Sheets() {
  static std::vector<std::unique_ptr<CTerviSheet>> sheets;
  return sheets;
}
}  // namespace

extern "C" int MICROLISTER_Startup(iFennocStandard* card) {
  auto sheet = std::make_unique<CTerviSheet>(TheMicroListerApp());
  TheMicroListerApp().Register(card);
  std::lock_guard guard(gSheetsLock);
  Sheets().push_back(std::move(sheet));
  return 0;
}

std::vector<CTerviSheet*> OpenMicroListerSheets() {
  std::lock_guard guard(gSheetsLock);
  std::vector<CTerviSheet*> open;
  for (const auto& sheet : Sheets()) open.push_back(sheet.get());
  return open;
}

void CloseMicroListerSheet(CTerviSheet* sheet) {
  std::lock_guard guard(gSheetsLock);
  auto& sheets = Sheets();
  sheets.erase(std::remove_if(sheets.begin(), sheets.end(), [&](const auto& open) { return open.get() == sheet; }), sheets.end());
}
