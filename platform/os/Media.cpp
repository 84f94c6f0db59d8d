#include "platform/os/Files.h"
#include "platform/os/MediaCheck.h"

#include <cctype>
#include <cerrno>
#include <map>
#include <mutex>

namespace {

struct MediaTable {
  std::mutex lock;
  std::map<char, OsMediaState> states;
  std::map<char, u32> capacities;
};

MediaTable& Media() {
  static MediaTable* table = new MediaTable;
  return *table;
}

char Upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

}  // namespace

void OsSetMediaState(char drive, OsMediaState state) {
  std::lock_guard<std::mutex> guard(Media().lock);
  Media().states[Upper(drive)] = state;
}

OsMediaState OsGetMediaState(char drive) {
  std::lock_guard<std::mutex> guard(Media().lock);
  auto found = Media().states.find(Upper(drive));
  return found == Media().states.end() ? OsMediaState::Ready : found->second;
}

void OsSetMediaCapacity(char drive, u32 bytes) {
  std::lock_guard<std::mutex> guard(Media().lock);
  Media().capacities[Upper(drive)] = bytes;
}

u32 OsGetMediaCapacity(char drive) {
  std::lock_guard<std::mutex> guard(Media().lock);
  auto found = Media().capacities.find(Upper(drive));
  return found == Media().capacities.end() ? 0 : found->second;
}

bool OsCheckMedia(char drive, bool forChange) {
  if (drive == 0) return true;
  switch (OsGetMediaState(drive)) {
    case OsMediaState::Ready:
      return true;
    case OsMediaState::Absent:
      OsSetLastError(ENODEV);
      return false;
    case OsMediaState::Empty:
      OsSetLastError(ENOMEDIUM);
      return false;
    case OsMediaState::WriteProtected:
      if (!forChange) return true;
      OsSetLastError(EROFS);
      return false;
  }
  return true;
}
