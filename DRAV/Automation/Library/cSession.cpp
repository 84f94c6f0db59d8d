/*
 * Keeps one session slot's folder and its valid and loadable flags, and reads, writes and clears
 * the slot's files. Test runs the recovery steps, then checks for the marker, then checks
 * "Config.arx" through TestConfigIn, and sets the flags only from a passing check. Clear writes
 * the marker before deleting anything, and the marker is what Test reads as an empty slot. The
 * config and register methods hand the slot's archive paths to the archive readers and writers.
 */
#include "DRAV/Automation/Library/cSession.h"

#include "DRAV/Automation/Library/ConfigArchive.h"
#include "DRAV/Automation/Library/RegistersArchive.h"
#include "DRAV/Files/cOpenFile.h"
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

void cSession::Init(const std::string& folder) {
  mFolder = folder;
  // Both flags start cleared; in this file only a passing mTestConfig sets them again.
  mSetFlags(false, false);
  mSummary = SessionSummary{};
}

void cSession::mSetFlags(bool valid, bool loadable) {
  mValid = valid ? 1 : 0;
  mLoadable = loadable ? 1 : 0;
}

std::vector<std::string> cSession::mAllFiles() const {
  std::vector<std::string> names;
  OsListFolder(mFolder, "*", false, &names);
  return names;
}

std::vector<std::string> cSession::Files() const {
  std::vector<std::string> names = mAllFiles();
  // Temporaries are dropped so a backup lists only whole files, while mAllFiles keeps them so
  // Clear deletes them too.
  std::erase_if(names, [](const std::string& name) { return OsIsStoredFileTemporary(name); });
  return names;
}

ERRVAL cSession::FileSizes(std::vector<u32>* sizes) const {
  sizes->clear();
  for (const std::string& name : Files()) {
    u32 size = 0;
    // The first file that cannot be sized ends the loop, and sizes keeps the sizes gathered before
    // it.
    if (!OsGetFileSizeByPath(FilePath(name.c_str()), &size)) return ERRVAL_FILESYSTEM;
    sizes->push_back(size);
  }
  return 0;
}

ERRVAL cSession::FilesSize(u32* bytes) const {
  *bytes = 0;
  std::vector<u32> sizes;
  const ERRVAL result = FileSizes(&sizes);
  // The sum runs even after a failure: sizes 100 and 200 and then a failing third file give 300
  // together with ERRVAL_FILESYSTEM.
  for (const u32 size : sizes) *bytes += size;
  return result;
}

ERRVAL cSession::Test() {
  // Recovery runs first, so the marker and config checks see the slot as those steps leave it.
  mRecoverCutRestore();
  mRecoverCutSave();
  // With the marker present, the slot is invalid and the test still returns 0 without reading
  // "Config.arx".
  if (OsFileExists(FilePath(kMarkerName))) {
    mSetFlags(false, false);
    return 0;
  }
  const ERRVAL result = mTestConfig();
  if (result == 0) return 0;
  const std::string path = FilePath(kConfigName);
  ErrorMessage(result, "TestSession forced invalidation of %s\n", path.c_str());
  // A drive that fails to open or read an existing file says nothing about the session:
  // it stays on disk for the next start.
  const bool platformFault =
      result == ERRVAL_FILE_READ || (result == ERRVAL_FILE_OPEN && OsFileExists(path));
  if (platformFault) {
    mSetFlags(false, false);
    return result;
  }
  // Everything else lands here, including a missing "Config.arx": TestConfigIn returns
  // ERRVAL_FILE_OPEN, the file does not exist, so platformFault is false.
  mKeepDamaged();
  return result;
}

ERRVAL cSession::mTestConfig() {
  bool loadable = false;
  const ERRVAL result = TestConfigIn(mFolder, &mSummary, &loadable);
  // Flags change only on success; on failure Test decides them.
  if (result == 0) mSetFlags(true, loadable);
  return result;
}

ERRVAL cSession::TestConfigIn(const std::string& folder, SessionSummary* summary, bool* loadable) {
  const std::string path = folder + "\\" + kConfigName;
  // An empty slot (a new folder) has nothing to open; the failure is logged once above.
  if (!OsFileExists(path)) return ERRVAL_FILE_OPEN;
  SESSION_CONFIG config;
  InitSessionConfig(&config);
  const ERRVAL result = ReadConfigArchive(path, "TestSession", &config);
  // A magic or version mismatch comes back as ERRVAL_FILE_TRUNCATED, so Test handles it as damaged
  // content rather than a platform fault.
  if (result == ERRVAL_VERSION) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "Session version or magic value incorrect");
    return ERRVAL_FILE_TRUNCATED;
  }
  if (result != 0) return result;
  const bool doubleSpeed = config.doubleSpeed != 0;
  *loadable = true;
  for (const PARTITION_GROUP group : config.groups) {
    // Every group must match the file's speed: with doubleSpeed set, any group that is not a
    // double-speed group rejects the whole file.
    if (group == PARTITION_GROUP_NONE || IsDoubleSpeedGroup(group) != doubleSpeed) {
      ErrorMessage(ERRVAL_FILE_TRUNCATED, "Invalid partition group in file");
      return ERRVAL_FILE_TRUNCATED;
    }
    // An unknown but well-formed group only clears loadable, and the loop goes on checking the
    // remaining groups.
    if (FindPartitionGroup(group, doubleSpeed) == nullptr) *loadable = false;
  }
  *summary = config.summary;
  return 0;
}

ERRVAL cSession::mWriteMarker() {
  // An empty file: created in one step, there is nothing to write half.
  cOpenFile marker;
  const std::string path = FilePath(kMarkerName);
  if (OpenNewCorvathFileReadWrite(path.c_str(), marker.Out(), false) == 0) return 0;
  return LogFileFailure(ERRVAL_FILE_OPEN, "Creating %s", path.c_str());
}

ERRVAL cSession::Clear() {
  // The flags are cleared before the marker write, so the slot reads invalid even when that write
  // fails.
  mSetFlags(false, false);
  // The marker comes first, so that a clear cut short still lists the slot as empty.
  const ERRVAL marked = mWriteMarker();
  if (marked != 0) return marked;
  return mRemoveFiles();
}

ERRVAL cSession::mRemoveFiles() {
  for (const std::string& name : mAllFiles()) {
    // The marker is skipped, so it is still there after the clear.
    if (name == kMarkerName) continue;
    const std::string path = FilePath(name.c_str());
    OsSetFileAttributesNormal(path);
    // The first file that cannot be deleted stops the loop; later files stay, but the marker
    // already marks the slot empty.
    if (!OsDeleteFile(path)) return LogFileFailure(ERRVAL_FILESYSTEM, "Clearing session file %s", path.c_str());
  }
  return 0;
}

ERRVAL cSession::SaveRegisters(const std::string& registerFolder) {
  return WriteRegistersArchive(FilePath(kRegistersName), registerFolder);
}

ERRVAL cSession::RestoreRegisters(const std::string& registerFolder) {
  return ReadRegistersArchive(FilePath(kRegistersName), registerFolder);
}

ERRVAL cSession::SaveConfig(SESSION_CONFIG* working, const char* name, const char* notes) {
  if (name != nullptr) SetFixedText(working->summary.name, sizeof working->summary.name, name);
  if (notes != nullptr)
    SetFixedText(working->summary.notes, sizeof working->summary.notes, notes);
  const ERRVAL result = WriteConfigArchive(FilePath(kConfigName), *working);
  // Only the summary follows a written file; the flags are left as they were.
  if (result == 0) mSummary = working->summary;
  return result;
}

ERRVAL cSession::RestoreConfig(SESSION_CONFIG* working) {
  if (!IsValid()) return ERRVAL_NOT_FOUND;
  // The read goes into a copy that starts from working, so a failed read leaves working untouched.
  SESSION_CONFIG read = *working;
  const ERRVAL result = ReadConfigArchive(FilePath(kConfigName), "RestoreConfig", &read);
  if (result == 0) *working = read;
  return result;
}
