// The host program on FIFO MIDI ports: it counts them, sends the identity reply at start,
// answers identity requests, repartitions a simulated card on the maker's command 1, and
// outlives an output reader that goes away.
#include "programs/zavorirov/tests/HostRun.h"
#include "platform/os/Types.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kReplyBytes = 15;
constexpr int kGuardMs = 20000;  // only a host that never answers runs into it

// Reads until at least count bytes came (or the guard ran out).
std::vector<u8> ReadAtLeast(int fd, size_t count) {
  std::vector<u8> bytes;
  pollfd wait{fd, POLLIN, 0};
  while (bytes.size() < count && poll(&wait, 1, kGuardMs) > 0) {
    u8 piece[64];
    const ssize_t got = read(fd, piece, sizeof piece);
    if (got > 0) bytes.insert(bytes.end(), piece, piece + got);
  }
  return bytes;
}

bool AreIdentityReplies(const std::vector<u8>& bytes) {
  if (bytes.empty() || bytes.size() % kReplyBytes != 0) return false;
  for (size_t at = 0; at < bytes.size(); at += kReplyBytes) {
    const std::vector<u8> head(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 6);
    if (head != std::vector<u8>{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x7D} || bytes[at + kReplyBytes - 1] != 0xF7)
      return false;
  }
  return true;
}

TEST_F(HostRunTest, SpeaksMidiThroughFifos) {
  const std::string in = mRoot + "/midi-in", out = mRoot + "/midi-out";
  // The test's ends come first, so that the reply sent at start finds a reader.
  ASSERT_EQ(mkfifo(out.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(in.c_str(), 0600), 0);
  int reader = open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int writer = open(in.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GE(writer, 0);
  HostRun host = StartHost(mRoot, "1", {"--midi-in", "pipe:" + in, "--midi-out", "pipe:" + out});
  ASSERT_GT(host.pid, 0);
  std::string all;
  EXPECT_NE(ReadUntil(host.output, "Running.", &all), "") << all;
  EXPECT_NE(all.find("1 Midi Inputs. 1 Midi Outputs"), std::string::npos) << all;
  EXPECT_TRUE(AreIdentityReplies(ReadAtLeast(reader, kReplyBytes))) << "the reply sent at start";

  // Partition card 0 as group 1, then ask for the identity: the reply comes once the
  // command has completed.
  const u8 requests[] = {0xF0, 0x7D, 0x0C, 0x00, 0x00, 0x01, 0x00, 0x01, 0xF7,
                         0xF0, 0x7E, 0x05, 0x06, 0x01, 0xF7};
  ASSERT_EQ(write(writer, requests, sizeof requests), static_cast<ssize_t>(sizeof requests));
  const std::vector<u8> reply = ReadAtLeast(reader, kReplyBytes);
  EXPECT_EQ(reply.size(), kReplyBytes);
  EXPECT_TRUE(AreIdentityReplies(reply));

  // The reader goes away while a reply is due; a new reader gets the next replies.
  close(reader);
  ASSERT_EQ(write(writer, requests + 9, 6), 6);
  reader = open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(write(writer, requests + 9, 6), 6);
  EXPECT_TRUE(AreIdentityReplies(ReadAtLeast(reader, kReplyBytes)));

  kill(host.pid, SIGTERM);
  EXPECT_EQ(WaitExit(host.pid), 0);
  std::fclose(host.output);
  close(reader);
  close(writer);
  EXPECT_NE(ReadRingLog(mRoot).find("Partitioned DSP Card 0 as 2 machines"), std::string::npos);
}
}  // namespace
