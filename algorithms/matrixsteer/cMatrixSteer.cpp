/*
 * Keeps each setting as a value with a dirty byte and sends the dirty ones to chip 0 during
 * PostProcess, as two-byte extension commands. The init and shutdown hooks only raise the start
 * and stop flags. The sample rate is checked on each pass, so all traffic happens inside
 * PostProcess.
 */
#include "algorithms/matrixsteer/cMatrixSteer.h"

#include <cmath>
#include <new>

#include "algorithms/plugins/PluginExport.h"
#include "platform/enums/Errval.h"

cMatrixSteer::cMatrixSteer() : mItems{}, mRate{}, mStartPending(0), mStopPending(0) {}

bool cMatrixSteer::InitHook(ALG_INIT_STRUCT*) {
  mStartPending = 1;
  return true;
}

bool cMatrixSteer::ShutdownHook() {
  mStopPending = 1;
  return true;
}

void cMatrixSteer::mSet(ITEM item, double value) {
  mItems[item].value = value;
  mItems[item].dirty = 1;
}

// The kernel takes whole numbers in one byte.
bool cMatrixSteer::mSend(u8 command, double value) {
  const double whole = std::trunc(value);
  // A value outside 1 to 255 after truncation goes out as 0, and 44100 Hz, handed over as 44.1,
  // goes out as 44.
  const u8 bytes[2] = {command, whole > 0 && whole < 256 ? static_cast<u8>(whole) : u8{0}};
  return ExtensionDSPcommand(0, bytes, sizeof bytes) == ERRVAL_OK;
}

// Sends the command when its flag is set, the flag cleared first; false when refused.
bool cMatrixSteer::mSendPending(u8* pending, u8 command, double value, bool* sent) {
  if (*pending == 0) return true;
  *pending = 0;
  if (!mSend(command, value)) return false;
  *sent = true;
  return true;
}

bool cMatrixSteer::PostProcess(bool) {
  const double rate = GetSampleRate();
  // mRate.last starts at 0, so the first pass always sends the rate.
  if (rate != mRate.last) {
    mRate.last = rate;
    mRate.current = rate;
    mRate.dirty = 1;
  }
  bool sent = false;
  for (u8 k = 0; k < ITEM_COUNT; ++k) {
    if (!mSendPending(&mItems[k].dirty, k, mItems[k].value, &sent)) return sent;
  }
  // The rate, the start and the stop go in that order. A refusal ends the chain, and a flag that
  // is not raised counts as done.
  if (mSendPending(&mRate.dirty, RATE_COMMAND, mRate.current / 1000, &sent) &&
      mSendPending(&mStartPending, START_COMMAND, 0, &sent)) {
    mSendPending(&mStopPending, STOP_COMMAND, 0, &sent);
  }
  return sent;
}

PLUGIN_EXPORT cAlgorithm* CreateMatrixSteerAlgorithm() { return new (std::nothrow) cMatrixSteer; }
