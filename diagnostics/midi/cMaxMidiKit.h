#pragma once
// The stand-in of the other vendor's MIDI port kit that the console's MIDI commands use,
// with the kit's calls over the platform's MIDI ports. A handle of 33 or more is an open
// port (less is a failure). An input queues what arrives and notifies its window (a
// loop target) with MAX_MIDI_NOTIFY; the window fetches the events with GetMidiIn on the
// loop's thread. Thread-safe.
#include "diagnostics/midi/MaxMidiKitDevices.h"
#include "platform/midi/cMidiInput.h"
#include "platform/midi/cMidiOutput.h"
#include "platform/ui/cUiLoop.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The options value the console passes to both opens.
constexpr u32 MAX_MIDI_OPTIONS = 0x13320;
constexpr u32 MAX_MIDI_FIRST_HANDLE = 33;
// The message an input window receives when events wait (wParam: the handle).
constexpr u32 MAX_MIDI_NOTIFY = 0x3C3;
constexpr u32 MAX_MIDI_VERSION = 0x0100;

// The kit's event record.
struct MAX_MIDI_EVENT {
  u32 time = 0;
  u8 status = 0;
  u8 data1 = 0;
  u8 data2 = 0;
  u8 data3 = 0;
};

class cMaxMidiKit {
 public:
  explicit cMaxMidiKit(cUiLoop& loop);
  ~cMaxMidiKit();
  cMaxMidiKit(const cMaxMidiKit&) = delete;
  cMaxMidiKit& operator=(const cMaxMidiKit&) = delete;

  u32 GetMaxMidiVersion() const { return MAX_MIDI_VERSION; }
  u32 GetNumInDevices() const;
  u32 GetNumOutDevices() const;
  // The device's name, or an empty text for a device that is not there.
  std::string GetMidiInDescription(u32 device) const;
  std::string GetMidiOutDescription(u32 device) const;

  // A handle, or 0 when the device is not there or does not open.
  u32 OpenMidiIn(const std::string& window, u32 device, u32 reserved, u32 options);
  u32 OpenMidiOut(const std::string& window, u32 device, u32 reserved, u32 options);
  void StartMidiIn(u32 handle);
  void StopMidiIn(u32 handle);
  // The oldest event that arrived, or false when none waits.
  bool GetMidiIn(u32 handle, MAX_MIDI_EVENT* event);
  // Sends the event's message at once: as many bytes as its status needs.
  void PutMidiOut(u32 handle, const MAX_MIDI_EVENT& event);
  void CloseMidiIn(u32 handle);
  void CloseMidiOut(u32 handle);

 private:
  struct INPUT;
  bool mTake(INPUT* input, const MIDI_INPUT_EVENT& event);
  INPUT* mInput(u32 handle);

  cUiLoop& mLoop;
  mutable std::mutex mLock;
  u32 mNextHandle = MAX_MIDI_FIRST_HANDLE;
  std::map<u32, std::unique_ptr<INPUT>> mInputs;
  std::map<u32, std::unique_ptr<cMidiOutput>> mOutputs;
};
