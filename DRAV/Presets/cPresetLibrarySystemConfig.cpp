// System.cfg: the saved power-up state behind an 8-byte header. Every write replaces the
// file whole (platform/os/StoredFile.h), so a power cut during a write leaves the previous
// state loadable. The stored-file write flushes the file and its folder; that is all of
// the drive this write changed, so the whole-drive flush is not repeated for every state
// change.
#include "DRAV/Presets/DamagedFile.h"
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/StoredFile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr u32 kFileBytes = SYSTEM_CONFIG_HEADER_BYTES + sizeof(SYSTEM_STATE);
}  // namespace

// 5 when the file cannot be opened, 2 when header or length are wrong.
ERRVAL cPresetLibrary::mReadSystemConfig(SYSTEM_STATE* state, const char* context) {
  void* file = nullptr;
  if (OpenExistingCorvathFileRead(mSystemConfigPath.c_str(), &file, false) != 0)
    return ERRVAL_NOT_FOUND;
  u32 header[2] = {};
  u32 size = 0;
  u32 done = 0;
  bool valid = OsGetFileSize(file, &size) && size == kFileBytes &&
               ReadCorvathFile(file, header, sizeof header, nullptr, &done) == 0 &&
               header[0] == SYSTEM_CONFIG_MAGIC && header[1] == SYSTEM_CONFIG_VERSION;
  if (valid) {
    // Read aside, so a short file leaves the caller's record as it was.
    auto read = std::make_unique<SYSTEM_STATE>();
    valid = ReadCorvathFile(file, read.get(), sizeof *read, nullptr, &done) == 0;
    if (valid) *state = *read;
  }
  OsCloseHandle(file);
  if (!valid) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "%s", context);
    return ERRVAL_FILE_TRUNCATED;
  }
  return 0;
}

ERRVAL cPresetLibrary::ReadSystemConfig(SYSTEM_STATE* state) {
  return mReadSystemConfig(state, "Reading system config file\n");
}

ERRVAL cPresetLibrary::WriteSystemConfig(const SYSTEM_STATE* state) {
  std::vector<u8> bytes(kFileBytes);
  const u32 header[2] = {SYSTEM_CONFIG_MAGIC, SYSTEM_CONFIG_VERSION};
  std::memcpy(bytes.data(), header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, state, sizeof *state);
  if (!OsWriteStoredFile(mSystemConfigPath, bytes.data(), kFileBytes))
    return LogFileFailure(ERRVAL_UNDEFINED, "Writing system config file");
  return 0;
}

ERRVAL cPresetLibrary::RestoreSystemConfig(SYSTEM_STATE* state) {
  const ERRVAL read = ReadSystemConfig(state);
  if (read == 0) return 0;
  if (read == ERRVAL_FILE_TRUNCATED) KeepDamagedFile(mSystemConfigPath, "the default state");
  mDeleteTemporaryPrograms();
  mOwner->DefaultSystemState(state);
  return mOwner->SaveSystemConfig(state);
}

ERRVAL cPresetLibrary::VerifySystemConfig() {
  if (!OsFileExists(mSystemConfigPath)) return ERRVAL_UNDEFINED;
  auto state = std::make_unique<SYSTEM_STATE>();
  ERRVAL result = mReadSystemConfig(state.get(), "Testing system config file");
  if (result == ERRVAL_FILE_TRUNCATED && !KeepDamagedFile(mSystemConfigPath, "the default state")) {
    OsSetFileAttributesNormal(mSystemConfigPath);
    OsDeleteFile(mSystemConfigPath);
  } else if (result == 0 && mOwner->CheckStoredCards(state.get())) {
    result = mOwner->SaveSystemConfig(state.get());
  }
  return result;
}
