/*
 * Declares the final sink through which the I/O manager reports mute, clock, sample-rate and AES
 * events to the system object; it keeps one cDRAV pointer that it does not own.
 */
#pragma once
#include "DRAV/IO/cIOmanagerSink.h"

class cDRAV;

// Receives the I/O manager's events on behalf of the system object.
class cDRAVioSink final : public cIOmanagerSink {
 public:
  // Every handler dereferences this pointer, so it must be non-null and must outlive the sink.
  explicit cDRAVioSink(cDRAV* drav) : mDRAV(drav) {}

  void MuteUnits(bool mute) override;
  void SampleRateChanged(u32 rate) override;
  void JitterChanged(bool jitter) override;
  void LockChanged(bool locked) override;
  void DoublespeedMatch(bool first, bool second) override;
  void AESValidChanged(u32 index, u32 receiverMask) override;
  void WordclockSourceChanged(u32 source, bool doubleSpeed) override;

 private:
  cDRAV* mDRAV;
};
