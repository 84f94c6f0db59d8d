// Attached user interfaces and the notifications the core sends them.
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/iDRAVuserInterface.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Enums.h"

#include <cstdio>
#include <new>

namespace {
constexpr u32 kTextLength = 256;
constexpr u32 kFaultTextLength = 110;

// The node of an attached user interface, or null.
cListReferenceHanger* FindNode(const cList& list, iDRAVuserInterface* ui) {
  for (auto* node = static_cast<cListReferenceHanger*>(list.ListFirst()); node != nullptr;
       node = node->NextReferenceHanger()) {
    if (node->GetReference() == ui) return node;
  }
  return nullptr;
}

// Holds the broadcast mutex for one scope; a core without the mutex (Startup has not
// created it yet) has nobody to deliver to, since attaching takes the mutex too.
class cBroadcastLock {
 public:
  explicit cBroadcastLock(void* mutex)
      : mMutex(mutex), mHeld(mutex != nullptr && WaitForCorvathMutex(mutex, CORVATH_INFINITE)) {}
  ~cBroadcastLock() {
    if (mHeld) ReleaseCorvathMutex(mMutex);
  }
  bool Held() const { return mHeld; }

 private:
  void* mMutex;
  bool mHeld;
};
}  // namespace

bool cDRAV::AttachUI(iDRAVuserInterface* ui) {
  cBroadcastLock lock(mBroadcastMutex);
  if (!lock.Held() || ui == nullptr || mUIsClosing) return false;
  if (FindNode(mAttachedUIs, ui) != nullptr) return true;
  auto* node = new (std::nothrow) cListReferenceHanger(ui);
  if (node == nullptr) return false;
  mAttachedUIs.ListInsertLast(node);
  ui->SetSystemDatabase(&mSystemDatabase);
  return true;
}

// A user interface that the destructor has already taken off the list is not listed, so
// this returns false at once. The destructor then calls its DetachFromDRAV, which waits
// for the user interface's calls into the core in flight, this one among them.
bool cDRAV::DetachUI(iDRAVuserInterface* ui) {
  cBroadcastLock lock(mBroadcastMutex);
  if (!lock.Held()) return false;
  cListReferenceHanger* node = FindNode(mAttachedUIs, ui);
  if (node == nullptr) return false;
  mAttachedUIs.ListRemove(node);
  delete node;
  ui->SetSystemDatabase(nullptr);
  return true;
}

void cDRAV::mDetachAllUIs() {
  // Nothing attaches without the broadcast mutex, so without it the list is empty.
  if (mBroadcastMutex == nullptr) return;
  cList detaching;
  {
    cBroadcastLock lock(mBroadcastMutex);
    mUIsClosing = true;
    while (cListHanger* node = mAttachedUIs.ListRemoveFirst()) detaching.ListInsertLast(node);
  }
  // Without the broadcast mutex: a user interface's detach waits for its calls in flight,
  // and one of them may be waiting for the broadcast mutex (a text it broadcasts, or its
  // own DetachUI).
  while (cListHanger* node = detaching.ListRemoveFirst()) {
    auto* reference = static_cast<cListReferenceHanger*>(node);
    static_cast<iDRAVuserInterface*>(reference->GetReference())->DetachFromDRAV();
    delete reference;
  }
}

void cDRAV::SendToUIs(cAsynchronousDatabaseResponse* response) {
  cBroadcastLock lock(mBroadcastMutex);
  if (!lock.Held()) return;
  for (auto* node = static_cast<cListReferenceHanger*>(mAttachedUIs.ListFirst()); node != nullptr;
       node = node->NextReferenceHanger()) {
    static_cast<iDRAVuserInterface*>(node->GetReference())->DatabaseResponseHandler(response);
  }
}

void cDRAV::StdoutServer(const char* text) {
  cBroadcastLock lock(mBroadcastMutex);
  if (!lock.Held()) return;
  for (auto* node = static_cast<cListReferenceHanger*>(mAttachedUIs.ListFirst()); node != nullptr;
       node = node->NextReferenceHanger()) {
    static_cast<iDRAVuserInterface*>(node->GetReference())->Stdout(text);
  }
}

void cDRAV::BroadcastValue(DATABASE_RESPONSE_TYPE type, u32 value, u32 originatorTag) {
  cAsynchronousDatabaseResponse response(type, 0, 0, originatorTag);
  response.SetWord(0, value);
  SendToUIs(&response);
}

void cDRAV::BroadcastText(const char* text) {
  cAsynchronousDatabaseResponse response(RESPONSE_TEXT_MESSAGE);
  response.SetText(0, text, kTextLength + 1);
  SendToUIs(&response);
}

void cDRAV::BroadcastRestore(bool started) {
  cAsynchronousDatabaseResponse response(RESPONSE_SYSTEM_RESTORE);
  response.SetByte(0, started ? 1 : 0);
  SendToUIs(&response);
}

void cDRAV::BroadcastJitter(bool jitter) {
  mSystemDatabase.SetJitterStatus(jitter);
  BroadcastValue(RESPONSE_JITTER, jitter ? 1 : 0);
}

void cDRAV::BroadcastDSPfault(u32 unit, u32 z80, u32 chip, ERRVAL code, const char* text) {
  char cut[kFaultTextLength + 1];
  std::snprintf(cut, sizeof cut, "%s", text != nullptr ? text : "");
  u32 hours = 0, minutes = 0, seconds = 0;
  GetCorvathUptime(&hours, &minutes, &seconds);

  char withUptime[RESPONSE_DSP_FAULT_TEXT_SIZE];
  std::snprintf(withUptime, sizeof withUptime, "%s::Uptime %u:%02u:%02u", cut, hours, minutes,
                seconds);
  cAsynchronousDatabaseResponse fault(RESPONSE_DSP_FAULT, unit);
  fault.SetWord(0, z80);
  fault.SetWord(1, chip);
  fault.SetWord(2, static_cast<u32>(code));
  fault.SetText(RESPONSE_DSP_FAULT_TEXT_OFFSET, withUptime, RESPONSE_DSP_FAULT_TEXT_SIZE);
  SendToUIs(&fault);

  char line[kTextLength + 1];
  std::snprintf(line, sizeof line, "DSP FAULT:: U:%u Z:%u L:%u T:%u:%02u:%02u\n  %s\n  %s", unit,
                z80, chip, hours, minutes, seconds, FindErrvalString(code), cut);
  BroadcastText(line);
  LogText("%s", line);
}

void cDRAV::SetSampleRate(u32 rate) {
  if (rate == mSampleRate.load()) return;
  mSampleRate = rate;
  mSampleRateKHz = rate / 1000.0;
  for (cDSPunit* unit = mFirstUnit(); unit != nullptr; unit = unit->NextUnit())
    unit->SignalSampleRateChange();
  mSystemDatabase.SetSampleRate(rate);
  BroadcastValue(RESPONSE_SAMPLE_RATE, rate);
}
