#pragma once
// What the control core does with a whole MIDI message: bank select, program and controller
// changes for the automation engine's MIDI mode, MTC full frames, identity requests, and the
// maker's system-exclusive commands, which become ordinary core commands. It reads only the
// bytes a message holds.
#include "DRAV/IO/iIOChoices.h"
#include "DRAV/MIDI/cMTCquarterFrames.h"
#include "DRAV/MIDI/iMIDIautomationInput.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Types.h"

#include <cstddef>
#include <functional>

class cCommand;

// The MIDI manufacturer identifier of the maker's messages unless the settings give one.
constexpr u8 MIDI_DEFAULT_MANUFACTURER_ID = static_cast<u8>(SETTING_MIDI_MANUFACTURER_ID.byDefault);
constexpr size_t MIDI_IDENTITY_REPLY_BYTES = 15;

struct MIDI_HANDLER_PORTS {
  // Sends one whole message on the output (nothing without one).
  std::function<void(const u8* bytes, size_t count)> send;
  // Queues a core command (originator tag 1) and waits for it. The record (a plain record
  // of size bytes) lives on the caller's stack: the queue keeps its own copy.
  std::function<void(const cCommand& record, size_t size)> queue;
};

class cMIDImessageHandler {
 public:
  cMIDImessageHandler(iMIDIautomationInput* engine, const iIOChoices* choices,
                      MIDI_HANDLER_PORTS ports, u8 manufacturerId = MIDI_DEFAULT_MANUFACTURER_ID);

  // A short message other than a quarter frame (1 to 3 bytes).
  void HandleShort(const u8* bytes, size_t count);
  // Input-callback side, in stream order: a quarter frame's data byte; and every
  // system-exclusive buffer as it arrives, so that a full frame resets the quarter frames
  // between the pieces before and after it.
  void HandleQuarterFrame(u8 data) { mQuarterFrames.Take(data); }
  void NoteSystemExclusiveArrival(const u8* bytes, size_t count);
  // A system-exclusive message from F0 to F7 (a full frame goes to the engine; its reset
  // of the quarter frames is NoteSystemExclusiveArrival's).
  void HandleSystemExclusive(const u8* bytes, size_t count);
  // The identity reply: F0 7E 00 06 02, the manufacturer, family 0C 00, model 00 00, the
  // core's version (major, minor, build-type letter), 00, F7.
  void SendIdentity();
  // The two messages of the engine's mirror, which the parser sends: controller change
  // (3 bytes) and program change (2 bytes; program p as MIDI program p - 1, program 0 as 9).
  static void EncodeControlChange(u32 channel, u32 controller, u32 value, u8 message[3]);
  static void EncodeProgramChange(u32 channel, u32 program, u8 message[2]);

  u16 Bank(u32 channel) const { return channel < 16 ? mBanks[channel] : 0; }

 private:
  void mMakersCommand(const u8* bytes, size_t count);
  void mSelection(bool inputs, const u8* bytes);
  void mFullFrame(const u8* bytes);
  static bool IsFullFrame(const u8* bytes, size_t count);

  iMIDIautomationInput* mEngine;
  const iIOChoices* mChoices;
  MIDI_HANDLER_PORTS mPorts;
  u8 mManufacturer;
  cMTCquarterFrames mQuarterFrames;
  u16 mBanks[16] = {};
};
