#pragma once
// The automation library: ten session banks of ten sessions on the writeable drive, the
// session registers' folder, the working configuration of the open session and the
// library lock, under which every session file operation runs (the floppy thread's
// backup and restore steps too). Operations that the lock is not granted to within its
// wait log 25 and answer 6 or 11; each ends with a flush of the folder it changed (the
// session's, the bank's, or the session registers'), which puts everything it wrote on
// the disk without syncing every other file of the writeable drive.
#include "DRAV/Automation/Library/SessionConfig.h"
#include "DRAV/Automation/Library/SessionConfigState.h"
#include "DRAV/Automation/Library/cSessionBackup.h"
#include "DRAV/Automation/Library/cSessionBank.h"
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/interface/AutomationRecords.h"
#include "platform/os/Files.h"
#include "platform/os/Types.h"

#include <string>
#include <utility>

constexpr u32 SESSION_BANKS = 10;

class cAutomationLibrary {
 public:
  static constexpr u32 kLockWaitMs = 6000;

  explicit cAutomationLibrary(cProgramFileMachineSet& machines, u32 lockWaitMs = kLockWaitMs);
  ~cAutomationLibrary();
  cAutomationLibrary(const cAutomationLibrary&) = delete;
  cAutomationLibrary& operator=(const cAutomationLibrary&) = delete;

  // The start-up load in two steps around the building of the machines: first the
  // library folder "%s\Orvex\Drive%c\Auto" on the writeable drive (for the running system
  // partition) and its Temp folder, then the banks (each bank's folder and sessions made,
  // "Bank.inf" read and every session tested; the first error ends it).
  void MakeFolders(const char* systemDrive, const char* writeableDrive);
  ERRVAL LoadBanks();
  const std::string& GetFolder() const { return mFolder; }
  // The machines' working files and the 100 session register banks.
  const std::string& GetTempFolder() const { return mTempFolder; }

  // The open session's configuration; the command thread only.
  SESSION_CONFIG& WorkingConfig() { return mWorkingConfig; }

  // --- operations (6 when the lock is not granted, and for a bank above 9; deleting or
  // clearing a slot whose floppy backup or restore waits for a disk also answers 6) ---
  ERRVAL GetAutomationBankData(u32 bank, SessionBankDataStructure* data);
  ERRVAL NameAutomationBank(u32 bank, const char* name);
  ERRVAL CommentAutomationBank(u32 bank, const char* comment);
  ERRVAL DeleteSession(u32 bank, u32 session);
  ERRVAL ClearAutomationBank(u32 bank);

  // --- the steps of a save and an open (11 when the lock is not granted, 6 for a bank or
  // session above 9; a slot whose floppy backup or restore waits for a disk refuses the
  // save steps with 11) ---
  // Marks the session invalid (marker and flag) before it writes "Registers.arx" from the
  // session registers; only MarkSessionValid makes it valid again.
  ERRVAL SaveSessionRegisters(u32 bank, u32 session);
  ERRVAL RestoreSessionRegisters(u32 bank, u32 session);
  // Name and notes (null: the working ones) into the working configuration, then
  // "Config.arx" and the session's summary.
  ERRVAL SaveSessionConfig(u32 bank, u32 session, const char* name, const char* notes);
  // "Config.arx" into the working configuration (5 an invalid session, 4 a wrong magic
  // or version), then applied to the system state.
  ERRVAL RestoreSessionConfig(u32 bank, u32 session, const SESSION_SYSTEM_STATE& target);
  ERRVAL SaveSessionMachines(u32 bank, u32 session);
  // Every machine from the session folder, all opened, and the program and mute their
  // files start with stored in the system state's unit records.
  ERRVAL RestoreSessionMachines(u32 bank, u32 session, const SESSION_SYSTEM_STATE& target);
  ERRVAL MarkSessionValid(u32 bank, u32 session);

  // Without the lock: 6 for a bank or session above 9, 705 an invalid session, 40 one that
  // is not loadable, else 0.
  ERRVAL CheckSessionSlot(u32 bank, u32 session) const;

  // The bytes of a valid session's files and the disks they fill (both 0 on failure): 5
  // for an invalid session or a bank or session above 9, 11 when the lock is not granted.
  ERRVAL EstimateAutomationBackupSize(u32 bank, u32 session, u32* bytes, u32* disks);
  // The floppy thread's backup and restore steps.
  iFloppySessionJobs* GetFloppyJobs() { return &mBackup; }

  // --- for the floppy thread's backup and restore steps ---
  // Waits for the lock; false (after logging 25) when it is not granted.
  bool Grab();
  void Release();
  // Null for a bank or session above 9.
  cSession* FindSession(u32 bank, u32 session);

 private:
  // The lock for one operation, given back after the flush of the folder it changed
  // (none when it only reads).
  class cHold {
   public:
    cHold(cAutomationLibrary& library, std::string changed)
        : mLibrary(library), mChanged(std::move(changed)), mHeld(library.Grab()) {}
    ~cHold() {
      if (!mHeld) return;
      if (!mChanged.empty()) OsFlushFolder(mChanged);
      mLibrary.Release();
    }
    cHold(const cHold&) = delete;
    cHold& operator=(const cHold&) = delete;
    bool Held() const { return mHeld; }

   private:
    cAutomationLibrary& mLibrary;
    std::string mChanged;
    bool mHeld;
  };

  cProgramFileMachineSet& mMachines;
  u32 mLockWaitMs;
  void* mLock = nullptr;
  std::string mFolder;
  std::string mTempFolder;
  cSessionBank mBanks[SESSION_BANKS];
  SESSION_CONFIG mWorkingConfig{};
  cSessionBackup mBackup{*this};
};
