#pragma once
// The status bar: its seven items, created in order and told every notification in order.
#include "remote/widgets/StatusBarItems.h"

#include <memory>
#include <vector>

class cStatusBar : public iFramePart {
 public:
  cStatusBar(cLinkSender* sender, cPanelModel& panel);
  void CreatePart() override;
  void OnFrameSignal(const cAsyncMsg& message) override;

 private:
  std::vector<std::unique_ptr<iFramePart>> mItems;
};
