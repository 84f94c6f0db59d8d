#pragma once
// One session slot of a session bank: a folder holding "Registers.arx", "Config.arx" and
// the machines' "Prog_%02d_%02d.mvx", or the marker "InvalidSession.txt" while it holds
// no whole session. Valid and loadable are read without the library lock (the floppy
// thread may clear the session meanwhile), so they are atomic; everything else is used
// under the library lock.
#include "DRAV/Automation/Library/SessionConfig.h"
#include "DRAV/interface/AutomationRecords.h"
#include "platform/os/Types.h"

#include <atomic>
#include <string>
#include <vector>

class cSession {
 public:
  static constexpr const char* kMarkerName = "InvalidSession.txt";
  static constexpr const char* kRegistersName = "Registers.arx";
  static constexpr const char* kConfigName = "Config.arx";

  cSession() = default;
  cSession(const cSession&) = delete;
  cSession& operator=(const cSession&) = delete;

  // Keeps the folder; invalid with an empty summary until tested or saved.
  void Init(const std::string& folder);
  const std::string& Folder() const { return mFolder; }
  std::string FilePath(const char* name) const { return mFolder + "\\" + name; }
  // The names of the folder's files (for a backup; temporaries of a cut-short write left
  // out), their bytes in the same order, and their bytes added up (11 when a file cannot
  // be sized).
  std::vector<std::string> Files() const;
  ERRVAL FileSizes(std::vector<u32>* sizes) const;
  ERRVAL FilesSize(u32* bytes) const;

  bool IsValid() const { return mValid.load() != 0; }
  bool IsLoadable() const { return mLoadable.load() != 0; }
  const SessionSummary& Summary() const { return mSummary; }

  // The start-up test. A restore cut short (the folder "<slot>.restoring") is dropped, and a
  // save cut short (the folder "<slot>.previous" beside an unfinished slot) first gets the
  // session saved before it back. A session with the marker is
  // invalid; otherwise "Config.arx" must hold this version's configuration whose groups
  // match its speed (an unknown group leaves it valid but not loadable). Wrong content
  // (missing, short, magic, version, group) moves the slot's files aside to the folder
  // "<slot>.damaged" (".damaged.2", ... when taken), logged, and leaves the slot cleared;
  // a failure of the platform to open or read the file marks it invalid and leaves its
  // files alone. Returns the failure.
  ERRVAL Test();
  // Invalid: the marker first, then every other file of the folder removed (made writable
  // first). 11 for a file that cannot be removed.
  ERRVAL Clear();
  // Before a save writes anything: a session the slot holds is moved whole to the folder
  // "<slot>.previous" (kept until the save has ended), then the slot is invalid with the
  // marker.
  ERRVAL MarkInvalid();
  // The marker removed: valid and loadable, and the session kept before the save dropped.
  // 11 when the marker cannot be removed.
  ERRVAL MarkValid();
  // A save that failed: the session kept before it comes back into the slot (nothing
  // when the slot held none).
  void AbandonSave();

  // A restore from floppy fills a folder of its own beside the slot ("<slot>.restoring");
  // the slot keeps its session until the restore is whole. BeginRestore makes the folder
  // anew (11 when it cannot); the restored files go there.
  ERRVAL BeginRestore();
  std::string RestoredFilePath(const char* name) const { return mRestoringFolder() + "\\" + name; }
  // The whole restore into the slot: its files must add up to total and hold a session
  // this system can test, else nothing changes (2). The slot's session is moved aside as a
  // save does it ("<slot>.previous"), the restored folder takes the slot's name, and the
  // session test decides what the slot holds.
  ERRVAL TakeRestored(u32 total);
  // A restore that failed or was cancelled: its folder goes, the slot is untouched.
  void AbandonRestore();

  ERRVAL SaveRegisters(const std::string& registerFolder);
  ERRVAL RestoreRegisters(const std::string& registerFolder);
  // Name and notes (cut to 16 and 150; null keeps the working one) into the working
  // configuration, then "Config.arx"; on success the summary follows.
  ERRVAL SaveConfig(SESSION_CONFIG* working, const char* name, const char* notes);
  // "Config.arx" into the working configuration (unchanged on failure): 5 for an
  // invalid session, 4 for a wrong magic or version.
  ERRVAL RestoreConfig(SESSION_CONFIG* working);

 private:
  void mSetFlags(bool valid, bool loadable);
  ERRVAL mTestConfig();
  // The checks of the start-up test on a folder's "Config.arx".
  static ERRVAL TestConfigIn(const std::string& folder, SessionSummary* summary, bool* loadable);
  ERRVAL mWriteMarker();
  std::string mPreviousFolder() const { return mFolder + ".previous"; }
  std::string mRestoringFolder() const { return mFolder + ".restoring"; }
  // Every file of the folder, temporaries of a cut-short write included.
  std::vector<std::string> mAllFiles() const;
  ERRVAL mRemoveFiles();
  void mRecoverCutSave();
  void mRecoverCutRestore();
  void mRestorePrevious();
  void mKeepDamaged();

  std::string mFolder;
  std::atomic<u8> mValid{0};
  std::atomic<u8> mLoadable{0};
  SessionSummary mSummary{};
};
