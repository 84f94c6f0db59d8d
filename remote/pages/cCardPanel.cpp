/*
 * Draws a card's configuration panel, numbering its machines after the summed current partition
 * counts of every earlier card.
 */
#include "remote/pages/cCardPanel.h"

#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

ERRVAL cCardPanel::ShowConfiguration(u8 configuration, u8 state) {
  u32 offset = 0;
  for (DSP_UNIT_ID unit = 0; unit < mUnit; ++unit) offset += mPanel.Core().CurrentPartitionCount(unit);
  return SetConfiguration(1, static_cast<u8>(offset), state, configuration);
}
