// Whole MIDI messages into the core: identity, the maker's commands, bank select, program
// and controller changes, MTC full frames and quarter frames, and the mirror's two messages.
#include "DRAV/MIDI/cMIDImessageHandler.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// The automation engine's MIDI inputs, one line per call.
class cRecordingEngineInput final : public iMIDIautomationInput {
 public:
  void FullFrame(u8 rate, TIMECODE_STATUS time) override { mAdd("full", rate, time); }
  void QuarterFrameTime(u8 rate, TIMECODE_STATUS time) override { mAdd("quarter", rate, time); }
  void QuarterFrameTick() override { lines.push_back("tick"); }
  void SyncLost() override { lines.push_back("lost"); }
  void ProgramChange(u32 channel, u32 bank, u32 program) override {
    lines.push_back("program " + std::to_string(channel) + " " + std::to_string(bank) + " " +
                    std::to_string(program));
  }
  void ControlChange(u32 channel, u32 controller, u32 value) override {
    lines.push_back("control " + std::to_string(channel) + " " + std::to_string(controller) + " " +
                    std::to_string(value));
  }
  std::vector<std::string> lines;

 private:
  void mAdd(const char* what, u8 rate, TIMECODE_STATUS time) {
    lines.push_back(std::string(what) + " " + std::to_string(rate) + " " + std::to_string(time & 0xFF) +
                    ":" + std::to_string((time >> 8) & 0xFF) + ":" +
                    std::to_string((time >> 16) & 0xFF) + ":" + std::to_string(time >> 24));
  }
};

// Unit 0's choices: analog input 1, AES 1, then the other DSP cards; outputs AES 1 only.
class cChoices final : public iIOChoices {
 public:
  void GetUnitInputChoice(u32, u32, u32, IO_CARD_IDENTIFIER* id, u32* bus) const override {
    *id = IO_CARD_NONE;
    *bus = IO_CHOICE_NO_BUS;
  }
  ERRVAL FindUnitInputChoice(u32 unit, u32 id, u32, u32* index, u32* bus) const override {
    if (unit != 0) return ERRVAL_NOT_FOUND;
    *bus = 0;
    if (id == IO_CARD_ANALOG_IN_1) *index = 0;
    else if (id == IO_CARD_AES_1) *index = 1;
    else return ERRVAL_NOT_FOUND;
    return ERRVAL_OK;
  }
  void GetOutputChoice(u32, u32, u32, IO_CARD_IDENTIFIER* id, u32* bus) const override {
    *id = IO_CARD_NONE;
    *bus = IO_CHOICE_NO_BUS;
  }
  ERRVAL FindOutputChoice(u32, u32 id, u32, u32* index, u32* bus) const override {
    if (id != IO_CARD_AES_1) return ERRVAL_NOT_FOUND;
    *index = 0;
    *bus = 5;
    return ERRVAL_OK;
  }
};

class MIDIhandlerTest : public ::testing::Test {
 protected:
  MIDIhandlerTest()
      : handler(&engine, &choices,
                {[this](const u8* bytes, size_t count) { sent.emplace_back(bytes, bytes + count); },
                 [this](const cCommand& record, size_t size) {
                   const auto* bytes = reinterpret_cast<const u8*>(&record);
                   queued.emplace_back(bytes, bytes + size);
                 }}) {}

  template <class Record>
  const Record& Queued(size_t index) const {
    return *reinterpret_cast<const Record*>(queued.at(index).data());
  }

  // As the parser does: noted on arrival, handled on its thread.
  void Sysex(const Bytes& bytes) {
    handler.NoteSystemExclusiveArrival(bytes.data(), bytes.size());
    handler.HandleSystemExclusive(bytes.data(), bytes.size());
  }
  void Short(const Bytes& bytes) { handler.HandleShort(bytes.data(), bytes.size()); }
  // F0 7D 0C, device 05, 00, command, parameters, F7.
  static Bytes Makers(u8 command, const Bytes& parameters) {
    Bytes bytes{0xF0, MIDI_DEFAULT_MANUFACTURER_ID, 0x0C, 0x05, 0x00, command};
    std::copy(parameters.begin(), parameters.end(), std::back_inserter(bytes));
    bytes.push_back(0xF7);
    return bytes;
  }

  cRecordingEngineInput engine;
  cChoices choices;
  std::vector<Bytes> sent;
  std::vector<Bytes> queued;  // each queued record's bytes
  cMIDImessageHandler handler;
};

TEST_F(MIDIhandlerTest, AnIdentityRequestToAnyDeviceIsAnswered) {
  Sysex({0xF0, 0x7E, 0x05, 0x06, 0x01, 0xF7});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x7D, 0x0C, 0x00, 0x00, 0x00, 4, 2,
                            static_cast<u8>('R'), 0x00, 0xF7}));
  Sysex({0xF0, 0x7E, 0x05, 0x06, 0xF7});  // too short: its bytes are not read
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(MIDIhandlerTest, TheMakersCommandsBecomeCoreCommands) {
  Sysex(Makers(0, {5}));
  ASSERT_EQ(queued.size(), 1u);
  const auto* clock = &Queued<cSetWordclockSourceCommand>(0);
  EXPECT_EQ(clock->code, CMD_SET_WORDCLOCK_SOURCE);
  EXPECT_EQ(clock->source, WORD_CLOCK_EXTERNAL);
  EXPECT_EQ(clock->doubleSpeed, 1);

  Sysex(Makers(1, {2, 63}));
  ASSERT_EQ(queued.size(), 2u);
  const auto* partition = &Queued<cPartitionUnitCommand>(1);
  EXPECT_EQ(partition->unit, 2u);
  EXPECT_EQ(partition->group, 63u);
  EXPECT_EQ(partition->blockedWhileAutomated, 1);

  // Unit 0's inputs: pairs (source, channel); sources analog input 1 and AES 1 are fitted.
  Bytes pairs{0};
  for (u8 i = 0; i < 8; ++i) pairs.insert(pairs.end(), {static_cast<u8>(i % 4), i});
  Sysex(Makers(2, pairs));
  ASSERT_EQ(queued.size(), 3u);
  const auto* inputs = &Queued<cUnitSelectInputCommand>(2);
  EXPECT_EQ(inputs->flag, 0);
  EXPECT_EQ(inputs->request.cardIdentifier[0], static_cast<u32>(IO_CARD_ANALOG_IN_1));
  EXPECT_EQ(inputs->request.cardPosition[0], 0u);
  EXPECT_EQ(inputs->request.cardIdentifier[2], static_cast<u32>(IO_CARD_AES_1));
  EXPECT_EQ(inputs->request.cardPosition[2], 1u);
  EXPECT_EQ(inputs->request.cardIdentifier[1], static_cast<u32>(IO_CARD_ANALOG_IN_2));
  EXPECT_EQ(inputs->request.cardPosition[1], 0xFFu) << "not fitted: off";
  EXPECT_EQ(inputs->request.channel[5], 5u);
  Sysex(Makers(3, pairs));
  ASSERT_EQ(queued.size(), 4u);
  const auto* outputs = &Queued<cUnitSelectOutputCommand>(3);
  EXPECT_EQ(outputs->request.cardIdentifier[2], static_cast<u32>(IO_CARD_AES_1));
  EXPECT_EQ(outputs->request.cardIdentifier[0], static_cast<u32>(IO_CARD_ANALOG_OUT_1));

  // Ignored: choice 8, a command 2 of 23 bytes, a pair with source 4, a channel of 8, a
  // message that does not end in F7, another manufacturer.
  Sysex(Makers(0, {8}));
  Bytes shortened = Makers(2, pairs);
  shortened.erase(shortened.end() - 2);
  Sysex(shortened);
  Bytes badSource = pairs;
  badSource[1] = 4;
  Sysex(Makers(2, badSource));
  Bytes badChannel = pairs;
  badChannel[2] = 8;
  Sysex(Makers(2, badChannel));
  Bytes cut = Makers(0, {1});
  cut.back() = 0x00;
  Sysex(cut);
  Bytes other = Makers(0, {1});
  other[1] = 0x41;
  Sysex(other);
  EXPECT_EQ(queued.size(), 4u);
}

TEST_F(MIDIhandlerTest, BankSelectProgramAndControllerChanges) {
  Short({0xB5, 0, 1});
  Short({0xB5, 32, 2});
  EXPECT_EQ(handler.Bank(5), 130);
  Short({0xC5, 7});
  Short({0xB5, 7, 100});
  Short({0x95, 60, 100});  // a note: ignored
  EXPECT_EQ(engine.lines, (std::vector<std::string>{"program 5 130 7", "control 5 7 100"}));
}

TEST_F(MIDIhandlerTest, QuarterFramesAndFullFrames) {
  // 01:02:03:04 at rate code 1: frames 4, seconds 3, minutes 2, hours 1 + rate 1 << 1.
  const u8 nibbles[8] = {4, 0, 3, 0, 2, 0, 1, 2};
  for (u8 piece = 0; piece < 8; ++piece) handler.HandleQuarterFrame(static_cast<u8>(piece << 4 | nibbles[piece]));
  EXPECT_TRUE(engine.lines.empty()) << "synchronised, nothing delivered yet";
  handler.HandleQuarterFrame(0x00 | nibbles[0]);
  EXPECT_EQ(engine.lines, (std::vector<std::string>{"quarter 1 1:2:3:4"}));
  handler.HandleQuarterFrame(0x20);  // piece 2 instead of 1
  EXPECT_EQ(engine.lines.back(), "lost");

  // A full frame resets the quarter-frame state: after a new sync, the full frame's
  // arrival leaves pieces 1 to 7 waiting for a piece 0 (no loss of sync, nothing delivered).
  engine.lines.clear();
  for (u8 piece = 0; piece < 8; ++piece) handler.HandleQuarterFrame(static_cast<u8>(piece << 4 | nibbles[piece]));
  Sysex({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x04, 0xF7});
  for (u8 piece = 1; piece < 8; ++piece) handler.HandleQuarterFrame(static_cast<u8>(piece << 4));
  EXPECT_EQ(engine.lines, (std::vector<std::string>{"full 1 1:2:3:4"}));
  Sysex({0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0xF7});  // 9 bytes: ignored
  EXPECT_EQ(engine.lines.size(), 1u);
}

TEST(MIDIhandler, TheMirrorsMessages) {
  std::vector<Bytes> encoded;
  for (u32 program : {0u, 3u}) {
    Bytes message(2);
    cMIDImessageHandler::EncodeProgramChange(4, program, message.data());
    encoded.push_back(message);
  }
  Bytes control(3);
  cMIDImessageHandler::EncodeControlChange(2, 7, 64, control.data());
  encoded.push_back(control);
  EXPECT_EQ(encoded, (std::vector<Bytes>{{0xC4, 0x09}, {0xC4, 0x02}, {0xB2, 7, 64}}));
}

}  // namespace
