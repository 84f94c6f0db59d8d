/*
 * Connects a UI loop to scripted keys and collected text: Type posts keys at once, keys queued by
 * TypeWhenIdle go out through the loop's idle hook, and Write gathers printed text until TakeText
 * empties it.
 */
#include "platform/ui/cUiHeadlessDriver.h"

#include <utility>

cUiHeadlessDriver::cUiHeadlessDriver(cUiLoop& loop, std::string keyTarget, u32 keyMessage)
    : mLoop(loop), mKeyTarget(std::move(keyTarget)), mKeyMessage(keyMessage) {
  // Each idle pass hands out one queued key, or else the wait answer; returning Post's result
  // means a missing key target counts as nothing posted.
  mLoop.SetIdleHook([this] {
    char key = mWaitAnswer;
    if (!mIdleKeys.empty()) {
      key = mIdleKeys.front();
      mIdleKeys.erase(0, 1);
    }
    if (key == 0) return false;
    return mLoop.Post(mKeyTarget, mKeyMessage, static_cast<unsigned char>(key));
  });
}

// The hook captures this, so it must be cleared before the driver goes away.
cUiHeadlessDriver::~cUiHeadlessDriver() { mLoop.SetIdleHook(nullptr); }

void cUiHeadlessDriver::TypeWhenIdle(const std::string& keys) { mIdleKeys += keys; }

void cUiHeadlessDriver::Type(const std::string& keys) {
  for (const char key : keys) mLoop.Post(mKeyTarget, mKeyMessage, static_cast<unsigned char>(key));
}

void cUiHeadlessDriver::TypeAndSettle(const std::string& keys) {
  Type(keys);
  Settle();
}

void cUiHeadlessDriver::Settle() { mLoop.PumpMessages(); }

void cUiHeadlessDriver::Write(const std::string& text) { mText += text; }

std::string cUiHeadlessDriver::TakeText() { return std::exchange(mText, std::string()); }
