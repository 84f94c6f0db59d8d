// Whole sessions moved between a slot and the folders beside it: the session kept while a
// save over it runs ("<slot>.previous"), a session restored from floppy until it is whole
// ("<slot>.restoring"), and a damaged session kept for a person to look at ("<slot>.damaged",
// numbered when taken). Folder renames are single steps, so a process
// that dies at any moment leaves each session whole in one of the folders.
#include "DRAV/Automation/Library/cSession.h"

#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

namespace {

// Every file of a folder (made writable first), then the folder; false when any stays.
bool RemoveFolder(const std::string& folder) {
  std::vector<std::string> names;
  OsListFolder(folder, "*", false, &names);
  for (const std::string& name : names) {
    const std::string path = folder + "\\" + name;
    OsSetFileAttributesNormal(path);
    OsDeleteFile(path);
  }
  return OsRemoveFolder(folder);
}

}  // namespace

ERRVAL cSession::MarkInvalid() {
  if (IsValid()) {
    const std::string previous = mPreviousFolder();
    // A copy left by an earlier save is older than the whole session in the slot.
    if (OsFolderExists(previous)) RemoveFolder(previous);
    if (!OsRenameFile(mFolder, previous) || !OsCreateFolder(mFolder))
      return LogFileFailure(ERRVAL_FILESYSTEM, "Keeping %s aside for the save", mFolder.c_str());
  }
  mSetFlags(false, false);
  return mWriteMarker();
}

ERRVAL cSession::MarkValid() {
  const std::string marker = FilePath(kMarkerName);
  if (OsFileExists(marker)) {
    OsSetFileAttributesNormal(marker);
    if (!OsDeleteFile(marker)) return LogFileFailure(ERRVAL_FILESYSTEM, "Removing %s", marker.c_str());
  }
  mSetFlags(true, true);
  const std::string previous = mPreviousFolder();
  if (OsFolderExists(previous) && !RemoveFolder(previous))
    ErrorMessage(ERRVAL_FILESYSTEM, "Removing %s", previous.c_str());
  return 0;
}

void cSession::AbandonSave() {
  if (!OsFolderExists(mPreviousFolder())) return;
  mRestorePrevious();
  Test();
}

void cSession::mRecoverCutSave() {
  if (!OsFolderExists(mPreviousFolder())) return;
  // The marker goes last in a save: without it and with the configuration the save ended.
  const bool saved = !OsFileExists(FilePath(kMarkerName)) && OsFileExists(FilePath(kConfigName));
  if (saved) {
    RemoveFolder(mPreviousFolder());
    return;
  }
  ErrorMessage(ERRVAL_FILESYSTEM, "A save into %s was cut short: the session saved before is back",
               mFolder.c_str());
  mRestorePrevious();
}

// The unfinished slot goes and the kept session takes its place. Cut short at any point,
// the next start finds the kept folder again and repeats this.
void cSession::mRestorePrevious() {
  if (OsFolderExists(mFolder) && !RemoveFolder(mFolder)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Removing the unfinished save in %s", mFolder.c_str());
    return;
  }
  if (!OsRenameFile(mPreviousFolder(), mFolder)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Bringing back %s", mPreviousFolder().c_str());
    OsCreateFolder(mFolder);
  }
}

ERRVAL cSession::BeginRestore() {
  const std::string restoring = mRestoringFolder();
  if ((OsFolderExists(restoring) && !RemoveFolder(restoring)) || !OsCreateFolder(restoring)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Making %s for the restore", restoring.c_str());
    return ERRVAL_FILESYSTEM;
  }
  return 0;
}

ERRVAL cSession::TakeRestored(u32 total) {
  const std::string restoring = mRestoringFolder();
  std::vector<std::string> names;
  OsListFolder(restoring, "*", false, &names);
  u64 bytes = 0;
  for (const std::string& name : names) {
    u32 size = 0;
    if (OsGetFileSizeByPath(restoring + "\\" + name, &size)) bytes += size;
  }
  SessionSummary summary{};
  bool loadable = false;
  if (bytes != total) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "The restored files hold %llu bytes, the backup %u",
                 static_cast<unsigned long long>(bytes), total);
    AbandonRestore();
    return ERRVAL_FILE_TRUNCATED;
  }
  if (const ERRVAL tested = TestConfigIn(restoring, &summary, &loadable); tested != 0) {
    ErrorMessage(tested, "The restored session holds no session this system can open");
    AbandonRestore();
    return tested;
  }
  // Read-only, as a save leaves a session's files.
  for (const std::string& name : names) OsSetFileReadOnly(restoring + "\\" + name, true);
  // As a save over a session: the slot's session aside, then the restored one in its place.
  // Cut short between the two renames, the next start brings the slot's session back.
  const std::string previous = mPreviousFolder();
  if (OsFolderExists(previous)) RemoveFolder(previous);
  if (!OsRenameFile(mFolder, previous)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Keeping %s aside for the restore", mFolder.c_str());
    AbandonRestore();
    return ERRVAL_FILESYSTEM;
  }
  if (!OsRenameFile(restoring, mFolder)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Putting the restored session into %s", mFolder.c_str());
    mRestorePrevious();
    AbandonRestore();
    Test();
    return ERRVAL_FILESYSTEM;
  }
  return Test();
}

void cSession::AbandonRestore() {
  const std::string restoring = mRestoringFolder();
  if (OsFolderExists(restoring) && !RemoveFolder(restoring))
    ErrorMessage(ERRVAL_FILESYSTEM, "Removing %s", restoring.c_str());
}

void cSession::mRecoverCutRestore() {
  if (!OsFolderExists(mRestoringFolder())) return;
  ErrorMessage(ERRVAL_FILESYSTEM, "A restore into %s was cut short: the slot keeps its session", mFolder.c_str());
  AbandonRestore();
}

void cSession::mKeepDamaged() {
  mSetFlags(false, false);
  if (Files().empty()) {
    Clear();
    return;
  }
  std::string copy;
  if (!OsKeepDamagedCopy(mFolder, &copy)) {
    // The files stay where they are; the marker alone lists the slot empty.
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "Session %s is damaged and could not be kept aside", mFolder.c_str());
    mWriteMarker();
    return;
  }
  ErrorMessage(ERRVAL_FILE_TRUNCATED, "Session %s is damaged: its files are kept in %s", mFolder.c_str(),
               copy.c_str());
  OsCreateFolder(mFolder);
  mWriteMarker();
}
