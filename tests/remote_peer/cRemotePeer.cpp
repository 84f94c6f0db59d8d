/*
 * Plays a remote on a serial line with two threads. The reader feeds each line byte to the frame
 * decoder, stores each complete record, applies records that are not system messages to the screen
 * model, and answers system messages. The clock sends the heartbeat and the expiries of due
 * timers. mLock guards the decoder, screen, records and counts, and mWriteLock keeps frames from
 * two threads from interleaving on the line. mChangeEvent wakes WaitUntil after a change, and
 * mClockEvent makes the clock recompute its sleep.
 */
#include "tests/remote_peer/cRemotePeer.h"

#include "platform/os/Clock.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr u8 KIND_SYSTEM_MESSAGE = 5;
constexpr u16 CSYS_VREBOOT = 2;
constexpr u16 CSYS_REQUEST_FIRMWARE_VERSION = 3;
constexpr u16 CSYS_REQUEST_BOOT_PREFERENCE = 4;
constexpr u16 CSYS_RUN_APP = 7;
constexpr u16 CSYS_ARE_YOU_THERE = 9;
constexpr u8 PSYS_FIRMWARE_VERSION = 2;
constexpr u8 PSYS_APP_RUNNING = 7;
constexpr u8 PSYS_REQUEST_BOOT_INSTRUCTION = 8;
constexpr u32 READ_POLL_MS = 100;
constexpr u32 WRITE_STALL_MS = 2000;

// Holds the mutex for its scope, waiting without limit, so that every return path releases it.
class cLocked {
public:
  explicit cLocked(void* lock) : mLock(lock) { WaitForCorvathMutex(mLock, CORVATH_INFINITE); }
  ~cLocked() { ReleaseCorvathMutex(mLock); }
  cLocked(const cLocked&) = delete;
  cLocked& operator=(const cLocked&) = delete;

private:
  void* mLock;
};

}  // namespace

cRemotePeer::cRemotePeer(const REMOTE_PEER_OPTIONS& options)
    : mOptions(options), mOwnPair(true) {
  // mDevicePath stays empty when no pair can be made, which is how DevicePath reports the failure.
  if (mPort.OpenPseudoTerminal()) mDevicePath = mPort.SlavePath();
}

cRemotePeer::cRemotePeer(const std::string& devicePath, const REMOTE_PEER_OPTIONS& options)
    : mOptions(options) {
  if (mPort.Open(devicePath.c_str())) mDevicePath = devicePath;
}

cRemotePeer::~cRemotePeer() {
  // Both threads must be joined before the port is closed and the events and mutexes they use are
  // deleted.
  Stop();
  mPort.Close();
  DeleteCorvathEvent(mClockEvent);
  DeleteCorvathEvent(mChangeEvent);
  DeleteCorvathMutex(mWriteLock);
  DeleteCorvathMutex(mLock);
}

bool cRemotePeer::mLaunch(cCorvathThreadBlock* block, void (*body)(void*), const char* name) {
  void* started = CreateCorvathEvent();
  const bool launched = block->LaunchCorvathThread(body, this, CORVATH_PRIORITY_NORMAL, started, name);
  // The result reports only whether the launch call succeeded; the wait on the started event is
  // bounded and its outcome is not checked.
  if (launched) WaitForCorvathEvent(started, 10000);
  DeleteCorvathEvent(started);
  return launched;
}

bool cRemotePeer::Start() {
  if (!mPort.IsOpen() || mRunning.load() != 0) return false;
  // Set before launching, because both thread bodies loop only while it is nonzero.
  mRunning = 1;
  if (!mLaunch(&mReader, mReaderThread, "Remote Peer Reader") ||
      !mLaunch(&mClock, mClockThread, "Remote Peer Clock")) {
    // Stop joins only when mRunning is set; the threads that did launch see it cleared and leave.
    Stop();
    return false;
  }
  return true;
}

void cRemotePeer::Stop() {
  // The exchange makes a second Stop, such as the destructor's after an explicit one, return at
  // once. Setting the clock event cuts the clock's sleep short, and the reader sees the flag
  // within one read poll.
  if (mRunning.exchange(0) == 0) return;
  SetCorvathEvent(mClockEvent);
  WaitForCorvathThreadEnd(&mClock, CORVATH_INFINITE);
  WaitForCorvathThreadEnd(&mReader, CORVATH_INFINITE);
}

void cRemotePeer::SetSilent(bool silent) {
  mSilent = silent ? 1 : 0;
  // Wakes the clock so that it stops or resumes the heartbeat now instead of after its current
  // sleep.
  SetCorvathEvent(mClockEvent);
}

void cRemotePeer::SetFirmwareVersion(u8 major, u8 minor, u8 letter, u8 build) {
  cLocked locked(mLock);
  mOptions.firmware[0] = major;
  mOptions.firmware[1] = minor;
  mOptions.firmware[2] = letter;
  mOptions.firmware[3] = build;
}

bool cRemotePeer::mWrite(const std::vector<u8>& bytes) {
  // The reader thread answers and the clock thread beats at the same time; this lock keeps their
  // bytes apart. True only when the serial layer reports OK.
  cLocked locked(mWriteLock);
  return mPort.Write(bytes.data(), static_cast<u32>(bytes.size()), WRITE_STALL_MS) ==
         SERIAL_RESULT::OK;
}

bool cRemotePeer::SendRecord(const std::vector<u8>& payload) { return mWrite(EncodePeerFrame(payload)); }
bool cRemotePeer::SendRawBytes(const std::vector<u8>& bytes) { return mWrite(bytes); }
// The first payload byte is the record kind: {1, key, state} for a key, and 2, 3, 4 and 6 for the
// records below.
bool cRemotePeer::SendKey(u8 key, u8 state) { return SendRecord({1, key, state}); }
bool cRemotePeer::SendFader(u8 fader, u8 position) { return SendRecord({2, fader, position}); }
bool cRemotePeer::SendJoystick(u8 x, u8 y) { return SendRecord({3, x, y}); }
bool cRemotePeer::SendTimerExpired(u8 id) { return SendRecord({4, id}); }
bool cRemotePeer::SendKeyboardKey(u8 virtualKey, u8 state) { return SendRecord({6, virtualKey, state}); }

bool cRemotePeer::SendSystemMessage(u8 id, const std::vector<u8>& data) {
  std::vector<u8> record{KIND_SYSTEM_MESSAGE, id};
  std::copy(data.begin(), data.end(), std::back_inserter(record));
  return SendRecord(record);
}

bool cRemotePeer::FireTimer(u8 id) {
  {
    cLocked locked(mLock);
    // The timer is ended under the lock, and the frame is sent after the lock is released so that
    // a slow write never holds mLock.
    if (!mScreen.ExpireTimer(id)) return false;
  }
  mChanged();
  return SendTimerExpired(id);
}

void cRemotePeer::mReaderThread(void* argument) {
  auto* self = static_cast<cRemotePeer*>(argument);
  while (self->mRunning.load() != 0) {
    u8 byte;
    // The short poll lets Stop's cleared flag be seen within READ_POLL_MS even on a quiet line.
    const SERIAL_RESULT result = self->mPort.ReadByte(&byte, READ_POLL_MS);
    if (result == SERIAL_RESULT::TIMEOUT) continue;
    // On a pair of the peer's own the mainframe's end was closed (a link stopped); the next
    // opener is read as the line comes back.
    if (result == SERIAL_RESULT::HANGUP && self->mOwnPair) continue;
    if (result != SERIAL_RESULT::OK) {
      // A device that hung up or failed is the far side gone for good; a cancelled read is
      // our own Stop.
      if (result != SERIAL_RESULT::CANCELLED) self->mLineClosed = 1;
      self->mChanged();
      return;
    }
    // While silent, bytes are read and discarded without reaching the decoder.
    if (self->mSilent.load() != 0) continue;
    bool complete;
    std::vector<u8> record;
    {
      // The decoder is read from other threads through BadFrames and BareFlowBytes. The payload is
      // copied before unlocking, so mReceive works on its own copy.
      cLocked locked(self->mLock);
      complete = self->mDecoder.Feed(byte);
      if (complete) record = self->mDecoder.Payload();
    }
    if (complete) self->mReceive(record);
  }
}

void cRemotePeer::mReceive(const std::vector<u8>& record) {
  u16 systemId = 0;
  bool isSystem = false;
  {
    cLocked locked(mLock);
    mRecords.push_back(record);
    // A system message needs at least 6 bytes, and its id is bytes 2 and 3, low first: {5, x, 9,
    // 0, ...} gives 9, "are you there". A shorter kind-5 record goes to the screen model.
    if (!record.empty() && record[0] == KIND_SYSTEM_MESSAGE && record.size() >= 6) {
      isSystem = true;
      systemId = static_cast<u16>(record[2] | (record[3] << 8));
      ++mSystemMessages[systemId];
    } else {
      mScreen.Apply(record, OsTickCount());
    }
  }
  mChanged();
  SetCorvathEvent(mClockEvent);  // a timer may have started or stopped
  // The answer is made after mLock is released, because the answer paths take mLock again
  // themselves.
  if (isSystem && mOptions.answers) mAnswerSystemMessage(systemId);
}

// The remote's side of the handshake, as the protocol's tables give it: a restart request
// restarts the application, a boot firmware that is asked whether it is there asks what to
// boot, and the version request is answered with the firmware version. Everything else (the
// keep-alive among it) is not answered.
void cRemotePeer::mAnswerSystemMessage(u16 id) {
  switch (id) {
    case CSYS_VREBOOT:
      {
        // The restarted application has forgotten everything on its screen.
        cLocked locked(mLock);
        mScreen.Clear();
      }
      // 10 by default; BootFirmwarePeerOptions makes it 6.
      SendSystemMessage(mOptions.rebootAnswer);
      break;
    case CSYS_REQUEST_FIRMWARE_VERSION: {
      std::vector<u8> version;
      {
        cLocked locked(mLock);
        version.assign(mOptions.firmware, mOptions.firmware + 4);
      }
      SendSystemMessage(PSYS_FIRMWARE_VERSION, version);
      break;
    }
    case CSYS_ARE_YOU_THERE:
      SendSystemMessage(PSYS_REQUEST_BOOT_INSTRUCTION);
      break;
    case CSYS_RUN_APP:
      SendSystemMessage(PSYS_APP_RUNNING);
      break;
    case CSYS_REQUEST_BOOT_PREFERENCE:
      if (mOptions.bootPreference != 0) SendSystemMessage(mOptions.bootPreference);
      break;
    default:
      break;
  }
}

void cRemotePeer::mClockThread(void* argument) { static_cast<cRemotePeer*>(argument)->mRunClock(); }

// Sends the heartbeat and, unless the test fires them, the expiries of due timers; sleeps
// on the clock event until the next of these is due or something changed.
void cRemotePeer::mRunClock() {
  // Starting at now makes the first heartbeat go out on the first pass.
  u32 nextHeartbeat = OsTickCount();
  while (mRunning.load() != 0) {
    const u32 now = OsTickCount();
    u32 wait = mOptions.heartbeatMs;
    if (mSilent.load() == 0) {
      // The signed difference survives tick wraparound: with next at 0xFFFFFFF0 and now at 0x10,
      // the difference is 0x20, so the heartbeat is due.
      if (mOptions.applicationRunning && static_cast<s32>(now - nextHeartbeat) >= 0) {
        SendSystemMessage(PSYS_APP_RUNNING);
        nextHeartbeat = now + mOptions.heartbeatMs;
      }
      if (mOptions.applicationRunning) wait = nextHeartbeat - now;
      if (!mOptions.manualTimers) {
        std::vector<u8> due;
        {
          cLocked locked(mLock);
          due = mScreen.DueTimers(now);
          for (u8 id : due) mScreen.ExpireTimer(id);
          for (const auto& [id, object] : mScreen.Objects()) {
            if (auto timer = mScreen.Timer(id)) {
              // A deadline already passed gives a negative signed value and is skipped. With wait
              // 1000 and a deadline 300 ticks ahead, the clock sleeps 300.
              const u32 left = timer->deadlineTick - now;
              if (static_cast<s32>(left) > 0 && left < wait) wait = left;
            }
          }
        }
        // Sent after the lock is released, in the order DueTimers gave.
        for (u8 id : due) SendTimerExpired(id);
        if (!due.empty()) mChanged();
      }
    }
    // Stop, SetSilent and every received record set this event, so the sleep ends early when the
    // wait computed above is stale.
    WaitForCorvathEvent(mClockEvent, wait);
  }
}

void cRemotePeer::mChanged() const { SetCorvathEvent(mChangeEvent); }

std::vector<std::vector<u8>> cRemotePeer::Records() const {
  cLocked locked(mLock);
  return mRecords;
}

size_t cRemotePeer::RecordCount() const {
  cLocked locked(mLock);
  return mRecords.size();
}

u32 cRemotePeer::SystemMessageCount(u16 id) const {
  cLocked locked(mLock);
  auto found = mSystemMessages.find(id);
  return found == mSystemMessages.end() ? 0 : found->second;
}

u32 cRemotePeer::BadFrames() const {
  cLocked locked(mLock);
  return mDecoder.BadFrames();
}

u32 cRemotePeer::BareFlowBytes() const {
  cLocked locked(mLock);
  return mDecoder.BareFlowBytes();
}

void cRemotePeer::InspectScreen(const std::function<void(const cRemoteScreenModel&)>& fn) const {
  cLocked locked(mLock);
  fn(mScreen);
}

bool cRemotePeer::HasObject(u8 id) const {
  cLocked locked(mLock);
  return mScreen.HasObject(id);
}

bool cRemotePeer::IsTimerRunning(u8 id) const {
  cLocked locked(mLock);
  return mScreen.IsTimerRunning(id);
}

bool cRemotePeer::WaitUntil(const std::function<bool()>& condition, u32 timeoutMs) const {
  const u32 begin = OsTickCount();
  for (;;) {
    if (condition()) return true;
    // The unsigned subtraction of ticks stays right across wraparound. With timeoutMs 500 and 120
    // spent, the next sleep is at most 380.
    const u32 spent = OsTickCount() - begin;
    if (spent >= timeoutMs) return false;
    WaitForCorvathEvent(mChangeEvent, timeoutMs - spent);
  }
}
