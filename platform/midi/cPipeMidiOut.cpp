/*
 * Keeps a write-only, non-blocking descriptor that is reopened on demand. Opening fails while the
 * FIFO has no reader, so each Send retries first. An EPIPE closes the descriptor so a later reader
 * can be found. Each write runs with SIGPIPE blocked for the calling thread.
 */
#include "platform/midi/cPipeMidiOut.h"

#include "platform/midi/MakeFifo.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

std::unique_ptr<iMidiOutBackend> cPipeMidiOut::Open(const std::string& path, MIDI_OPEN_STATUS* status) {
  if (!MakeMidiFifo(path, status)) return nullptr;
  *status = {};
  std::unique_ptr<cPipeMidiOut> port(new cPipeMidiOut(path));
  // Its result is ignored: the port counts as opened even with no reader.
  port->mOpen();  // a FIFO with no reader yet is opened at the first send that finds one
  return port;
}

cPipeMidiOut::~cPipeMidiOut() {
  if (mFd >= 0) close(mFd);
}

bool cPipeMidiOut::mOpen() {
  if (mFd < 0) mFd = open(mPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  return mFd >= 0;
}

bool cPipeMidiOut::Send(const u8* bytes, size_t count) {
  if (!mOpen()) return false;
  if (mWrite(bytes, count)) return true;
  // Other failures, such as a full pipe, keep the descriptor.
  if (errno == EPIPE) {
    close(mFd);  // the reader went away; the next send looks for a new one
    mFd = -1;
  }
  return false;
}

bool cPipeMidiOut::mWrite(const u8* bytes, size_t count) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  // A SIGPIPE pending before this write belongs to someone else and must not be consumed below.
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const ssize_t written = write(mFd, bytes, count);
  const int error = errno;
  if (written < 0 && error == EPIPE && !alreadyPending) {
    const timespec none{0, 0};
    // Zero timeout: takes the SIGPIPE this write raised, so restoring the mask does not deliver
    // it.
    while (sigtimedwait(&pipeSignal, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  // Restored because the signal calls may overwrite the write's errno, which Send tests for EPIPE.
  errno = error;
  // A partial write also counts as failure.
  return written == static_cast<ssize_t>(count);
}
