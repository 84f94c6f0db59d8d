// Ports end to end: loopback and FIFO ports carry short and system-exclusive messages into
// lent buffers; a FIFO output whose reader went away keeps the process alive; closing an
// input under traffic stops its handler; no sequencer gives no ports.
#include "platform/midi/cAlsaMidiPorts.h"
#include "platform/midi/cMidiInput.h"
#include "platform/midi/cMidiOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
constexpr auto kGuard = std::chrono::seconds(20);  // only a hung port runs into it

// The messages an input delivered, as hex text; buffers go back to the input at once.
class cReceiver {
 public:
  explicit cReceiver(cMidiInput* input) : mInput(input) {
    for (MIDI_INPUT_BUFFER& buffer : mLent) buffer = {mStorage[&buffer - mLent], 128, 0, 0};
  }
  MidiInputHandler Handler() {
    return [this](const MIDI_INPUT_EVENT& event) {
      const u8* bytes = event.buffer != nullptr ? event.buffer->data : event.bytes;
      const u32 count = event.buffer != nullptr ? event.buffer->recorded : event.count;
      std::string text;
      for (u32 i = 0; i < count; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", bytes[i]);
        text += hex;
      }
      std::lock_guard<std::mutex> guard(mLock);
      mMessages.push_back(text);
      mChanged.notify_all();
      return false;  // not kept: the buffer goes straight back
    };
  }
  void Lend() {
    for (MIDI_INPUT_BUFFER& buffer : mLent) mInput->AddBuffer(&buffer);
  }
  template <class Done>
  std::vector<std::string> WaitUntil(Done done) {
    std::unique_lock<std::mutex> lock(mLock);
    mChanged.wait_for(lock, kGuard, [&] { return done(mMessages); });
    return mMessages;
  }

 private:
  cMidiInput* mInput;
  u8 mStorage[2][128] = {};
  MIDI_INPUT_BUFFER mLent[2];
  std::mutex mLock;
  std::condition_variable mChanged;
  std::vector<std::string> mMessages;
};

class MidiPortsTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvex-midi-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mFolder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(mFolder); }
  std::string mFolder;
};

const std::vector<u8> kStream = {0x90, 0x40, 0x7F, 0x41, 0x00,  // note on, then running status
                                 0xF0, 0x7E, 0x05, 0x06, 0x01, 0xF7};
const std::vector<std::string> kMessages = {"90 40 7F", "90 41 00", "F0 7E 05 06 01 F7"};

TEST_F(MidiPortsTest, LoopbackAndFifoCarryMessagesOnlyWhileStarted) {
  for (const std::string& port : {std::string("loop:cable"), "pipe:" + mFolder + "/midi.pipe"}) {
    SCOPED_TRACE(port);
    cMidiInput input;
    cReceiver receiver(&input);
    ASSERT_EQ(input.Open(port, receiver.Handler()).result, MIDI_OPEN_RESULT::OPENED);
    receiver.Lend();
    cMidiOutput output;
    ASSERT_EQ(output.Open(port).result, MIDI_OPEN_RESULT::OPENED);
    // Before Start nothing is delivered; the stream still keeps its place.
    const u8 early[3] = {0xB0, 0x07, 0x10};
    EXPECT_TRUE(output.Send(early, sizeof early));
    input.Start();
    // The FIFO's reader may still be taking the early message: a marker that is
    // delivered only once started tells the two apart.
    const u8 marker[1] = {0xFE};
    EXPECT_TRUE(output.Send(marker, 1));
    using Lines = std::vector<std::string>;
    const Lines first = receiver.WaitUntil([](const Lines& l) { return !l.empty() && l.back() == "FE"; });
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), "FE");
    for (size_t at = 0; at < kStream.size(); at += 3)
      EXPECT_TRUE(output.Send(kStream.data() + at, std::min<size_t>(3, kStream.size() - at)));
    Lines got = receiver.WaitUntil([&](const Lines& l) { return l.size() >= first.size() + kMessages.size(); });
    got.erase(got.begin(), got.begin() + static_cast<long>(first.size()));
    EXPECT_EQ(got, kMessages);
    EXPECT_EQ(input.Dropped(), 0u);
  }
}

TEST_F(MidiPortsTest, AFifoOutputWithoutAReaderDropsAndNeverRaisesSigpipe) {
  const std::string path = mFolder + "/out.pipe";
  cMidiOutput output;
  ASSERT_EQ(output.Open("pipe:" + path).result, MIDI_OPEN_RESULT::OPENED);
  const u8 message[2] = {0xC4, 0x09};
  EXPECT_FALSE(output.Send(message, 2));  // no reader yet
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(output.Send(message, 2));
  u8 got[2] = {};
  EXPECT_EQ(read(reader, got, 2), 2);
  EXPECT_EQ(got[1], 0x09);
  close(reader);  // the reader goes away: EPIPE, and the process goes on
  EXPECT_FALSE(output.Send(message, 2));
  EXPECT_FALSE(output.Send(message, 2));
  output.Close();
  EXPECT_FALSE(output.Send(message, 2));
}

TEST_F(MidiPortsTest, ClosingAnInputUnderTrafficEndsItsHandlerCalls) {
  cMidiInput input;
  std::atomic<bool> closed{false};
  std::atomic<u32> afterClose{0}, delivered{0};
  ASSERT_EQ(input.Open("loop:busy", [&](const MIDI_INPUT_EVENT&) {
                   if (closed.load()) afterClose.fetch_add(1);
                   delivered.fetch_add(1);
                   return false;
                 }).result,
            MIDI_OPEN_RESULT::OPENED);
  input.Start();
  cMidiOutput output;
  ASSERT_EQ(output.Open("loop:busy").result, MIDI_OPEN_RESULT::OPENED);
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    const u8 clock[1] = {0xF8};
    while (!stop.load()) output.Send(clock, 1);
  });
  while (delivered.load() < 100) std::this_thread::yield();
  input.Close();
  closed = true;
  const u32 before = delivered.load();
  stop = true;
  sender.join();
  EXPECT_EQ(afterClose.load(), 0u);
  EXPECT_EQ(delivered.load(), before);
  EXPECT_FALSE(input.IsOpen());
}

TEST_F(MidiPortsTest, NoneAndMissingPortsOpenNothing) {
  cMidiInput input;
  EXPECT_EQ(input.Open("none", [](const MIDI_INPUT_EVENT&) { return false; }).result,
            MIDI_OPEN_RESULT::NOT_FOUND);
  EXPECT_FALSE(input.IsOpen());
  cMidiOutput output;
  EXPECT_EQ(output.Open("garbage").result, MIDI_OPEN_RESULT::NOT_FOUND);
  // A path that is there but no FIFO is no port.
  EXPECT_EQ(output.Open("pipe:" + mFolder).result, MIDI_OPEN_RESULT::NOT_FOUND);
  if (!std::filesystem::exists("/dev/snd/seq")) {
    // No sequencer: zero ports, and opening one finds nothing; nothing throws.
    EXPECT_TRUE(ListAlsaMidiPorts(MIDI_DIRECTION::INPUT).empty());
    EXPECT_TRUE(ListAlsaMidiPorts(MIDI_DIRECTION::OUTPUT).empty());
    EXPECT_EQ(input.Open("alsa:#0", [](const MIDI_INPUT_EVENT&) { return false; }).result,
              MIDI_OPEN_RESULT::NOT_FOUND);
    EXPECT_EQ(output.Open("alsa:#1").result, MIDI_OPEN_RESULT::NOT_FOUND);
  }
}
}  // namespace
