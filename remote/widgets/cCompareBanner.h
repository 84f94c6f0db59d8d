#pragma once
// The compare banner (object 61): shown while the current machine plays its stored program
// instead of the edited one, and the road by which the compare key switches compare mode.
#include "remote/widgets/cTextBox.h"

class cAsyncMsg;
class cPanelModel;

constexpr const char* COMPARE_BANNER_TEXT = "LISTENING TO ORIGINAL PRESET";

class cCompareBanner : public cTextBox {
 public:
  cCompareBanner(cLinkSender* sender, cPanelModel& panel)
      : cTextBox(sender, OBJECT_COMPARE_BANNER), mPanel(panel) {}

  // Creates the banner hidden, with its text and style.
  void Create() override;
  ERRVAL SetCompare(bool on);
  // A program change of the current machine shows it for compare on and hides it otherwise;
  // a machine change shows it when the new machine is in compare mode.
  u32 OnSignal(const cAsyncMsg& message) override;

 private:
  cPanelModel& mPanel;
};
