/*
 * Fills the input meter widget from the panel model. It redraws when the element is shown, when
 * the machine changes, or when the inputs of the current machine's unit change. Each redraw sends
 * the held peaks, a title naming the card, and one label per bar built from the core's input
 * routing. Signals are ignored while the element is hidden, and with no current machine only an
 * empty title is sent.
 */
#include "remote/pages/cMeterElement.h"

#include "DRAV/interface/UnitRequests.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr u32 DRAW = 1;
constexpr u32 DRAW_LATER = 0;
constexpr u32 CARD_NAME_SIZE = 64;

}  // namespace

cMeterElement::cMeterElement(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner)
    : cMeterWidget(sender, OBJECT_INPUT_METERS, owner), mPanel(panel) {}

void cMeterElement::Create() {
  cMeterWidget::Create();
  for (u32 bar = 0; bar < METER_BARS; ++bar) {
    char label[4];
    // Bar labels count from 1; the 4-byte buffer fits three digits and the terminator.
    std::snprintf(label, sizeof label, "%u", bar + 1);
    SetLabel(DRAW_LATER, bar, label);
  }
  mActive = false;
}

void cMeterElement::Show(bool shown) {
  mActive = shown;
  if (shown) Redraw(DRAW_LATER);
  cMeterWidget::Show(shown);
}

u32 cMeterElement::OnSignal(const cAsyncMsg& message) {
  if (!mActive) return 0;
  DSP_UNIT_ID unit;
  u32 partition;
  if (message.Type() == ASYNC_MACHINE_CHANGE) {
    Redraw(DRAW);
  } else if (message.Type() == ASYNC_UNIT_INPUT_CHANGE &&
             mPanel.CurrentPair(&unit, &partition) &&
             static_cast<const cAsyncUnitInputsMsg&>(message).unit == unit) {
    Redraw(DRAW);
  }
  return 0;
}

void cMeterElement::Redraw(u32 draw) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!mPanel.CurrentPair(&unit, &partition)) {
    SetTitle(draw, "");
    return;
  }
  const METER_HOLD hold = mPanel.CurrentMeterHold();
  // Peaks are always sent with DRAW; only the title follows the caller's draw argument.
  for (u32 bar = 0; bar < METER_BARS; ++bar) SetPeak(DRAW, bar, hold.channels[bar].peak);
  char title[32];
  // The unit is shown 1-based, so unit 0 reads "DSP CARD 1".
  std::snprintf(title, sizeof title, "DSP CARD %u\nINPUTS", unit + 1);
  SetTitle(draw, title);
  mLabels(unit);
}

// "%s: %d" for a channel the machine uses that is routed from a card of the unit; "OFF".
void cMeterElement::mLabels(DSP_UNIT_ID unit) {
  cDRAVuserInterface& core = mPanel.Core();
  UNIT_INPUT_REQUEST inputs{};
  // When the core cannot return the routing, no label is sent and the bars keep their previous
  // text.
  if (core.CurrentUnitInputs(unit, &inputs) != 0) return;
  const u32 cards = core.InputCardCount(unit);
  const u8 mask = mPanel.CurrentChannelMask();
  for (u32 bar = 0; bar < METER_BARS; ++bar) {
    // Bit 7 of the mask belongs to bar 0, so a mask of 0xC0 marks only bars 0 and 1 as used.
    const bool used = (mask & (0x80u >> bar)) != 0;
    char label[CARD_NAME_SIZE + 16] = "OFF";
    // An unused bar, a card position past the card count, or a channel past METER_BARS leaves the
    // label as "OFF".
    if (used && inputs.cardPosition[bar] < cards && inputs.channel[bar] < METER_BARS) {
      char name[CARD_NAME_SIZE] = "";
      core.InputCardName(unit, inputs.cardPosition[bar], name, sizeof name);
      // The channel is printed 1-based, so a routed channel of 2 prints as ": 3" after the card
      // name.
      std::snprintf(label, sizeof label, "%s: %u", name, inputs.channel[bar] + 1);
    }
    SetLabel(DRAW, bar, label);
  }
}
