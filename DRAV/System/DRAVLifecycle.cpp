// Creation, early start, card adding and destruction of the system object, and the
// process-wide functions around it.
#include "DRAV/System/DRAVExports.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/CommandStrings.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/fennapi/iFennocStandard.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/MachineSettings.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {
// Longest wait for the command thread's start signal; EarlyStart returns after it whether or not
// the signal came.
constexpr u32 kCommandThreadStartWaitMs = 5000;

// DSP base addresses of units 0 to 2 at normal and at double speed.
constexpr u32 kBaseAddressNormal[cDRAV::kMaxUnits] = {8, 4, 0};
constexpr u32 kBaseAddressDouble[cDRAV::kMaxUnits] = {12, 6, 0};

// Set by StartupDRAV only once EarlyStart succeeds; DeleteDRAV clears it before deleting.
cDRAV* gInstance = nullptr;
u32 gHostInstance = 0;
void* gHostWindow = nullptr;
// Tags 0 and 1 are never handed out (1 marks the core's own partition commands).
std::atomic<u32> gNextTag{2};

// Copies at most size - 1 characters and always terminates.
void CopyTerminated(char* to, u32 size, const std::string& from) {
  std::snprintf(to, size, "%s", from.c_str());
}
}  // namespace

iDRAVcommandInterface* StartupDRAV(u32 instance, void* window) {
  // A failed start leaves gInstance null, so the next call builds a new object.
  if (gInstance != nullptr) return gInstance;
  gHostInstance = instance;
  gHostWindow = window;
  cDRAV* drav = new (std::nothrow) cDRAV();
  if (drav == nullptr) return nullptr;
  if (drav->EarlyStart() != 0) {
    delete drav;
    return nullptr;
  }
  gInstance = drav;
  return drav;
}

u32 GetCorvathVersionMajor() { return 4; }
u32 GetCorvathVersionMinor() { return 2; }
char GetCorvathBuildType() { return 'R'; }
u32 GetCorvathBuild() { return 3; }

cDRAV* cDRAV::GetInstance() { return gInstance; }

// Defaults are in place before EarlyStart or any load runs.
cDRAV::cDRAV() : mIOsink(this) { SetSystemStateDefaults(&mSystemState); }

ERRVAL cDRAV::EarlyStart() {
  static_assert(kDriveLength == ORVEX_DRIVE_TEXT_MAX + 1, "the writeable drive's text and its terminator");
  std::string drive;
  if (!OsReadWriteableDrive(&drive)) return ERRVAL_SYSTEM;
  CopyTerminated(mWriteableDrive, kDriveLength, drive);
  // The system drive letter with a colon, e.g. C becomes "C:".
  CopyTerminated(mSystemDrive, kDriveLength, std::string(1, OsGetSystemDrive()) + ":");

  char folder[64];
  // The parent folder is made first, then its child for the system drive; snprintf cuts any text
  // longer than 63 characters.
  std::snprintf(folder, sizeof folder, "%s\\Orvex", mWriteableDrive);
  OsCreateFolder(folder);
  std::snprintf(folder, sizeof folder, "%s\\Orvex\\Drive%c", mWriteableDrive, mSystemDrive[0]);
  OsCreateFolder(folder);

  // The rate and its kHz form start at 48000 and 48.0, and SetSampleRate changes them together.
  mSampleRate = 48000;
  mSampleRateKHz = 48.0;

  mQueueGate = CreateCorvathMutex();
  void* started = CreateCorvathEvent();
  // If either object is missing, the event is freed here if it was made, and a created mutex is
  // left for the destructor.
  if (started == nullptr || mQueueGate == nullptr) {
    if (started != nullptr) DeleteCorvathEvent(started);
    return ERRVAL_SYNC_OBJECT;
  }
  if (!mCommandThreadBlock.LaunchCorvathThread(&cDRAV::CommandThread, this,
                                               CORVATH_PRIORITY_ABOVE_NORMAL, started,
                                               "DRAV command thread")) {
    DeleteCorvathEvent(started);
    return ERRVAL_SYSTEM;
  }
  // Only from here on can QueueCommand post; earlier calls are refused.
  mAcceptingCommands = true;
  ERRVAL result = mSystemDatabase.Init();
  // Waits for the thread only when the database started; on failure StartupDRAV deletes the
  // object, and the destructor ends the launched thread.
  if (result == 0) WaitForCorvathEvent(started, kCommandThreadStartWaitMs);
  DeleteCorvathEvent(started);
  return result;
}

ERRVAL cDRAV::AddReverbCard(iFennocStandard* card) {
  // The card can be set once; mCard is assigned only after the CMIX database initialises, so a
  // failed initialisation lets another call try again.
  if (mCard != nullptr) {
    ErrorMessage(ERRVAL_UNDEFINED, "AddReverbCard: the card interface is already set");
    return ERRVAL_UNDEFINED;
  }
  if (card == nullptr) return ERRVAL_NO_DSP_CARDS;
  ERRVAL result = mCMIXdatabase.Initialise(card, this);
  if (result != 0) return result;
  mCard = card;
  result = card->GetConfiguration(&mConfiguration);
  if (result != 0) return result;
  u32 count = mConfiguration.unitCount;
  if (count == 0) return ERRVAL_NO_DSP_CARDS;
  // The base address tables hold kMaxUnits entries, so cards reported beyond that get no unit.
  if (count > kMaxUnits) {
    ErrorMessage(ERRVAL_NO_DSP_CARDS, "%u DSP cards reported; using the first %u", count, kMaxUnits);
    count = kMaxUnits;
  }
  for (u32 i = 0; i < count; ++i) {
    cDSPunit* unit = new (std::nothrow) cDSPunit(this, i, &mConfiguration.unit[i], card,
                                                 kBaseAddressNormal[i], kBaseAddressDouble[i],
                                                 mAutomation.GetPartitionInterface());
    // Units made before a failed allocation stay in the list.
    if (unit == nullptr) return ERRVAL_NO_MEMORY;
    mUnits.ListInsertLast(unit);
  }
  return 0;
}

void cDRAV::DeleteDRAV() {
  // Cleared first so StartupDRAV cannot hand out the object being deleted.
  if (gInstance == this) gInstance = nullptr;
  delete this;
}

// fetch_add returns the value before the add, so the first tag is 2.
u32 cDRAV::CreateTag() { return gNextTag.fetch_add(1); }

iFennocStandard* cDRAV::GetFennoc() { return mCard; }

ERRVAL cDRAV::GetRunnableStatus() { return mRunnableStatus.load(); }

bool cDRAV::GetDoublespeed() { return mCard != nullptr && mCard->GetDoublespeedMixer(); }

bool cDRAV::FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) {
  return mAutomation.FetchTimecode(time, rate);
}

const char* cDRAV::GetCommandString(COMMAND command) { return FindCommandString(command); }

cDSPunit* cDRAV::mFirstUnit() const { return static_cast<cDSPunit*>(mUnits.ListFirst()); }

// Matches on the unit's own ID, not its place in the list; returns null when none matches.
cDSPunit* cDRAV::FindUnit(u32 index) {
  for (cDSPunit* unit = mFirstUnit(); unit != nullptr;
       unit = unit->NextUnit()) {
    if (unit->GetUnitID() == index) return unit;
  }
  return nullptr;
}

iCommandUnit* cDRAV::RouteFindUnit(u32 unit) { return FindUnit(unit); }

cDRAV::~cDRAV() {
  // User interfaces are detached first, then the periodic and command threads are ended, all
  // before automation stops and the units are deleted.
  mDetachAllUIs();

  mPeriodicRun = 0;
  WaitForCorvathThreadEnd(&mPeriodicThreadBlock, CORVATH_INFINITE);

  if (mCommandThreadBlock.IsLaunched()) {
    // Held so no QueueCommand can post between the refusal and the exit message.
    WaitForCorvathMutex(mQueueGate, CORVATH_INFINITE);
    mAcceptingCommands = false;
    const bool posted = mCommandThreadBlock.PostCorvathThreadMessage(kMsgExit, 0);
    ReleaseCorvathMutex(mQueueGate);
    if (!posted) {
      // The ring is full: the thread works through it and then finds the refused gate.
      ErrorMessage(ERRVAL_COMMAND_QUEUE_FULL, "Sending shutdown");
      mCommandThreadBlock.SetCorvathThreadFlags(kFlagExit);
    }
    WaitForCorvathThreadEnd(&mCommandThreadBlock, CORVATH_INFINITE);
  }

  mAutomation.Stop();
  mDeleteUnits();
  // A unit that stored its record while the command thread was ending asked for a save
  // that thread no longer runs: the record is final now, so it is written here.
  mSaveSystemState();
  mPresets.Stop();
  // Every thread that may use the two mutexes has ended.
  if (mBroadcastMutex != nullptr) DeleteCorvathMutex(mBroadcastMutex);
  if (mSystemStateMutex != nullptr) DeleteCorvathMutex(mSystemStateMutex);
  if (mQueueGate != nullptr) DeleteCorvathMutex(mQueueGate);
}

void cDRAV::mDeleteUnits() { mUnits.ListDeleteList(); }
