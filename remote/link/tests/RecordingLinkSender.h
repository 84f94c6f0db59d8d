#pragma once
// A link sender that keeps every record it is asked to queue instead of sending it.
#include "remote/link/cLinkSender.h"

#include <vector>

struct SENT_RECORD {
  std::vector<u8> bytes;
  u32 queue;
  bool wait;
};

class cRecordingLinkSender : public cLinkSender {
public:
  cRecordingLinkSender() : cLinkSender(nullptr) {}
  std::vector<SENT_RECORD> sent;

protected:
  ERRVAL mQueue(const LINK_SEND_RECORD& record, u32 queue, bool wait) override {
    sent.push_back({{record.data, record.data + record.length}, queue, wait});
    return 0;
  }
};
