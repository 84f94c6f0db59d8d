/*
 * Wraps the kit in one input port and one output port. Each port object keeps a device number, the
 * kit handle (below MAX_MIDI_FIRST_HANDLE when closed) and the description read at its last open.
 * The input registers itself as the loop target MAX_MIDI_IN_WINDOW, the same window name it passes
 * to OpenMidiIn, so the kit's notifies come back to its OnUiMessage.
 */
#include "diagnostics/midi/cMidiPorts.h"

cMidiInPort::cMidiInPort(cMaxMidiKit& kit, cUiLoop& loop, u32 device) : mKit(kit), mLoop(loop), mDevice(device) {
  mLoop.AddTarget(MAX_MIDI_IN_WINDOW, this);
}

cMidiInPort::~cMidiInPort() {
  Close();
  mLoop.RemoveTarget(MAX_MIDI_IN_WINDOW);
}

bool cMidiInPort::Open(u32 device) {
  // Closing first means every open, even of the same device, gets a new handle from the kit.
  Close();
  mDevice = device;
  mDescription = mKit.GetMidiInDescription(device);
  mHandle = mKit.OpenMidiIn(MAX_MIDI_IN_WINDOW, device, 0, MAX_MIDI_OPTIONS);
  return IsOpen();
}

void cMidiInPort::Close() {
  if (IsOpen()) mKit.CloseMidiIn(mHandle);
  mHandle = 0;
}

void cMidiInPort::Start() {
  if (IsOpen()) mKit.StartMidiIn(mHandle);
}

void cMidiInPort::Stop() {
  if (IsOpen()) mKit.StopMidiIn(mHandle);
}

void cMidiInPort::OnUiMessage(const UI_MESSAGE& message) {
  // A notify carrying an older handle, or one arriving after Close, is ignored.
  if (message.id != MAX_MIDI_NOTIFY || !IsOpen() || message.wParam != mHandle) return;
  MAX_MIDI_EVENT event;
  while (mKit.GetMidiIn(mHandle, &event)) {
    // System-exclusive arrivals are drained from the queue but do not count as received.
    if (event.status == 0xF0) continue;
    mLast = event;
    mReceived = true;
  }
}

bool cMidiOutPort::Open(u32 device) {
  Close();
  mDevice = device;
  mDescription = mKit.GetMidiOutDescription(device);
  mHandle = mKit.OpenMidiOut(MAX_MIDI_OUT_WINDOW, device, 0, MAX_MIDI_OPTIONS);
  return IsOpen();
}

void cMidiOutPort::Close() {
  if (IsOpen()) mKit.CloseMidiOut(mHandle);
  mHandle = 0;
}

void cMidiOutPort::Put(const MAX_MIDI_EVENT& event) {
  if (IsOpen()) mKit.PutMidiOut(mHandle, event);
}

cMidiPorts::cMidiPorts(cUiLoop& loop)
    : mKit(loop), mOutput(mKit, MIDI_PORTS_OUTPUT_DEVICE), mInput(mKit, loop, MIDI_PORTS_INPUT_DEVICE) {}

void cMidiPorts::OpenDevices() {
  mOutput.Open();
  mInput.Open();
}
