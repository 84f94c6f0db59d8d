// Startup: the steps that bring the core from "card added" to "started", and the LED
// sequence that ends them.
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/PartitionGroupRecords.h"
#include "DRAV/Unit/cDSPunit.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

namespace {
// How long mStartPeriodicThread waits for the new thread to signal its started event; if it waits
// longer, the step fails with ERRVAL_SYSTEM.
constexpr u32 kPeriodicStartWaitMs = 5000;

// LED values for the closing sequence. The start-up steps signal 2, 1, 3 and 4 along the way, and
// the sequence ends dark. Its length is 1000 ms dark, then three blinks of 333 ms lit and 333 ms
// dark, about 3 s in all.
constexpr u8 kLedsOff = 0;
constexpr u8 kLedsAll = 7;
constexpr u32 kLedPauseMs = 1000;
constexpr u32 kLedBlinkMs = 333;
constexpr u32 kLedBlinks = 3;
}  // namespace

// Each step runs only if every earlier step returned 0. The first error is kept in
// mRunnableStatus, which command routing reads through RouteRunnableStatus.
ERRVAL cDRAV::Startup() {
  // Start-up runs once; a second call reports how the first one ended.
  if (mStartupRan) return mRunnableStatus.load();
  // Set before any step can fail, so a failed start-up is never retried.
  mStartupRan = true;
  ERRVAL result = 0;
  if (mCard == nullptr || mUnits.GetCount() == 0) {
    // Without a card interface there is nothing to start and nothing to call.
    result = ERRVAL_NO_DSP_CARDS;
    ErrorMessage(result, "No DSP cards available");
  }
  if (result == 0) result = mCreateThreads();
  if (result == 0) result = mStartAutomation();
  if (result == 0) result = mStartUnits();
  if (result == 0) result = mStartPeriodicThread();
  if (result == 0) result = mStartIOmanager();
  if (result == 0) {
    result = mLoadObjects();
    // The LED sequence follows the object load whatever its result.
    mLedSequence();
  }
  if (result == 0) {
    // The database learns the unit count only after a full start-up.
    mSystemDatabase.SetUnitCount(mUnits.GetCount());
  } else {
    ErrorMessage(result, "Can't run system");
  }
  mRunnableStatus = result;
  return result;
}

// The mutexes come first because the later steps and both threads wait on them. The unit loop
// stops at the first unit whose threads cannot be created and returns that unit's error.
ERRVAL cDRAV::mCreateThreads() {
  LogText("Creating DRAV Threads\n");
  mSystemStateMutex = CreateCorvathMutex();
  mBroadcastMutex = CreateCorvathMutex();
  if (mSystemStateMutex == nullptr || mBroadcastMutex == nullptr) {
    ErrorMessage(ERRVAL_SYNC_OBJECT, "Creating DRAV Threads");
    return ERRVAL_SYNC_OBJECT;
  }
  for (cDSPunit* unit = mFirstUnit(); unit != nullptr; unit = unit->NextUnit()) {
    const ERRVAL result = unit->CreateUnitThreads();
    if (result != 0) return result;
  }
  return 0;
}

ERRVAL cDRAV::mStartAutomation() {
  LogText("Starting Automation\n");
  SignalAllLeds(2);
  const ERRVAL result = mAutomation.Start(this, &mMIDI);
  if (result != 0) ErrorMessage(result, "Starting Automation");
  return result;
}

ERRVAL cDRAV::mStartUnits() {
  LogText("Starting up units\n");
  // Waits on the units in list order; the first unit that fails stops the loop and its error is
  // returned.
  for (cDSPunit* unit = mFirstUnit(); unit != nullptr; unit = unit->NextUnit()) {
    const ERRVAL result = unit->WaitForUnitReady();
    if (result != 0) {
      ErrorMessage(result, "Starting up unit %u", unit->GetUnitID());
      return result;
    }
  }
  return 0;
}

ERRVAL cDRAV::mStartPeriodicThread() {
  LogText("Starting periodic thread\n");
  void* started = CreateCorvathEvent();
  bool ok = started != nullptr;
  if (ok) {
    // Set before the launch because mPeriodicThread loops only while this is nonzero; set later,
    // the thread could end at once.
    mPeriodicRun = 1;
    ok = mPeriodicThreadBlock.LaunchCorvathThread(&cDRAV::PeriodicThread, this,
                                                  CORVATH_PRIORITY_NORMAL, started,
                                                  "DRAV periodic thread") &&
         WaitForCorvathEvent(started, kPeriodicStartWaitMs);
    // The event is deleted whether the wait succeeded or timed out.
    DeleteCorvathEvent(started);
  }
  if (!ok) {
    ErrorMessage(ERRVAL_SYSTEM, "Starting periodic thread");
    return ERRVAL_SYSTEM;
  }
  return 0;
}

ERRVAL cDRAV::mStartIOmanager() {
  LogText("Starting IO manager\n");
  SignalAllLeds(1);
  const ERRVAL result = mIOmanager.Init(mCard, &mIOsink, mUnits.GetCount());
  // The database gets the card table even when Init fails.
  mSystemDatabase.SetIOCardTable(&mIOmanager.GetIOCardTable());
  if (result != 0) {
    ErrorMessage(result, "Starting IO manager");
    return result;
  }
  for (bool doubleSpeed : {false, true}) {
    const PARTITION_GROUP_ROW* row = nullptr;
    // Copies each speed's partition-group rows into the database, counting from 0 until
    // GetPartitionGroupRow returns null.
    for (u32 i = 0; (row = GetPartitionGroupRow(doubleSpeed, i)) != nullptr; ++i)
      mSystemDatabase.SetPartitionGroup(doubleSpeed, i, MakeDatabasePartitionGroup(*row));
  }
  return 0;
}

ERRVAL cDRAV::mLoadObjects() {
  LogText("Loading objects\n");
  SignalAllLeds(3);
  ERRVAL result = mAlgorithms.LoadAlgorithms();
  if (result == 0) {
    mSystemDatabase.SetAlgorithmTable(mAlgorithms.GetAlgorithmTable(),
                                      mAlgorithms.GetAlgorithmCount());
    SignalAllLeds(4);
    mPresets.SetSessionJobs(mAutomation.GetLibrary()->GetFloppyJobs());
    // The preset library gets this object as its owner, so it can call SaveSystemConfig,
    // DefaultSystemState and the other owner methods during its own start-up. It takes its session
    // jobs from the automation library before that.
    result = mPresets.Startup(mWriteableDrive, mSystemDrive, this);
  }
  if (result == 0) result = mAutomation.LoadLibrary(mSystemDrive, mWriteableDrive);
  if (result != 0) ErrorMessage(result, "Loading objects");
  return result;
}

void cDRAV::mLedSequence() {
  SignalAllLeds(kLedsOff);
  OsSleep(kLedPauseMs);
  for (u32 i = 0; i < kLedBlinks; ++i) {
    SignalAllLeds(kLedsAll);
    OsSleep(kLedBlinkMs);
    SignalAllLeds(kLedsOff);
    OsSleep(kLedBlinkMs);
  }
}

void cDRAV::SignalAllLeds(u8 state) {
  // Stored first so that GetLedState reports the value even while the units are still being set.
  mLedState = state;
  for (cDSPunit* unit = mFirstUnit(); unit != nullptr; unit = unit->NextUnit())
    unit->SetLedValue(state);
}
