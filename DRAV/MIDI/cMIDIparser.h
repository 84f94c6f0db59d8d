#pragma once
// MIDI input and output of the control core. This version opens no MIDI port yet: it
// starts and stops without doing anything and sends nothing, so the automation engine
// runs as it would on a system without MIDI devices.
#include "DRAV/MIDI/iMIDIparser.h"

class cMIDIparser final : public iMIDIparser {
 public:
  cMIDIparser() = default;
  cMIDIparser(const cMIDIparser&) = delete;
  cMIDIparser& operator=(const cMIDIparser&) = delete;

  ERRVAL Start(iMIDIautomationInput*, cDRAV*) override { return 0; }
  void Stop() override {}
  void SendControlChange(u32, u32, u32) override {}
  void SendProgramChange(u32, u32) override {}
};
