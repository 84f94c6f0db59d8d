// The parser on real ports: loopbacks and a FIFO stand for the MIDI cables. The identity
// reply at start and on request, the maker's commands queued with their own records, bank
// select, MIDI time code through a FIFO, the mirror's sends, and Stop under traffic.
#include "DRAV/MIDI/cMIDIparser.h"
#include "DRAV/interface/SystemCommands.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/midi/MidiDeviceMap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Lines = std::vector<std::string>;
constexpr auto kGuard = std::chrono::seconds(20);  // only a hung parser runs into it

// Lines that arrive on other threads, and a wait for a condition on them.
class cLines {
 public:
  void Add(std::string line) {
    std::lock_guard<std::mutex> guard(mLock);
    mLines.push_back(std::move(line));
    mChanged.notify_all();
  }
  template <class Done>
  Lines WaitUntil(Done done) {
    std::unique_lock<std::mutex> lock(mLock);
    mChanged.wait_for(lock, kGuard, [&] { return done(mLines); });
    return mLines;
  }
  Lines WaitFor(size_t count) {
    return WaitUntil([count](const Lines& lines) { return lines.size() >= count; });
  }
  Lines Now() {
    std::lock_guard<std::mutex> guard(mLock);
    return mLines;
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  Lines mLines;
};

std::string Hex(const u8* bytes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", bytes[i]);
    text += hex;
  }
  return text;
}

class cEngineLines final : public iMIDIautomationInput {
 public:
  void FullFrame(u8 rate, TIMECODE_STATUS time) override { lines.Add("full " + Time(rate, time)); }
  void QuarterFrameTime(u8 rate, TIMECODE_STATUS time) override { lines.Add("quarter " + Time(rate, time)); }
  void QuarterFrameTick() override { lines.Add("tick"); }
  void SyncLost() override { lines.Add("lost"); }
  void ProgramChange(u32 channel, u32 bank, u32 program) override {
    lines.Add("program " + std::to_string(channel) + " " + std::to_string(bank) + " " + std::to_string(program));
  }
  void ControlChange(u32 channel, u32 controller, u32 value) override {
    lines.Add("control " + std::to_string(channel) + " " + std::to_string(controller) + " " + std::to_string(value));
  }
  cLines lines;

 private:
  static std::string Time(u8 rate, TIMECODE_STATUS time) {
    return std::to_string(rate) + " " + std::to_string(time & 0xFF) + ":" + std::to_string((time >> 8) & 0xFF) +
           ":" + std::to_string((time >> 16) & 0xFF) + ":" + std::to_string(time >> 24);
  }
};

std::vector<std::string>* gPrinted = nullptr;
void Capture(char* text) {
  if (gPrinted != nullptr) gPrinted->push_back(text);
}

class MIDIparserTest : public testing::Test {
 protected:
  void SetUp() override {
    printed.clear();
    gPrinted = &printed;
    SetCorvathPrintf(&Capture);
  }
  void TearDown() override {
    parser.Stop();
    SetCorvathPrintf(nullptr);
    gPrinted = nullptr;
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, "");
    SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, "");
  }
  // The parser between two loopbacks: the test writes into "loop:<name>-in" and reads
  // what the parser sends from "loop:<name>-out".
  void StartOnLoops(const std::string& name) {
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, "loop:" + name + "-in");
    SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, "loop:" + name + "-out");
    ASSERT_EQ(reply.Open("loop:" + name + "-out",
                         [this](const MIDI_INPUT_EVENT& event) {
                           sent.Add(event.buffer != nullptr ? Hex(event.buffer->data, event.buffer->recorded)
                                                            : Hex(event.bytes, event.count));
                           return false;
                         })
                  .result,
              MIDI_OPEN_RESULT::OPENED);
    for (MIDI_INPUT_BUFFER& buffer : replyBuffers) {
      buffer = {replyBytes[&buffer - replyBuffers], 64, 0, 0};
      reply.AddBuffer(&buffer);
    }
    reply.Start();
    ASSERT_EQ(input.Open("loop:" + name + "-in").result, MIDI_OPEN_RESULT::OPENED);
    ASSERT_EQ(parser.Start(&engine, MIDI_PARSER_CORE{[this](cCommand* record, void* event, u32 tag) {
                                                       queued.Add(std::to_string(record->code) + " tag " +
                                                                  std::to_string(tag));
                                                       record->result = ERRVAL_OK;
                                                       SetCorvathEvent(event);
                                                       return true;
                                                     },
                                                     nullptr}),
              ERRVAL_OK);
  }
  void Write(const std::vector<u8>& bytes) { ASSERT_TRUE(input.Send(bytes.data(), bytes.size())); }

  cMIDIparser parser;
  cEngineLines engine;
  cLines sent, queued;
  cMidiInput reply;
  cMidiOutput input;
  MIDI_INPUT_BUFFER replyBuffers[2];
  u8 replyBytes[2][64] = {};
  std::vector<std::string> printed;
};

// The identity reply: F0 7E 00 06 02, the manufacturer 7D, family 0C 00, model 00 00, the
// version, 00, F7.
bool IsIdentityReply(const std::string& line) {
  return line.rfind("F0 7E 00 06 02 7D 0C 00 00 00 ", 0) == 0 && line.size() == 15 * 3 - 1 &&
         line.substr(line.size() - 5) == "00 F7";
}

TEST_F(MIDIparserTest, AnswersIdentityQueuesTheMakersCommandsAndDrivesTheEngine) {
  StartOnLoops("talk");
  EXPECT_EQ(printed, (std::vector<std::string>{"1 Midi Inputs. 1 Midi Outputs\n"}));
  Lines got = sent.WaitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(IsIdentityReply(got[0])) << got[0] << " (sent at start)";

  Write({0xF0, 0x7E, 0x05, 0x06, 0x01, 0xF7});  // identity request to device 05
  got = sent.WaitFor(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], got[0]);

  Write({0xF0, 0x7D, 0x0C, 0x00, 0x00, 0x00, 0x08, 0xF7});  // command 0, choice 8: ignored
  Write({0xF0, 0x7D, 0x0C, 0x00, 0x00, 0x00, 0x05, 0xF7});  // command 0, choice 5
  EXPECT_EQ(queued.WaitFor(1), (Lines{std::to_string(CMD_SET_WORDCLOCK_SOURCE) + " tag 1"}));

  // Bank select 1 / 2 on channel 5, then a program change (running status on the
  // controllers), and a controller for the engine.
  Write({0xB5, 0x00, 0x01, 0x20, 0x02, 0xC5, 0x07, 0xB5, 0x07, 0x64});
  EXPECT_EQ(engine.lines.WaitFor(2), (Lines{"program 5 130 7", "control 5 7 100"}));

  parser.SendProgramChange(4, 0);
  EXPECT_EQ(sent.WaitFor(3).back(), "C4 09");
  EXPECT_EQ(queued.Now().size(), 1u);
}

TEST_F(MIDIparserTest, TimeCodeWrittenToAFifoReachesTheEngine) {
  char pattern[] = "/tmp/orvex-midi-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string fifo = std::string(pattern) + "/in.pipe";
  SetMidiDevice(MIDI_DIRECTION::INPUT, 0, "pipe:" + fifo);
  ASSERT_EQ(parser.Start(&engine, MIDI_PARSER_CORE{}), ERRVAL_OK);
  EXPECT_EQ(printed, (std::vector<std::string>{"1 Midi Inputs. 0 Midi Outputs\n"}));
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  // 01:02:03:04 at rate code 1, pieces 0 to 7 then 0 (a clock byte in between); then a
  // full frame, after which piece 2 is no loss of sync but a wait for piece 0; then a
  // program change that shows everything before it was handled.
  const u8 nibbles[8] = {4, 0, 3, 0, 2, 0, 1, 2};
  std::vector<u8> stream;
  for (u8 piece = 0; piece < 8; ++piece) stream.insert(stream.end(), {0xF1, static_cast<u8>(piece << 4 | nibbles[piece])});
  stream.insert(stream.end(), {0xF8, 0xF1, 0x04});
  stream.insert(stream.end(), {0xF0, 0x7F, 0x7F, 0x01, 0x01, 0x21, 0x02, 0x03, 0x05, 0xF7, 0xF1, 0x20, 0xC0, 0x01});
  ASSERT_EQ(write(writer, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
  EXPECT_EQ(engine.lines.WaitUntil([](const Lines& l) { return !l.empty() && l.back() == "program 0 0 1"; }),
            (Lines{"quarter 1 1:2:3:4", "full 1 1:2:3:5", "program 0 0 1"}));
  close(writer);
  std::filesystem::remove_all(pattern);
}

TEST_F(MIDIparserTest, StopUnderInputTrafficAndSendsRacingStop) {
  StartOnLoops("busy");
  sent.WaitFor(1);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    const u8 messages[] = {0xB0, 0x07, 0x10, 0xF0, 0x7E, 0x01, 0x06, 0x01, 0xF7};
    while (!stop.load()) input.Send(messages, sizeof messages);
  });
  std::thread mirror([&] {
    while (!stop.load()) parser.SendControlChange(1, 7, 10);
  });
  engine.lines.WaitFor(50);
  parser.Stop();
  const size_t after = sent.Now().size();
  parser.SendProgramChange(4, 0);  // after Stop: nothing goes out
  stop = true;
  writer.join();
  mirror.join();
  parser.SendProgramChange(4, 0);
  EXPECT_EQ(sent.Now().size(), after);
  EXPECT_EQ(parser.InputErrors(), 0u);
}

TEST_F(MIDIparserTest, WithoutPortsTheStartSucceedsWithNoDevices) {
  // "none", and (without a sequencer) ALSA ports that are not there, are no devices.
  for (const char* port : {"none", "alsa:#0"}) {
    SCOPED_TRACE(port);
    if (std::string(port) != "none" && std::filesystem::exists("/dev/snd/seq")) continue;
    printed.clear();
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, port);
    SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, port);
    EXPECT_EQ(parser.Start(&engine, MIDI_PARSER_CORE{}), ERRVAL_OK);
    EXPECT_EQ(printed, (std::vector<std::string>{"0 Midi Inputs. 0 Midi Outputs\n"}));
    parser.SendProgramChange(1, 1);
    parser.Stop();
  }
  cMIDIparser neverStarted;
  neverStarted.Stop();
}
}  // namespace
