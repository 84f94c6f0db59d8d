#pragma once
// MIDI input and output of the control core: input device 0 and output device 1 of the
// platform's MIDI device map. The input callback assembles MIDI time code at once and
// posts everything else to the "Sysex Thread", which answers identity requests, turns the
// maker's commands into core commands, keeps the banks and hands program and controller
// changes to the automation engine; the engine's mirror sends through the output.
#include "DRAV/MIDI/cMIDIcommandRecords.h"
#include "DRAV/MIDI/cMIDImessageHandler.h"
#include "DRAV/MIDI/iMIDIparser.h"
#include "foundation/CorvathThread.h"
#include "platform/midi/MidiInputEvents.h"
#include "platform/midi/cMidiInput.h"
#include "platform/midi/cMidiOutput.h"

#include <atomic>
#include <memory>

class iIOChoices;

// What the parser needs of the core: its command queue and the I/O choices.
struct MIDI_PARSER_CORE {
  MIDI_COMMAND_QUEUE queue;
  const iIOChoices* choices = nullptr;
};

constexpr u32 MIDI_INPUT_BUFFER_COUNT = 8;
constexpr u32 MIDI_INPUT_BUFFER_BYTES = 128;

class cMIDIparser final : public iMIDIparser {
 public:
  cMIDIparser() = default;
  // Frees the command records left; the core has completed them by then.
  ~cMIDIparser();
  cMIDIparser(const cMIDIparser&) = delete;
  cMIDIparser& operator=(const cMIDIparser&) = delete;

  ERRVAL Start(iMIDIautomationInput* engine, cDRAV* core) override;
  ERRVAL Start(iMIDIautomationInput* engine, MIDI_PARSER_CORE core);
  // Closes the input first (no callback runs after), ends the Sysex Thread, closes the
  // output. Safe when Start never ran or failed part-way.
  void Stop() override;
  // Send nothing when no output is open (also after Stop).
  void SendControlChange(u32 channel, u32 controller, u32 value) override;
  void SendProgramChange(u32 channel, u32 program) override;

  u32 InputErrors() const { return mInputErrors.load(); }
  u32 RequeuedBuffers() const { return mRequeued.load(); }
  size_t PendingCommands() const { return mRecords ? mRecords->Pending() : 0; }

 private:
  static void SysexThread(void* parser);
  void mSysexThread();
  bool mInputCallback(const MIDI_INPUT_EVENT& event);
  ERRVAL mOpenInput(u32* count);
  ERRVAL mOpenOutput(u32* count);
  ERRVAL mLaunchThread();

  std::unique_ptr<cMIDImessageHandler> mHandler;
  std::unique_ptr<cMIDIcommandRecords> mRecords;
  cMidiInput mInput;
  cMidiOutput mOutput;
  MIDI_INPUT_BUFFER mBuffers[MIDI_INPUT_BUFFER_COUNT];
  u8 mBufferBytes[MIDI_INPUT_BUFFER_COUNT][MIDI_INPUT_BUFFER_BYTES] = {};
  std::atomic<u32> mInputErrors{0};
  std::atomic<u32> mRequeued{0};
  std::atomic<u32> mLostShortMessages{0};
  cCorvathThreadBlock mSysexBlock;
};
