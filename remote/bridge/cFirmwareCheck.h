#pragma once
// Compares the remote's firmware with the image the mainframe carries: asks the remote for
// its version, waits for the answer and compares major, minor and letter with bytes 8 to
// 10 of the image header. Silence, a missing image or a short header count as a mismatch.
#include "platform/os/Types.h"

#include <atomic>

class cSystemSender;

// The remote software image; the name is found case-insensitively.
constexpr const char* REMOTE_FIRMWARE_IMAGE_PATH = "%SystemDrive%\\Orvex\\Vexil2\\Vexil2.rom";
constexpr u32 REMOTE_FIRMWARE_HEADER_SIZE = 64;
constexpr u32 REMOTE_FIRMWARE_WAIT_MS = 5000;

class cFirmwareCheck {
 public:
  explicit cFirmwareCheck(u32 waitMs = REMOTE_FIRMWARE_WAIT_MS);
  ~cFirmwareCheck();
  cFirmwareCheck(const cFirmwareCheck&) = delete;
  cFirmwareCheck& operator=(const cFirmwareCheck&) = delete;

  // True when the remote answers within the wait and its version matches the image.
  bool Check(cSystemSender* sender);
  // The remote's answer: stores the version and releases a waiting check.
  void StoreVersion(u8 major, u8 minor, u8 letter);
  // Ends a waiting check at once as a mismatch, and every later one until Allow.
  void Abort();
  void Allow();

 private:
  bool mImageMatches(u8 major, u8 minor, u8 letter) const;

  u32 mWaitMs;
  void* mAnswered;  // set by StoreVersion and Abort
  std::atomic<u32> mAborted{0};
  std::atomic<u32> mVersion{0};  // major, minor, letter in bytes 0 to 2; bit 24 once answered
};
