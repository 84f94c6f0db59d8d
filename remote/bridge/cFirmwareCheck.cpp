/*
 * Check runs on one thread, while StoreVersion and Abort come from others. They meet through one
 * event and two atomics. Check clears both, sends the request and waits; the answer or an abort
 * sets the event. Allow clears the abort flag before a new run.
 */
#include "remote/bridge/cFirmwareCheck.h"

#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "remote/link/cSystemSender.h"

namespace {
constexpr u32 kAnswered = 1u << 24;
constexpr u32 kMajorOffset = 8;
constexpr u32 kMinorOffset = 9;
constexpr u32 kLetterOffset = 10;
}  // namespace

cFirmwareCheck::cFirmwareCheck(u32 waitMs) : mWaitMs(waitMs), mAnswered(CreateCorvathEvent()) {}

cFirmwareCheck::~cFirmwareCheck() { DeleteCorvathEvent(mAnswered); }

void cFirmwareCheck::StoreVersion(u8 major, u8 minor, u8 letter) {
  // A version of 3, 5, 'B' (0x42) packs to 0x01420503; the marker bit lets Check tell a real
  // answer from the cleared 0.
  mVersion = kAnswered | major | (minor << 8) | (letter << 16);
  SetCorvathEvent(mAnswered);
}

void cFirmwareCheck::Abort() {
  mAborted = 1;
  SetCorvathEvent(mAnswered);
}

void cFirmwareCheck::Allow() { mAborted = 0; }

bool cFirmwareCheck::Check(cSystemSender* sender) {
  ResetCorvathEvent(mAnswered);
  mVersion = 0;
  // The event and version are cleared before this test, so an Abort arriving after it still sets
  // the event and ends the wait below early.
  if (mAborted.load() != 0) return false;
  sender->RequestFirmwareVersion();
  const bool answered = WaitForCorvathEvent(mAnswered, mWaitMs);
  const u32 version = mVersion.load();
  if (!answered || mAborted.load() != 0 || (version & kAnswered) == 0) {
    LogText("Remote did not report its firmware version\n");
    return false;
  }
  return mImageMatches(static_cast<u8>(version), static_cast<u8>(version >> 8),
                       static_cast<u8>(version >> 16));
}

bool cFirmwareCheck::mImageMatches(u8 major, u8 minor, u8 letter) const {
  void* file = OsOpenFile(REMOTE_FIRMWARE_IMAGE_PATH, OsFileAccess::Read, OsFileShare::Read,
                          OsFileDisposition::OpenExisting);
  if (file == nullptr) {
    ErrorMessage(ERRVAL_NO_FILE, "Can't open %s", REMOTE_FIRMWARE_IMAGE_PATH);
    return false;
  }
  u8 header[REMOTE_FIRMWARE_HEADER_SIZE] = {};
  u32 done = 0;
  // The handle is closed before the result is judged, so both the short and the full read leave no
  // file open.
  const bool read = OsReadFile(file, header, sizeof header, &done) && done == sizeof header;
  OsCloseHandle(file);
  if (!read) {
    ErrorMessage(ERRVAL_FILE_SHORT, "Short firmware image header in %s", REMOTE_FIRMWARE_IMAGE_PATH);
    return false;
  }
  const bool match = header[kMajorOffset] == major && header[kMinorOffset] == minor &&
                     header[kLetterOffset] == letter;
  LogText("Remote firmware %d.%02d%c, image %d.%02d%c\n", major, minor, letter,
          header[kMajorOffset], header[kMinorOffset], header[kLetterOffset]);
  return match;
}
