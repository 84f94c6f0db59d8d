#pragma once
// The console's MIDI ports on the port kit: one output port (device 1) and one input port
// (device 0). The input port's window is a loop target: when the kit notifies it, it
// fetches the events and keeps the last short message (anything but system-exclusive)
// with a received flag. Everything runs on the loop's thread.
#include "diagnostics/midi/cMaxMidiKit.h"
#include "platform/ui/iUiTarget.h"

inline constexpr const char* MAX_MIDI_IN_WINDOW = "CMaxMidiInWnd";
inline constexpr const char* MAX_MIDI_OUT_WINDOW = "CMaxMidiOutWnd";
constexpr u32 MIDI_PORTS_INPUT_DEVICE = 0;
constexpr u32 MIDI_PORTS_OUTPUT_DEVICE = 1;

class cMidiInPort : public iUiTarget {
 public:
  cMidiInPort(cMaxMidiKit& kit, cUiLoop& loop, u32 device);
  ~cMidiInPort() override;

  // Closes what is open and opens a device (options MAX_MIDI_OPTIONS); false when the kit
  // gives no handle (the port stays closed).
  bool Open(u32 device);
  bool Open() { return Open(mDevice); }
  void Close();
  void Start();
  void Stop();
  bool IsOpen() const { return mHandle >= MAX_MIDI_FIRST_HANDLE; }
  u32 Device() const { return mDevice; }
  const std::string& Description() const { return mDescription; }

  bool Received() const { return mReceived; }
  void ClearReceived() { mReceived = false; }
  const MAX_MIDI_EVENT& LastMessage() const { return mLast; }

  void OnUiMessage(const UI_MESSAGE& message) override;
  void OnUiTimer(u32) override {}

 private:
  cMaxMidiKit& mKit;
  cUiLoop& mLoop;
  u32 mDevice;
  u32 mHandle = 0;
  std::string mDescription;
  MAX_MIDI_EVENT mLast;
  bool mReceived = false;
};

class cMidiOutPort {
 public:
  cMidiOutPort(cMaxMidiKit& kit, u32 device) : mKit(kit), mDevice(device) {}
  ~cMidiOutPort() { Close(); }

  bool Open(u32 device);
  bool Open() { return Open(mDevice); }
  void Close();
  bool IsOpen() const { return mHandle >= MAX_MIDI_FIRST_HANDLE; }
  u32 Device() const { return mDevice; }
  const std::string& Description() const { return mDescription; }
  // Nothing when closed.
  void Put(const MAX_MIDI_EVENT& event);

 private:
  cMaxMidiKit& mKit;
  u32 mDevice;
  u32 mHandle = 0;
  std::string mDescription;
};

class cMidiPorts {
 public:
  explicit cMidiPorts(cUiLoop& loop);
  // What creating the dialog's window does: the output opens device 1, the input device 0.
  void OpenDevices();

  cMaxMidiKit& Kit() { return mKit; }
  cMidiInPort& Input() { return mInput; }
  cMidiOutPort& Output() { return mOutput; }

 private:
  cMaxMidiKit mKit;
  cMidiOutPort mOutput;
  cMidiInPort mInput;
};
