/*
 * Each override reports a named step to the core and returns that step's result, so a test can
 * make any operation fail by having the core answer nonzero for its name. Operations with a side
 * effect order it against the step: the save, mark and estimate calls act before reporting, while
 * the restore and the machine saves report first and act only on a zero result. Slots count as
 * existing only once marked valid, and saved configurations are plain copies of the working
 * settings.
 */
#pragma once
// A session library for the session commands' tests: the working configuration and the
// saved sessions' configurations in memory, the machines' files saved into and restored
// from real session folders, every step recorded in the core's list of steps.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/Automation/iSessionLibrary.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "platform/enums/Errval.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>

class cSessionLibraryDouble final : public iSessionLibrary {
 public:
  cSessionLibraryDouble(cRecordingCore& core, cProgramFileMachineSet& machines, std::string folder)
      : mCore(core), mMachines(machines), mFolder(std::move(folder)) {
    // Constructing the double already records a "NewConfig" step and sets the working rate to 30.
    NewWorkingConfig();
  }

  ERRVAL GetAutomationBankData(u32, SessionBankDataStructure*) override { return mCore.Step("BankData"); }
  ERRVAL NameAutomationBank(u32, const char*) override { return mCore.Step("NameBank"); }
  ERRVAL CommentAutomationBank(u32, const char*) override { return mCore.Step("CommentBank"); }
  ERRVAL DeleteSession(u32, u32) override { return mCore.Step("DeleteSession"); }
  ERRVAL ClearAutomationBank(u32) override { return mCore.Step("ClearBank"); }
  ERRVAL CheckSessionSlot(u32 bank, u32 session) override {
    // Banks and sessions run 0 to 9; the range is checked before validity, and a slot is valid
    // only after MarkSessionValid, e.g. (3, 4) marked gives ERRVAL_OK, (3, 5) gives
    // ERRVAL_INVALID_SESSION.
    if (bank > 9 || session > 9) return ERRVAL_OUT_OF_RANGE;
    return mValid.count({bank, session}) != 0 ? ERRVAL_OK : ERRVAL_INVALID_SESSION;
  }
  ERRVAL SaveSessionRegisters(u32, u32) override { return mCore.Step("SaveRegisters"); }
  ERRVAL RestoreSessionRegisters(u32, u32) override { return mCore.Step("RestoreRegisters"); }
  ERRVAL SaveSessionConfig(u32 bank, u32 session, const char* name, const char* notes) override {
    // A null name or notes keeps the working text; the copy is stored even when the step then
    // fails.
    if (name != nullptr) SetWorkingName(name);
    if (notes != nullptr) SetWorkingNotes(notes);
    mConfigs[{bank, session}] = mWorking;
    return mCore.Step("SaveConfig");
  }
  ERRVAL RestoreSessionConfig(u32 bank, u32 session) override {
    const ERRVAL err = mCore.Step("RestoreConfig");
    // Indexing a slot never saved inserts and restores default settings.
    if (err == 0) mWorking = mConfigs[{bank, session}];
    return err;
  }
  ERRVAL SaveSessionMachines(u32 bank, u32 session) override {
    const ERRVAL err = mCore.Step("SaveMachines");
    // A failing step returns its error without writing any file.
    return err != 0 ? err : mMachines.SaveAll(Folder(bank, session));
  }
  ERRVAL RestoreSessionMachines(u32 bank, u32 session) override {
    const ERRVAL err = mCore.Step("RestoreMachines");
    // The starts RestoreAll fills in are not used further.
    MACHINE_START starts[AUTOMATION_RECORD_COUNT];
    return err != 0 ? err : mMachines.RestoreAll(Folder(bank, session), starts);
  }
  ERRVAL MarkSessionValid(u32 bank, u32 session) override {
    mValid.insert({bank, session});
    return mCore.Step("MarkValid");
  }
  ERRVAL EstimateBackupSize(u32, u32, u32* bytes, u32* disks) override {
    *bytes = 1000;
    *disks = 1;
    return mCore.Step("Estimate");
  }
  ERRVAL RequestBackup(u32, u32, u32) override { return mCore.Step("Backup"); }
  ERRVAL ContinueBackup(bool proceed, u32) override { return mCore.Step(proceed ? "NextDisk" : "AbortBackup"); }
  ERRVAL RequestRestore(u32, u32, u32) override { return mCore.Step("Restore"); }
  ERRVAL ContinueRestore(bool proceed, u32) override { return mCore.Step(proceed ? "NextDisk" : "AbortRestore"); }
  void NewWorkingConfig() override {
    mWorking = {};
    mWorking.rate = TIMECODE_RATE_30;
    mCore.Step("NewConfig");
  }
  void CaptureWorkingConfig(TIMECODE_STATUS offset, u32 rate) override {
    mWorking.offset = offset;
    mWorking.rate = rate;
  }
  void SetWorkingName(const char* name) override { Copy(mWorking.name, sizeof mWorking.name, name); }
  void SetWorkingNotes(const char* notes) override { Copy(mWorking.notes, sizeof mWorking.notes, notes); }
  void SetWorkingMasterStateFlag(bool set) override { mWorking.masterStateRead = set; }
  void SetWorkingPartitionFlag(u32 unit, u32 partition, bool set) override {
    // Four machines per unit: unit 1, partition 2 uses index 6.
    mWorking.partitionFlags[unit * 4 + partition] = set;
  }
  SESSION_SETTINGS WorkingSettings() override { return mWorking; }

  // The session's folder in the machines' form.
  std::string Folder(u32 bank, u32 session) const {
    char name[64];
    // Bank 1, session 2 gives "\Session_1.bnk\002.sess" appended to the folder.
    std::snprintf(name, sizeof name, "\\Session_%u.bnk\\%03u.sess", bank, session);
    return mFolder + name;
  }

 private:
  // The text is cut to size minus one characters and always terminated; null leaves an empty
  // string.
  static void Copy(char* out, u32 size, const char* text) {
    out[0] = 0;
    if (text != nullptr) std::strncat(out, text, size - 1);
  }

  cRecordingCore& mCore;
  cProgramFileMachineSet& mMachines;
  std::string mFolder;
  SESSION_SETTINGS mWorking{};
  std::map<std::pair<u32, u32>, SESSION_SETTINGS> mConfigs;
  std::set<std::pair<u32, u32>> mValid;
};
