/*
 * Recording doubles for the automation engine. cRecordingCore wraps a real system database and
 * reports three units with machine counts a test can change. It records each notification under a
 * mutex and runs each session step through Step, where a named failure can be injected.
 * cRecordingMachines logs every machine call as text. cRecordingParser records its starts, stops
 * and the MIDI it is asked to send, and cRecordingPartition gathers the automation flags it is
 * signalled with. WaitUntil is how tests wait for the engine's own threads.
 */
#pragma once
// Recording doubles around the automation engine: the core (a real system database,
// recorded notifications and stores), the machines, the MIDI parser and a partition.
#include "DRAV/Automation/Library/SessionConfigState.h"
#include "DRAV/Automation/iAutomationCore.h"
#include "DRAV/Automation/iAutomationMachines.h"
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/MIDI/iMIDIparser.h"
#include "DRAV/Partition/iPartitionAutomation.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

// Waits until the condition holds; false after 20 s.
template <typename Condition>
bool WaitUntil(Condition condition) {
  // The deadline is on the steady clock, so changes to the wall clock do not move it. The loop
  // only yields, so it polls as fast as the scheduler allows.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    // The deadline is checked only after the condition fails, so a condition that holds at the
    // limit still returns true.
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// One recorded notification: its type, first payload word and originator tag. The defaulted ==
// lets tests compare whole notices and search for them with std::find.
struct CORE_NOTICE {
  u32 type;
  u32 value;
  u32 tag;
  bool operator==(const CORE_NOTICE&) const = default;
};

class cRecordingCore final : public iAutomationCore {
 public:
  cRecordingCore() { mDatabase.Init(); }
  u32 UnitCount() override { return 3; }
  // A unit at 3 or above answers 0, as the interface asks for a unit the system lacks. The counts
  // are atomic so a test can repartition while the engine's threads read them.
  u32 MachineCount(u32 unit) override { return unit < 3 ? machineCounts[unit].load() : 0; }
  // What each unit is partitioned into; a test repartitions by storing another count.
  std::atomic<u32> machineCounts[3] = {4, 4, 4};
  cDRAVinternalSystemDatabase* Database() override { return &mDatabase; }
  void SendToUIs(cAsynchronousDatabaseResponse* response) override {
    // The callback runs before the lock is taken, so it may call Notices() without deadlocking on
    // the non-recursive mutex. Because it is outside the lock, concurrent senders can run it at
    // the same time.
    if (onNotice) onNotice(response->type);
    std::lock_guard<std::mutex> lock(mMutex);
    // Only word 0 and the tag are kept here; word 1 goes into seconds at the same index.
    notices.push_back({response->type, response->Word(0), response->originatorTag});
    seconds.push_back(response->Word(1));
  }
  // Called with each notification's type as it is sent.
  std::function<void(u32)> onNotice;
  void SetUnitsAutomated(bool automated) override { unitsAutomated = automated ? 1 : 0; }
  void UseSessionRegisters(bool session) override { sessionRegisters = session ? 1 : 0; }
  void StoreFlywheelCompensation(s32 frames) override { storedCompensation = frames; }
  void StoreSafeMode(bool safe) override { storedSafeMode = safe ? 1 : 0; }
  void StoredProgram(u32 unit, u32 partition, u32* family, u32* number, u8* mute) override {
    // The default STORED is family 0, program 1, mute 0.
    const STORED& stored = programs[unit][partition];
    *family = stored.family;
    *number = stored.number;
    *mute = stored.mute;
  }
  ERRVAL LoadFirstFactoryProgram(u32 unit, u32 partition) override {
    // Each load is logged as unit * 4 + partition; for example, unit 2 partition 3 is logged as
    // 11.
    loads.push_back(unit * 4 + partition);
    return loadResult;
  }
  bool EveryUnitPartitioned() override { return partitioned; }
  ERRVAL CopyUserRegistersToSession() override { return Step("CopyUserRegisters"); }
  ERRVAL ReloadSessionRegisters() override { return Step("ReloadSessionRegisters"); }
  ERRVAL ClearSessionRegisters() override { return Step("ClearSessionRegisters"); }
  void SetPartitionsRecordFlag(bool set) override { Step(set ? "RecordFlagOn" : "RecordFlagOff"); }
  void SignalSession(bool opened) override { Step(opened ? "SessionOpened" : "SessionClosed"); }
  void RestoreCurrentPrograms(bool clearing) override {
    Step(clearing ? "CurrentProgramsCleared" : "CurrentPrograms");
  }
  ERRVAL WriteSystemConfig() override { return Step("WriteSystemConfig"); }
  ERRVAL RestoreSystemForSession() override { return Step("RestoreSystem"); }
  void BroadcastSessionBankChange(u32 bank) override { Step("BankChange " + std::to_string(bank)); }
  // Points at the systemState member, so whatever the engine applies to the saved state lands
  // there for the test to read.
  SESSION_SYSTEM_STATE SessionSystemState() override { return {&systemState, nullptr, 3}; }
  SYSTEM_STATE systemState{};

  // The session steps in order; a step named in failures answers its ERRVAL.
  ERRVAL Step(const std::string& name) {
    std::lock_guard<std::mutex> lock(mMutex);
    steps.push_back(name);
    const auto failure = failures.find(name);
    return failure == failures.end() ? 0 : failure->second;
  }
  // Returns a copy taken under the lock, so the caller can iterate it while the engine keeps
  // appending.
  std::vector<std::string> Steps() {
    std::lock_guard<std::mutex> lock(mMutex);
    return steps;
  }
  bool partitioned = true;
  std::vector<std::string> steps;
  std::map<std::string, ERRVAL> failures;

  struct STORED {
    u32 family = 0;
    u32 number = 1;
    u8 mute = 0;
  };
  STORED programs[3][4];
  std::vector<u32> loads;
  ERRVAL loadResult = 0;

  std::vector<CORE_NOTICE> Notices() {
    std::lock_guard<std::mutex> lock(mMutex);
    return notices;
  }
  // Only the notices are cleared. Steps, loads and the stored values survive, so a test can check
  // them after a Clear.
  void Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    notices.clear();
    seconds.clear();
  }

  std::vector<CORE_NOTICE> notices;
  std::vector<u32> seconds;  // the second payload word of each notice
  // -1, and 999 for the compensation, mean the matching store has not been called yet.
  int unitsAutomated = -1;
  int sessionRegisters = -1;
  s32 storedCompensation = 999;
  int storedSafeMode = -1;

 private:
  std::mutex mMutex;
  cDRAVinternalSystemDatabase mDatabase;
};

// Every call as a text "Name position[ continuing]".
class cRecordingMachines final : public iAutomationMachines {
 public:
  // The master state value itself is not logged, only the position.
  void MasterStateChanged(s32 position, u32) override { Add("State", position); }
  void Frame(s32 position, bool continuing) override {
    Add(continuing ? "Frame" : "FirstFrame", position);
  }
  void Locate(s32 position) override { Add("Locate", position); }
  void StopAndCommit(s32 position) override { Add("Stop", position); }
  void EndRecording(s32 position) override { Add("EndRecording", position); }
  void StartRecording(s32 position) override { Add("StartRecording", position); }

  std::vector<std::string> calls;

 private:
  void Add(const char* name, s32 position) {
    calls.push_back(std::string(name) + " " + std::to_string(position));
  }
};

struct MIDI_MESSAGE {
  u32 channel;
  bool program;
  u32 number;
  u32 value;
  bool operator==(const MIDI_MESSAGE&) const = default;
};

class cRecordingParser final : public iMIDIparser {
 public:
  // Keeps the engine as the sink that incoming MIDI would be fed to. It counts every call and
  // answers startResult, so a test can make Start fail.
  ERRVAL Start(iMIDIautomationInput* engine, cDRAV*) override {
    sink = engine;
    ++starts;
    return startResult;
  }
  void Stop() override { ++stops; }
  void SendControlChange(u32 channel, u32 controller, u32 value) override {
    std::lock_guard<std::mutex> lock(mMutex);
    // A control change is logged with program false and the controller as its number.
    sent.push_back({channel, false, controller, value});
  }
  void SendProgramChange(u32 channel, u32 program) override {
    std::lock_guard<std::mutex> lock(mMutex);
    // A program change is logged with program true and value 0.
    sent.push_back({channel, true, program, 0});
  }
  std::vector<MIDI_MESSAGE> Sent() {
    std::lock_guard<std::mutex> lock(mMutex);
    return sent;
  }

  iMIDIautomationInput* sink = nullptr;
  ERRVAL startResult = 0;
  int starts = 0;
  int stops = 0;
  std::vector<MIDI_MESSAGE> sent;

 private:
  std::mutex mMutex;
};

class cRecordingPartition final : public iAutomatedPartition {
 public:
  // fetch_or collects every flag ever signalled and signals counts the calls. Both are atomic
  // because MIDI input threads call this while the test reads them.
  void SignalAutomation(u32 flags) override {
    flagsSeen.fetch_or(flags);
    signals.fetch_add(1);
  }
  std::atomic<u32> flagsSeen{0};
  std::atomic<u32> signals{0};
};
