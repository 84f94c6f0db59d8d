#pragma once
// The preset library of the control core: factory banks (read-only, on the running system
// partition), 100 user register banks, 100 session register banks and 10 floppy banks on
// the writeable drive; the programs the partitions store and load; System.cfg; and the
// floppy thread.
//
// Bank numbers: 0 to 22 factory banks of a partition type, 2048 to 2147 register banks
// (of the set the register type names), 8192 to 8201 floppy banks.
#include "DRAV/Presets/cPresetBank.h"
#include "DRAV/Presets/iFloppySessionJobs.h"
#include "DRAV/interface/FloppyJobRecord.h"
#include "DRAV/State/SystemState.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "foundation/CorvathThread.h"
#include "platform/os/Types.h"

#include <atomic>
#include <cstdint>
#include <string>

class cCorvathFileStruct;
class iPresetLibraryOwner;
struct BankDataStructure;
struct PresetInfoStructure;

class cPresetLibrary {
 public:
  cPresetLibrary() = default;
  ~cPresetLibrary();
  cPresetLibrary(const cPresetLibrary&) = delete;
  cPresetLibrary& operator=(const cPresetLibrary&) = delete;

  // Creates the locks, writes the floppy format helper files, starts the floppy thread
  // (9 when it does not start within 4000 ms) and loads every bank.
  ERRVAL Startup(const char* writeableDrive, const char* systemDrive, iPresetLibraryOwner* owner);
  // Ends the floppy thread and waits for it.
  void Stop();

  // The library lock, for the partitions around program loads and stores: Grab waits
  // 12000 ms (false after logging 25), TryGrab takes it only when free.
  bool Grab();
  bool TryGrab();
  void Release();

  // Resolves a bank number: null when it names no bank of the allowed kinds
  // (BANK_KIND_*). *sessionRegister tells whether it is a session register bank.
  cPresetBank* FindBank(u32 bank, u32 partitionType, u32 registerType, u32 allowedKinds,
                        bool* sessionRegister = nullptr);

  // Register sets: type 0 means the session registers while they are in use.
  void UseSessionRegisters(bool use) { mUseSessionRegisters = use ? 1 : 0; }
  bool UsingSessionRegisters() const { return mUseSessionRegisters.load() != 0; }
  ERRVAL CopyUserRegistersToSession();
  ERRVAL ClearSessionRegisters();
  ERRVAL ReloadSessionRegisters();

  // Bank commands (each takes the library lock for at most 5000 ms).
  ERRVAL GetBankData(u32 bank, BankDataStructure* data, u32 partitionType, u32 registerType);
  ERRVAL NameBank(u32 bank, const char* name, u32 registerType);
  ERRVAL CommentBank(u32 bank, const char* comment, u32 registerType);
  ERRVAL CopyBank(u32 source, u32 destination, u32 partitionType, u32 sourceType,
                  u32 destinationType);
  ERRVAL DeleteProgram(u32 bank, u32 program, u32 registerType, u8 confirmed);
  ERRVAL ClearBank(u32 bank, u32 registerType);
  bool GetPresetInfo(u32 bank, u32 program, u32 partitionType, u32 registerType,
                     PresetInfoStructure* info);

  // Program storage; the caller holds the library lock.
  void PrepareProgramBuffer(cCorvathFileStruct* image);
  ERRVAL WriteProgram(u32 bank, u32 program, u32 registerType, u32 algorithmFamily,
                      u32 algorithmId, u32 familyVersion, const char* name, const char* comment,
                      cCorvathFileStruct* image, u8 confirmed, u32 unit, u32 partition);
  ERRVAL ReadProgram(u32 bank, u32 program, u32 registerType, cCorvathFileStruct* image,
                     u32 partitionType);
  ERRVAL WriteTempProgram(const char* prefix, u32 unit, u32 partition, cCorvathFileStruct* image);
  ERRVAL ReadTempProgram(const char* prefix, u32 unit, u32 partition, cCorvathFileStruct* image);
  void DeleteTempProgram(const char* prefix, u32 unit, u32 partition);

  // System.cfg. A failed write answers the system's reason when there is one. Restore and
  // Verify save the record they make or correct through the owner's SaveSystemConfig.
  ERRVAL ReadSystemConfig(SYSTEM_STATE* state);
  ERRVAL WriteSystemConfig(const SYSTEM_STATE* state);
  ERRVAL RestoreSystemConfig(SYSTEM_STATE* state);
  ERRVAL VerifySystemConfig();
  const std::string& GetSystemConfigPath() const { return mSystemConfigPath; }
  const std::string& GetUserPresetsFolder() const { return mUserPresetsFolder; }

  // Floppy jobs, queued on the floppy thread (commands 8 to 10, and 314 to 317 for the
  // session steps). A request takes the library lock (2000 ms), then the floppy lock
  // (2000 ms; 25 when either is not granted), which the thread gives back when the job
  // ends; 407 when the job cannot be queued. The requester is the tag of the client whose
  // command asks (0 none): the job's notices carry it as their originator, and the job's
  // last notice is kept for it in the system database. A backup or restore that waits for
  // its requester's answer keeps the floppy from every other backup or restore start (25,
  // as for a job under way); only its requester's continue of the same kind goes on with
  // it, any other continue is refused with 5 (nothing of that client's waits).
  ERRVAL RequestFloppyFormat(u32 requester = 0);
  ERRVAL RequestFloppyFlush(u32 requester = 0);
  ERRVAL RequestFloppyLoad(u32 requester = 0);
  // 5 for a bank or session above 9.
  ERRVAL RequestSessionBackup(u32 bank, u32 session, u32 requester = 0);
  ERRVAL RequestBackupContinue(bool nextDisk, u32 requester = 0);
  ERRVAL RequestSessionRestore(u32 bank, u32 session, u32 requester = 0);
  ERRVAL RequestRestoreContinue(bool nextDisk, u32 requester = 0);
  // The automation library's backup and restore steps (set before Startup; without them
  // the session jobs answer 11).
  void SetSessionJobs(iFloppySessionJobs* jobs) { mSessionJobs = jobs; }

 private:
  ERRVAL mLoadBanks();
  void mInitBanks(cPresetBank* banks, u32 count, const std::string& parent,
                  const char* nameFormat, const char* label, bool load);
  void mTestTemporaryPrograms(bool configValid);
  void mWriteFloppyFormatFiles();
  void mDeleteTemporaryPrograms();
  std::string mTempProgramPath(const char* prefix, u32 unit, u32 partition) const;
  void mFlushWriteableDrive() const;
  void mSessionChanged(bool sessionRegister);
  ERRVAL mChangeBankText(u32 bank, const char* text, u32 registerType,
                         ERRVAL (cPresetBank::*change)(const char*));
  ERRVAL mReadSystemConfig(SYSTEM_STATE* state, const char* context);
  static void FloppyThread(void* library);
  void mFloppyThread();
  ERRVAL mRequestFloppyJob(u16 message, bool nextDisk, u32 requester, u32 bank = 0, u32 session = 0);
  void mAnnounceFloppyJob(u16 message);
  void mRunFloppyJob(u16 message, std::uintptr_t value);
  void mEndFloppyJob();
  // The notice of the job under way for its requester, after the record of the job's state.
  void mFloppyNotice(DATABASE_RESPONSE_TYPE type, u32 value, FLOPPY_JOB_STATE state);
  ERRVAL mCheckSessionWait(u16 message, u32 requester) const;
  ERRVAL mFormatFloppy();
  ERRVAL mFlushFloppy();
  ERRVAL mLoadFloppy();
  void mSessionFloppyJob(u16 message, bool nextDisk);

  cPresetBank mStereoBanks[20];
  cPresetBank mFiveChannelBanks[23];
  cPresetBank mEightChannelBanks[1];
  cPresetBank mUserBanks[100];
  cPresetBank mSessionBanks[100];
  cPresetBank mFloppyBanks[10];
  std::atomic<u8> mUseSessionRegisters{0};
  iPresetLibraryOwner* mOwner = nullptr;
  std::string mUserPresetsFolder;
  std::string mSystemConfigPath;
  char mWriteableDrive[5] = {};
  char mSystemDrive[5] = {};
  void* mLibraryLock = nullptr;
  void* mFloppyLock = nullptr;
  void* mFloppyStarted = nullptr;
  cCorvathThreadBlock mFloppyThreadBlock;
  iFloppySessionJobs* mSessionJobs = nullptr;
  // The slot of a queued session backup or restore (set under the floppy lock; read by the
  // floppy thread).
  std::atomic<u32> mJobBank{0};
  std::atomic<u32> mJobSession{0};
  // The requester of the job the floppy thread runs (only that thread touches it).
  u32 mJobRequester = 0;
  // What the session steps wait for and whose answer they wait for: written by the floppy
  // thread before it gives the floppy lock back, read by requests that hold the lock.
  FLOPPY_SESSION_WAIT mSessionWait = SESSION_WAITS_FOR_NOTHING;
  u32 mSessionWaitOwner = 0;
};
