#pragma once
// The current-program line of the fixed screen (1028).
#include "remote/link/cFixedScreenSender.h"
#include "remote/widgets/iFramePart.h"

#include <string>

class cPanelModel;

constexpr u32 FACTORY_BANKS_END = 2048;
constexpr u32 FLOPPY_BANKS_FIRST = 8192;

class cProgramLine : public iFramePart {
 public:
  cProgramLine(cLinkSender* sender, cPanelModel& panel) : mFixedScreen(sender), mPanel(panel) {}
  // An empty line, then "Device Not Configured".
  void CreatePart() override;
  void OnFrameSignal(const cAsyncMsg& message) override;
  void Refresh();
  // What the line shows for the current machine.
  std::string Text();

 private:
  cFixedScreenSender mFixedScreen;
  cPanelModel& mPanel;
};
