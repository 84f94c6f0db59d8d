#pragma once
// A page that keeps the events its elements report: (element, event, value), and each
// event's extra apart.
#include "remote/ui/cRemotePage.h"

#include <tuple>
#include <vector>

using Event = std::tuple<u32, u32, u32>;  // element, event, value

class cEventPage : public cRemotePage {
 public:
  using cRemotePage::cRemotePage;
  std::vector<Event> events;
  std::vector<u32> extras;
  void Activate() override {}
  void Deactivate() override {}
  void Create() override {}
  u32 OnKey(const LINK_RECEIVED_RECORD&, u32, u32) override { return 0; }
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg&) override {}
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override {
    events.emplace_back(element, event, value);
    extras.push_back(extra);
    return 1;
  }
};
