/*
 * Adapts iSessionLibrary onto cAutomationLibrary. Bank and session calls go straight through, and
 * the config and machine restores also pass the core's session system state. The working
 * configuration held by the library is edited field by field and read back as SESSION_SETTINGS. A
 * link is built with its library, then given a core with SetCore before any restore,
 * NewWorkingConfig or CaptureWorkingConfig, since these use mCore unchecked. SetPresetLibrary is
 * optional.
 */
#pragma once
// The session commands' way to the automation library: its operations, the system state
// its restores apply to and take from, and the working configuration seen as the settings
// an open applies. Backups and restores go to the preset library's floppy thread; without
// one (a core double) they answer ERRVAL_NO_FLOPPY.
#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "DRAV/Automation/iAutomationCore.h"
#include "DRAV/Automation/iSessionLibrary.h"

// Only a pointer is kept, so a forward declaration is enough.
class cPresetLibrary;

class cSessionLibraryLink final : public iSessionLibrary {
 public:
  // The library is held by reference and must outlive the link.
  explicit cSessionLibraryLink(cAutomationLibrary& library) : mLibrary(library) {}
  void SetCore(iAutomationCore* core) { mCore = core; }
  void SetPresetLibrary(cPresetLibrary* presets) { mPresets = presets; }

  // Each forwarder returns the library's error value as it is.
  ERRVAL GetAutomationBankData(u32 bank, SessionBankDataStructure* data) override {
    return mLibrary.GetAutomationBankData(bank, data);
  }
  ERRVAL NameAutomationBank(u32 bank, const char* name) override { return mLibrary.NameAutomationBank(bank, name); }
  ERRVAL CommentAutomationBank(u32 bank, const char* comment) override {
    return mLibrary.CommentAutomationBank(bank, comment);
  }
  ERRVAL DeleteSession(u32 bank, u32 session) override { return mLibrary.DeleteSession(bank, session); }
  ERRVAL ClearAutomationBank(u32 bank) override { return mLibrary.ClearAutomationBank(bank); }
  ERRVAL CheckSessionSlot(u32 bank, u32 session) override { return mLibrary.CheckSessionSlot(bank, session); }

  ERRVAL SaveSessionRegisters(u32 bank, u32 session) override { return mLibrary.SaveSessionRegisters(bank, session); }
  ERRVAL RestoreSessionRegisters(u32 bank, u32 session) override {
    return mLibrary.RestoreSessionRegisters(bank, session);
  }
  ERRVAL SaveSessionConfig(u32 bank, u32 session, const char* name, const char* notes) override {
    return mLibrary.SaveSessionConfig(bank, session, name, notes);
  }
  // The restore is given the live system state to apply the stored configuration to.
  ERRVAL RestoreSessionConfig(u32 bank, u32 session) override {
    return mLibrary.RestoreSessionConfig(bank, session, mCore->SessionSystemState());
  }
  ERRVAL SaveSessionMachines(u32 bank, u32 session) override { return mLibrary.SaveSessionMachines(bank, session); }
  ERRVAL RestoreSessionMachines(u32 bank, u32 session) override {
    return mLibrary.RestoreSessionMachines(bank, session, mCore->SessionSystemState());
  }
  ERRVAL MarkSessionValid(u32 bank, u32 session) override { return mLibrary.MarkSessionValid(bank, session); }

  // Forwards under the library's EstimateAutomationBackupSize, passing bytes and disks straight
  // through.
  ERRVAL EstimateBackupSize(u32 bank, u32 session, u32* bytes, u32* disks) override {
    return mLibrary.EstimateAutomationBackupSize(bank, session, bytes, disks);
  }
  ERRVAL RequestBackup(u32 bank, u32 session, u32 requester) override;
  ERRVAL ContinueBackup(bool nextDisk, u32 requester) override;
  ERRVAL RequestRestore(u32 bank, u32 session, u32 requester) override;
  ERRVAL ContinueRestore(bool nextDisk, u32 requester) override;

  void NewWorkingConfig() override;
  void CaptureWorkingConfig(TIMECODE_STATUS offset, u32 rate) override;
  void SetWorkingName(const char* name) override;
  void SetWorkingNotes(const char* notes) override;
  // Stored as 1 or 0; WorkingSettings turns it back into a bool.
  void SetWorkingMasterStateFlag(bool set) override { mLibrary.WorkingConfig().masterStateFlag = set ? 1 : 0; }
  void SetWorkingPartitionFlag(u32 unit, u32 partition, bool set) override;
  SESSION_SETTINGS WorkingSettings() override;

 private:
  cAutomationLibrary& mLibrary;
  // Null until SetCore.
  iAutomationCore* mCore = nullptr;
  // Null until SetPresetLibrary; every floppy call checks it.
  cPresetLibrary* mPresets = nullptr;
};
