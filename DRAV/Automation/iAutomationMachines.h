#pragma once
// The machines that play back and record each partition's automation against the time
// axis, as the engine's time-code handler drives them. Positions are ticks on the axis.
#include "platform/os/Types.h"

class iAutomationMachines {
 public:
  virtual ~iAutomationMachines() = default;

  // Every machine responds to the master state.
  virtual void MasterStateChanged(s32 position, u32 masterState) = 0;
  // Every machine processes the frame at the position; continuing is false for the first
  // frame after the time code starts.
  virtual void Frame(s32 position, bool continuing) = 0;
  virtual void Locate(s32 position) = 0;
  // The time code stopped: every machine closes at the position, commits its pass and
  // opens again.
  virtual void StopAndCommit(s32 position) = 0;
  // Around a locate while writing: the running passes end, and start again.
  virtual void EndRecording(s32 position) = 0;
  virtual void StartRecording(s32 position) = 0;
};

// No machines: what the engine drives until the program-file machines exist.
class cNoAutomationMachines final : public iAutomationMachines {
 public:
  void MasterStateChanged(s32, u32) override {}
  void Frame(s32, bool) override {}
  void Locate(s32) override {}
  void StopAndCommit(s32) override {}
  void EndRecording(s32) override {}
  void StartRecording(s32) override {}
};
