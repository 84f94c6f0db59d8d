/*
 * A reader thread turns input bytes into key messages for the program's key target and control
 * lines into messages for this console's own target, then posts an end message that makes the loop
 * quit. Both kinds go through the loop's one FIFO, so they arrive in the order read. Write sends
 * text straight to the output descriptor.
 */
#include "platform/ui/cUiStdioConsole.h"

#include "platform/os/Handles.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr const char* kTarget = "UiStdio";
constexpr u32 kInputEnded = 1;
constexpr u32 kControlLine = 2;
constexpr unsigned char kEscape = 27;

}  // namespace

cUiStdioConsole::cUiStdioConsole(cUiLoop& loop, std::string keyTarget, u32 keyMessage, int inputFd, int outputFd)
    : mLoop(loop), mKeyTarget(std::move(keyTarget)), mKeyMessage(keyMessage), mInputFd(inputFd), mOutputFd(outputFd) {
  mLoop.AddTarget(kTarget, this);
}

cUiStdioConsole::~cUiStdioConsole() {
  // Removing the target first makes the reader's last posts fail instead of reaching a console
  // being destroyed.
  mLoop.RemoveTarget(kTarget);
  if (mReader != nullptr) {
    OsWait(mReader, OS_INFINITE);  // the reader ends at the end of the input
    OsCloseHandle(mReader);
  }
}

bool cUiStdioConsole::Start() {
  mReader = OsStartThread(&cUiStdioConsole::ReaderMain, this, 0, nullptr);
  return mReader != nullptr;
}

u32 cUiStdioConsole::ReaderMain(void* argument) {
  auto* self = static_cast<cUiStdioConsole*>(argument);
  char buffer[256];
  bool inControl = false;
  std::string control;
  for (;;) {
    const ssize_t got = read(self->mInputFd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t i = 0; i < got; ++i) {
      unsigned char key = static_cast<unsigned char>(buffer[i]);
      if (key == '\r') continue;
      // A control line starts at an Escape outside one and runs to the line feed; a later Escape
      // inside it is kept as text, and carriage returns are dropped from it as from keys.
      if (inControl || key == kEscape) {
        if (key == '\n') {
          {
            std::lock_guard<std::mutex> hold(self->mControlLock);
            // The line is queued before the post, so each control message finds its own line at
            // the front of mControlLines.
            self->mControlLines.push_back(control);
          }
          self->mLoop.Post(kTarget, kControlLine);
          control.clear();
          inControl = false;
        } else if (key != kEscape || inControl) {
          control += static_cast<char>(key);
        } else {
          inControl = true;
        }
        continue;
      }
      if (key == '\n') key = 13;
      if (key == 0x7F) key = 8;
      self->mLoop.Post(self->mKeyTarget, self->mKeyMessage, key);
    }
  }
  self->mLoop.Post(kTarget, kInputEnded);
  return 0;
}

void cUiStdioConsole::Write(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(mOutputFd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // On an error or a zero-byte write, the rest of the text is given up.
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

void cUiStdioConsole::OnUiMessage(const UI_MESSAGE& message) {
  // The end message is posted after every key read, so by FIFO order all of them are handled
  // before this quits.
  if (message.id == kInputEnded) mLoop.Quit();
  if (message.id != kControlLine) return;
  std::string line;
  {
    std::lock_guard<std::mutex> hold(mControlLock);
    if (mControlLines.empty()) return;
    line = std::move(mControlLines.front());
    mControlLines.pop_front();
  }
  if (mControlHandler) mControlHandler(line);
}
