/*
 * A test double for cDRAVuserInterface that turns each overridden Signal callback into one text
 * line appended to the public calls vector, in the order the callbacks arrive. Most callbacks go
 * through Add, which uses Line to build a name followed by each argument as a space-separated
 * integer. The text-message and DSP-fault callbacks append their C string directly. Output sent to
 * Stdout and LocalPrintf is dropped. A test drives the code under test and then compares calls
 * against the lines it expects.
 */
#pragma once
// A user interface for tests: records every Signal* call as one line of text.
#include <cstdio>
#include <string>
#include <vector>

#include "uisupport/cDRAVuserInterface.h"

class TestUserInterface : public cDRAVuserInterface {
 public:
  using cDRAVuserInterface::cDRAVuserInterface;

  // Console output is discarded and both calls report 0, so the only record a test sees is the
  // calls vector.
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }

  // One entry per recorded callback, oldest first. Nothing in this class clears it, so a test
  // clears it between checks if it needs to.
  std::vector<std::string> calls;

  void SignalConfigurationChange(DSP_UNIT_ID u) override { Add("Configuration", u); }
  void SignalUnitMultipleInputChange(DSP_UNIT_ID u, const UNIT_INPUT_REQUEST* r) override {
    // Only element 7 of the request's channel array is recorded. r must therefore be non-null and
    // channel must hold at least eight entries.
    Add("Inputs", u, r->channel[7]);
  }
  void SignalUnitMultipleOutputChange(DSP_UNIT_ID u, const UNIT_OUTPUT_REQUEST* r) override {
    Add("Outputs", u, r->channel[7]);
  }
  void SignalProgramChange(DSP_UNIT_ID u, u32 p, PROGRAM_CHANGE_MODE m, bool own, bool core,
                           u8 flag, bool failed) override {
    // Enum and bool arguments print as numbers, so a call with unit 2, program 5, own true and
    // core false produces a line starting "Program 2 5 " followed by the mode's integer value and
    // then "1 0".
    Add("Program", u, p, m, own, core, flag, failed);
  }
  void SignalPartitionMute(DSP_UNIT_ID u, u32 p, u8 m) override { Add("PartitionMute", u, p, m); }
  void SignalSystemMute(u8 m) override { Add("SystemMute", m); }
  // t is concatenated straight onto a std::string, so it must be a non-null, NUL-terminated
  // string.
  void SignalTextMessage(const char* t) override { calls.push_back(std::string("Text ") + t); }
  void SignalWordclockSource(WORD_CLOCK_SOURCE s, u8 f) override { Add("Wordclock", s, f); }
  void SignalLock(u8 v) override { Add("Lock", v); }
  void SignalJitter(u8 v) override { Add("Jitter", v); }
  void SignalDoublespeedMatch(u8 a, u8 b) override { Add("DoublespeedMatch", a, b); }
  void SignalSampleRate(SAMPLE_RATE r) override { Add("SampleRate", r); }
  void SignalBankChange(u32 b) override { Add("Bank", b); }
  void SignalAutomationBankChange(u32 b) override { Add("AutomationBank", b); }
  void SignalSoftRowChange(DSP_UNIT_ID u, u32 p, u32 s) override { Add("SoftRow", u, p, s); }
  void SignalAESValid(u32 i, u8 v) override { Add("AESValid", i, v); }
  void SignalRestore(u8 v) override { Add("Restore", v); }
  // The bool argument is ignored, so two calls differing only in that flag record identical lines.
  // The same holds for the other floppy, backup and restore callbacks below.
  void SignalFloppyFormat(u32 v, bool) override { Add("FloppyFormat", v); }
  void SignalFloppyFlush(u32 v, bool) override { Add("FloppyFlush", v); }
  void SignalFloppyLoad(u32 v, bool) override { Add("FloppyLoad", v); }
  void SignalFloppyBankProgress(u32 v, bool) override { Add("FloppyBankProgress", v); }
  void SignalGlobalMix(DSP_UNIT_ID u, u32 p, u8 v) override { Add("GlobalMix", u, p, v); }
  void SignalGlobalIO(DSP_UNIT_ID u, u32 p, u8 v) override { Add("GlobalIO", u, p, v); }
  void SignalDSPfault(DSP_UNIT_ID u, u32 z, u32 c, ERRVAL e, const char* t) override {
    // The numeric fields come first and the fault text comes last, after one space. t must be
    // non-null here too.
    calls.push_back(Line("DSPfault", u, z, c, e) + " " + t);
  }
  // This callback takes no arguments, so it records just the bare word.
  void SignalAutomationPending() override { calls.push_back("Pending"); }
  void SignalAutomationComplete(u32 v) override { Add("Complete", v); }
  void SignalAutomationRunning(u8 v, bool own) override { Add("Running", v, own); }
  void SignalTimecodeRate(TIMECODE_RATE r) override { Add("TimecodeRate", r); }
  void SignalTimecodeLock(u8 v) override { Add("TimecodeLock", v); }
  void SignalTimecodeLocate(TIMECODE_STATUS t) override { Add("Locate", t); }
  void SignalSessionOffset(TIMECODE_STATUS t) override { Add("SessionOffset", t); }
  void SignalSessionTimecodeRate(TIMECODE_RATE r) override { Add("SessionRate", r); }
  void SignalAutomationTimecodeMatch(u8 v) override { Add("TimecodeMatch", v); }
  void SignalAutomationMasterState(AUTOMATION_MASTER_STATE s) override { Add("MasterState", s); }
  void SignalAutomationPartitionState(DSP_UNIT_ID u, u32 p,
                                      PARTITION_AUTOMATION_STATE s) override {
    Add("PartitionState", u, p, s);
  }
  void SignalAutomationUndoStatus(DSP_UNIT_ID u, u32 p, UNDO_STATUS s) override {
    Add("Undo", u, p, s);
  }
  void SignalAutomationFlywheelCompensation(s32 v) override { Add("Flywheel", v); }
  void SignalAutomationSafeMode(u8 v) override { Add("SafeMode", v); }
  void SignalAutomationBackup(u32 v, bool) override { Add("Backup", v); }
  void SignalAutomationRestore(u32 v, bool) override { Add("AutomationRestore", v); }
  void SignalAutomationFloppyProgress(u32 v, bool) override { Add("FloppyProgress", v); }
  void SignalAutomationWorkingSessionName(bool own) override { Add("SessionName", own); }
  void SignalAutomationWorkingSessionNotes(bool own) override { Add("SessionNotes", own); }
  void SignalAutomationDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out, bool own) override {
    Add("DropInTimes", in, out, own);
  }
  void SignalAutomationDropInEnable(u8 v, bool own) override { Add("DropInEnable", v, own); }
  void SignalAutomationEventCount(DSP_UNIT_ID u, u32 p, u32 v) override {
    Add("EventCount", u, p, v);
  }
  void SignalAutomationEventLocate(DSP_UNIT_ID u, u32 p, u32 v, bool own) override {
    Add("EventLocate", u, p, v, own);
  }
  void SignalAutomationSnapshotEnable(DSP_UNIT_ID u, u32 p, u8 v) override {
    Add("SnapshotEnable", u, p, v);
  }

 private:
  template <class... A>
  static std::string Line(const char* name, A... values) {
    std::string line = name;
    ((line += " " + std::to_string(static_cast<long long>(values))), ...);
    return line;
  }
  template <class... A>
  void Add(const char* name, A... values) {
    // Appends to the end of calls, which is what keeps the calls in arrival order.
    calls.push_back(Line(name, values...));
  }
};
