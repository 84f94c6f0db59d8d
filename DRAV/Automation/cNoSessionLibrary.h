/*
 * Every bank call answers kNoBank, every register, config, machine, validity and size call answers
 * kNoFiles, and every backup or restore call answers kNoFloppy, all without touching their
 * arguments. Only the working-configuration calls do anything: they edit mSettings, and
 * WorkingSettings hands a copy of it to whatever opens a session.
 */
#pragma once
// The session library's stand-in until the library is built: no session banks (6), no
// valid session (705), no session files (11), no floppy thread (26); it keeps the working
// configuration.
#include "DRAV/Automation/iSessionLibrary.h"

class cNoSessionLibrary final : public iSessionLibrary {
 public:
  // mSettings is already zeroed by its initialiser, so NewWorkingConfig starts from a known state
  // before any caller can read the settings.
  cNoSessionLibrary() { NewWorkingConfig(); }

  ERRVAL GetAutomationBankData(u32, SessionBankDataStructure*) override { return kNoBank; }
  ERRVAL NameAutomationBank(u32, const char*) override { return kNoBank; }
  ERRVAL CommentAutomationBank(u32, const char*) override { return kNoBank; }
  ERRVAL DeleteSession(u32, u32) override { return kNoBank; }
  ERRVAL ClearAutomationBank(u32) override { return kNoBank; }
  ERRVAL CheckSessionSlot(u32, u32) override;
  ERRVAL SaveSessionRegisters(u32, u32) override { return kNoFiles; }
  ERRVAL RestoreSessionRegisters(u32, u32) override { return kNoFiles; }
  ERRVAL SaveSessionConfig(u32, u32, const char*, const char*) override { return kNoFiles; }
  ERRVAL RestoreSessionConfig(u32, u32) override { return kNoFiles; }
  ERRVAL SaveSessionMachines(u32, u32) override { return kNoFiles; }
  ERRVAL RestoreSessionMachines(u32, u32) override { return kNoFiles; }
  ERRVAL MarkSessionValid(u32, u32) override { return kNoFiles; }
  ERRVAL EstimateBackupSize(u32, u32, u32*, u32*) override { return kNoFiles; }
  ERRVAL RequestBackup(u32, u32) override { return kNoFloppy; }
  ERRVAL ContinueBackup(bool) override { return kNoFloppy; }
  ERRVAL RequestRestore(u32, u32) override { return kNoFloppy; }
  ERRVAL ContinueRestore(bool) override { return kNoFloppy; }

  void NewWorkingConfig() override;
  void CaptureWorkingConfig(TIMECODE_STATUS offset, u32 rate) override;
  void SetWorkingName(const char* name) override;
  void SetWorkingNotes(const char* notes) override;
  void SetWorkingMasterStateFlag(bool set) override { mSettings.masterStateRead = set; }
  void SetWorkingPartitionFlag(u32 unit, u32 partition, bool set) override;
  // Returned by value, so a caller's later edits to the result leave mSettings unchanged.
  SESSION_SETTINGS WorkingSettings() override { return mSettings; }

 private:
  static constexpr ERRVAL kNoBank = 6;
  static constexpr ERRVAL kNoFiles = 11;
  static constexpr ERRVAL kNoFloppy = 26;
  SESSION_SETTINGS mSettings{};
};
