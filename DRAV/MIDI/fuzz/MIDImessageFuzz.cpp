// Any MIDI byte stream through the assembler into the core's message handling, as the
// parser hands it over: only whole maker's commands become core commands (one of the four
// records, queued once per message), the only message sent back is the 15-byte identity
// reply, time codes keep their fields in range and banks stay 14-bit.
#include "DRAV/MIDI/cMIDImessageHandler.h"
#include "DRAV/interface/CommandCodes.h"
#include "DRAV/interface/cCommand.h"
#include "platform/midi/cMidiAssembler.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
class cCheckingEngine final : public iMIDIautomationInput {
 public:
  void FullFrame(u8 rate, TIMECODE_STATUS time) override { Check(rate, time); }
  void QuarterFrameTime(u8 rate, TIMECODE_STATUS time) override { Check(rate, time); }
  void QuarterFrameTick() override {}
  void SyncLost() override {}
  void ProgramChange(u32 channel, u32 bank, u32 program) override {
    FUZZ_CHECK(channel < 16 && bank < 0x4000 && program < 128);
  }
  void ControlChange(u32 channel, u32 controller, u32 value) override {
    FUZZ_CHECK(channel < 16 && controller < 128 && controller != 0 && controller != 32 && value < 128);
  }

 private:
  static void Check(u8 rate, TIMECODE_STATUS time) {
    FUZZ_CHECK(rate < 4);
    FUZZ_CHECK((time & 0xFF) < 32);  // hours
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cCheckingEngine engine;
  size_t queuedThisMessage = 0;
  cMIDImessageHandler handler(
      &engine, nullptr,
      {[](const u8* bytes, size_t count) {
         FUZZ_CHECK(count == MIDI_IDENTITY_REPLY_BYTES && bytes[0] == 0xF0 && bytes[count - 1] == 0xF7);
       },
       [&](const cCommand& record, size_t) {
         FUZZ_CHECK(record.code == CMD_SET_WORDCLOCK_SOURCE || record.code == CMD_PARTITION_UNIT ||
                    record.code == CMD_UNIT_SELECT_INPUT || record.code == CMD_UNIT_SELECT_OUTPUT);
         ++queuedThisMessage;
       }});
  cMidiAssembler assembler([&](MIDI_EVENT event, const u8* bytes, size_t count) {
    queuedThisMessage = 0;
    if (event == MIDI_EVENT::SHORT_MESSAGE) {
      if (bytes[0] == 0xF1 && count == 2) handler.HandleQuarterFrame(bytes[1]);
      else handler.HandleShort(bytes, count);
    } else if (event == MIDI_EVENT::SYSTEM_EXCLUSIVE) {
      handler.NoteSystemExclusiveArrival(bytes, count);
      handler.HandleSystemExclusive(bytes, count);
      if (queuedThisMessage != 0) {
        FUZZ_CHECK(queuedThisMessage == 1);
        FUZZ_CHECK(count == 8 || count == 9 || count == 24);
        FUZZ_CHECK(bytes[1] == MIDI_DEFAULT_MANUFACTURER_ID && bytes[2] == 0x0C && bytes[4] == 0);
      }
    }
    FUZZ_CHECK(queuedThisMessage == 0 || event == MIDI_EVENT::SYSTEM_EXCLUSIVE);
  });
  assembler.Feed(data, size);
  return 0;
}
