/*
 * Opens the FIFO, then starts a reader thread that polls the FIFO and an eventfd. Bytes read are
 * fed to a cMidiAssembler, so the sink runs on that thread. The destructor signals the eventfd,
 * then joins the thread before closing both descriptors.
 */
#include "platform/midi/cPipeMidiIn.h"

#include "platform/midi/MakeFifo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

std::unique_ptr<iMidiInBackend> cPipeMidiIn::Open(const std::string& path, MidiMessageSink sink,
                                                  MIDI_OPEN_STATUS* status) {
  if (!MakeMidiFifo(path, status)) return nullptr;
  // Opening for reading and writing keeps the open from waiting for a writer, and keeps read from
  // seeing end of input when writers leave.
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *status = {MIDI_OPEN_RESULT::FAILED, "cannot open " + path + ": " + std::strerror(errno)};
    return nullptr;
  }
  const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    close(fd);
    *status = {MIDI_OPEN_RESULT::FAILED, std::string("no eventfd: ") + std::strerror(errno)};
    return nullptr;
  }
  *status = {};
  return std::unique_ptr<iMidiInBackend>(new cPipeMidiIn(fd, wake, std::move(sink)));
}

cPipeMidiIn::cPipeMidiIn(int fd, int wake, MidiMessageSink sink)
    : mFd(fd), mWake(wake), mAssembler(std::move(sink)), mReader([this] { mRead(); }) {}

cPipeMidiIn::~cPipeMidiIn() {
  const u64 one = 1;
  (void)!write(mWake, &one, sizeof one);
  mReader.join();
  close(mFd);
  close(mWake);
}

void cPipeMidiIn::mRead() {
  pollfd waits[2] = {{mFd, POLLIN, 0}, {mWake, POLLIN, 0}};
  u8 bytes[256];
  for (;;) {
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // A wake ends the reader even when FIFO data is pending.
    if (waits[1].revents != 0) return;
    const ssize_t got = read(mFd, bytes, sizeof bytes);
    if (got > 0) mAssembler.Feed(bytes, static_cast<size_t>(got));
    else if (got < 0 && errno != EAGAIN && errno != EINTR) return;
  }
}
