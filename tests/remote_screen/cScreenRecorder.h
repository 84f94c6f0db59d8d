#pragma once
// A link sender for tests of the screens without a serial line: it keeps every record it is
// asked to queue and applies it at once to a model of the remote's screen.
#include "remote/link/tests/RecordingLinkSender.h"
#include "tests/remote_peer/cRemoteScreenModel.h"

class cScreenRecorder : public cRecordingLinkSender {
 public:
  cRemoteScreenModel model;
  // Timers started by the records are dated with this tick.
  u32 nowTick = 0;

  // Forgets the records kept so far (the model stays).
  void ClearRecords() { sent.clear(); }
  // The object-command records kept so far, as payload bytes.
  std::vector<std::vector<u8>> Records() const;

 protected:
  ERRVAL mQueue(const LINK_SEND_RECORD& record, u32 queue, bool wait) override;
};
