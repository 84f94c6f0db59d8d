#pragma once
#include "platform/os/Types.h"

// The control core's callbacks for the I/O manager's events, in slot order.
class cIOmanagerSink {
 public:
  virtual void MuteUnits(bool mute) = 0;
  virtual void SampleRateChanged(u32 rate) = 0;
  virtual void JitterChanged(bool jitter) = 0;
  virtual void LockChanged(bool locked) = 0;
  virtual void DoublespeedMatch(bool first, bool second) = 0;
  virtual void AESValidChanged(u32 index, u32 receiverMask) = 0;
  virtual void WordclockSourceChanged(u32 source, bool doubleSpeed) = 0;

 protected:
  ~cIOmanagerSink() = default;
};
