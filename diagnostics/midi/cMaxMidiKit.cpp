/*
 * Implements the kit's calls over platform cMidiInput and cMidiOutput ports. Device numbers are
 * positions in ListMaxMidiDevices, and the list is rebuilt on every lookup. Opens hand out
 * increasing handles from MAX_MIDI_FIRST_HANDLE; inputs and outputs share one counter, and both
 * maps are kept under mLock. On an input port's thread, mTake queues each event under that input's
 * own lock and posts MAX_MIDI_NOTIFY to its window, and GetMidiIn drains the queue. Closing
 * removes an input's entry under mLock and closes its port outside the lock.
 */
#include "diagnostics/midi/cMaxMidiKit.h"

#include "platform/os/Clock.h"

namespace {
constexpr u8 kSystemExclusive = 0xF0;
constexpr u32 kSystemExclusiveBuffers = 4;
constexpr u32 kSystemExclusiveBytes = 256;

// Bytes a message takes by its status byte, the status included.
size_t MessageLength(u8 status) {
  // For channel statuses, C0–DF are two bytes and the rest three. For example, 0xD5 & 0xE0 = 0xC0
  // gives 2, and 0x90 & 0xE0 = 0x80 gives 3.
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 2 : 3;
  // F1 and F3 carry one data byte and F2 carries two; every other system status, F0 included, is
  // sent as the status byte alone.
  if (status == 0xF1 || status == 0xF3) return 2;
  return status == 0xF2 ? 3 : 1;
}

MAX_MIDI_DEVICE DeviceAt(MIDI_DIRECTION direction, u32 device) {
  // A number past the end of the current list gives port "none" with an empty description.
  const std::vector<MAX_MIDI_DEVICE> devices = ListMaxMidiDevices(direction);
  return device < devices.size() ? devices[device] : MAX_MIDI_DEVICE{"none", ""};
}
}  // namespace

// One open input: the platform port, the buffers lent to it for system-exclusive data
// (only their arrival is reported) and the events waiting for GetMidiIn.
struct cMaxMidiKit::INPUT {
  std::string window;
  // Set before the port opens because mTake posts it as the notify's wParam.
  u32 handle = 0;
  // Guards only events: GetMidiIn takes it inside mLock, and mTake takes it alone on the port's
  // thread, never together with mLock.
  std::mutex lock;
  std::deque<MAX_MIDI_EVENT> events;
  // Both arrays live inside this heap record, so the addresses lent to the port stay fixed while
  // the record is alive.
  MIDI_INPUT_BUFFER buffers[kSystemExclusiveBuffers];
  u8 bytes[kSystemExclusiveBuffers][kSystemExclusiveBytes] = {};
  cMidiInput port;  // last: closed first, while the rest is still there
};

cMaxMidiKit::cMaxMidiKit(cUiLoop& loop) : mLoop(loop) {}

cMaxMidiKit::~cMaxMidiKit() {
  // Inputs are moved out under the lock and destroyed when this local goes out of scope after the
  // lock is released, so their ports close without mLock held, as in CloseMidiIn.
  std::map<u32, std::unique_ptr<INPUT>> inputs;
  {
    std::lock_guard<std::mutex> guard(mLock);
    inputs.swap(mInputs);
    mOutputs.clear();
  }
}

u32 cMaxMidiKit::GetNumInDevices() const {
  return static_cast<u32>(ListMaxMidiDevices(MIDI_DIRECTION::INPUT).size());
}

u32 cMaxMidiKit::GetNumOutDevices() const {
  return static_cast<u32>(ListMaxMidiDevices(MIDI_DIRECTION::OUTPUT).size());
}

std::string cMaxMidiKit::GetMidiInDescription(u32 device) const {
  return DeviceAt(MIDI_DIRECTION::INPUT, device).description;
}

std::string cMaxMidiKit::GetMidiOutDescription(u32 device) const {
  return DeviceAt(MIDI_DIRECTION::OUTPUT, device).description;
}

u32 cMaxMidiKit::OpenMidiIn(const std::string& window, u32 device, u32, u32) {
  // Heap-allocated so that raw stays valid for the callback after the unique_ptr moves into
  // mInputs.
  auto input = std::make_unique<INPUT>();
  input->window = window;
  INPUT* raw = input.get();
  {
    std::lock_guard<std::mutex> guard(mLock);
    // The number is consumed even if the open then fails.
    input->handle = mNextHandle++;
  }
  const MIDI_OPEN_STATUS status = input->port.Open(
      DeviceAt(MIDI_DIRECTION::INPUT, device).port, [this, raw](const MIDI_INPUT_EVENT& event) { return mTake(raw, event); });
  // On failure the record and its port are destroyed on return, and 0 is below
  // MAX_MIDI_FIRST_HANDLE, so the caller's IsOpen reads the port as closed.
  if (status.result != MIDI_OPEN_RESULT::OPENED) return 0;
  for (u32 i = 0; i < kSystemExclusiveBuffers; ++i) {
    input->buffers[i] = {input->bytes[i], kSystemExclusiveBytes, 0, 0};
    input->port.AddBuffer(&input->buffers[i]);
  }
  const u32 handle = input->handle;
  // Published only once fully set up; until then mInput cannot find this handle, so StartMidiIn
  // and GetMidiIn calls with it do nothing.
  std::lock_guard<std::mutex> guard(mLock);
  mInputs[handle] = std::move(input);
  return handle;
}

u32 cMaxMidiKit::OpenMidiOut(const std::string&, u32 device, u32, u32) {
  auto output = std::make_unique<cMidiOutput>();
  // Unlike an input, an output takes a handle number only after a successful open.
  if (output->Open(DeviceAt(MIDI_DIRECTION::OUTPUT, device).port).result != MIDI_OPEN_RESULT::OPENED) return 0;
  std::lock_guard<std::mutex> guard(mLock);
  const u32 handle = mNextHandle++;
  mOutputs[handle] = std::move(output);
  return handle;
}

// The caller must hold mLock.
cMaxMidiKit::INPUT* cMaxMidiKit::mInput(u32 handle) {
  const auto found = mInputs.find(handle);
  return found == mInputs.end() ? nullptr : found->second.get();
}

void cMaxMidiKit::StartMidiIn(u32 handle) {
  std::lock_guard<std::mutex> guard(mLock);
  if (INPUT* input = mInput(handle)) input->port.Start();
}

void cMaxMidiKit::StopMidiIn(u32 handle) {
  std::lock_guard<std::mutex> guard(mLock);
  if (INPUT* input = mInput(handle)) input->port.Stop();
}

bool cMaxMidiKit::GetMidiIn(u32 handle, MAX_MIDI_EVENT* event) {
  std::lock_guard<std::mutex> guard(mLock);
  INPUT* input = mInput(handle);
  if (input == nullptr) return false;
  std::lock_guard<std::mutex> queue(input->lock);
  if (input->events.empty()) return false;
  *event = input->events.front();
  input->events.pop_front();
  return true;
}

void cMaxMidiKit::PutMidiOut(u32 handle, const MAX_MIDI_EVENT& event) {
  // data3 is packed but never sent, because MessageLength returns at most 3.
  const u8 bytes[4] = {event.status, event.data1, event.data2, event.data3};
  std::lock_guard<std::mutex> guard(mLock);
  const auto found = mOutputs.find(handle);
  if (found != mOutputs.end()) found->second->Send(bytes, MessageLength(event.status));
}

void cMaxMidiKit::CloseMidiIn(u32 handle) {
  std::unique_ptr<INPUT> input;
  {
    std::lock_guard<std::mutex> guard(mLock);
    const auto found = mInputs.find(handle);
    if (found == mInputs.end()) return;
    input = std::move(found->second);
    mInputs.erase(found);
  }
  input->port.Close();  // outside the lock: a send on a loopback may be delivering to it
}

void cMaxMidiKit::CloseMidiOut(u32 handle) {
  std::lock_guard<std::mutex> guard(mLock);
  mOutputs.erase(handle);
}

// The port's thread: queue the event and tell the window. A system-exclusive message is
// reported by its status alone; its buffer goes straight back.
bool cMaxMidiKit::mTake(INPUT* input, const MIDI_INPUT_EVENT& event) {
  MAX_MIDI_EVENT queued;
  // Stamped when the event arrives, in OS ticks.
  queued.time = OsTickCount();
  if (event.kind == MIDI_INPUT_KIND::SHORT_MESSAGE) {
    queued.status = event.bytes[0];
    queued.data1 = event.count > 1 ? event.bytes[1] : 0;
    // Data bytes the short message lacks stay 0; data3 is never filled.
    queued.data2 = event.count > 2 ? event.bytes[2] : 0;
  } else if (event.kind == MIDI_INPUT_KIND::LONG_DATA) {
    queued.status = kSystemExclusive;
  } else {
    // Other kinds queue nothing and post no notify.
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(input->lock);
    input->events.push_back(queued);
  }
  // One post per event, but the receiving port drains every waiting event on each notify, so later
  // posts can find the queue empty.
  mLoop.Post(input->window, MAX_MIDI_NOTIFY, input->handle);
  return false;
}
