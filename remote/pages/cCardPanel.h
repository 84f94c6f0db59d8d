#pragma once
// The drawing of one DSP card's machines for a configuration (object type 18). The card's
// machines are numbered on from those of the cards before it.
#include "DRAV/interface/DravTypes.h"
#include "remote/widgets/cStaticPanel.h"

class cPanelModel;

class cCardPanel : public cStaticPanel {
 public:
  cCardPanel(cLinkSender* sender, u8 id, cPanelModel& panel, DSP_UNIT_ID unit)
      : cStaticPanel(sender, id), mPanel(panel), mUnit(unit) {}

  // configuration: its number from 1 (0 none); state: CARD_PANEL_STATE.
  ERRVAL ShowConfiguration(u8 configuration, u8 state);

 private:
  cPanelModel& mPanel;
  DSP_UNIT_ID mUnit;
};
