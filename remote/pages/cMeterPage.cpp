/*
 * Connects the METERS tab to the panel's shared option row, which the page listens to only while
 * it is active. On activation of the options it labels four columns from the option table. A
 * chosen option either sets a meter mode or clears both the panel's held values and the widget's
 * meters, then names the choice on the status line. Signals reach the meter element only while the
 * page is active.
 */
#include "remote/pages/cMeterPage.h"

#include "remote/ui/cPanelModel.h"

namespace {

constexpr u32 DRAW = 1;
const char* const TAB = "METERS";

struct METER_OPTION {
  const char* label;
  const char* status;
};

// The first three indexes are cast straight to METER_MODE, so their order must follow that enum;
// CLEAR must stay at OPTION_CLEAR.
constexpr METER_OPTION OPTIONS[] = {
    {"PEAK", "Peak"}, {"PEAK HOLD", "Peak Hold"}, {"PEAK DCY", "Peak Decay"}, {"CLEAR", "Clear Meters"}};
constexpr u32 OPTION_CLEAR = 3;

}  // namespace

cMeterPage::cMeterPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex), mMeters(context.sender, *context.panel, this) {}

void cMeterPage::Create() {
  mActive = false;
  mMeters.Create();
  // Every Create starts the meters in peak decay mode, whatever mode was chosen before.
  mMeters.SetMode(METER_MODE_PEAK_DECAY);
}

void cMeterPage::Activate() {
  mActive = true;
  SelectTab();
  mContext.panel->OptionRows().SetOptionsListener(this);
  mMeters.Show(true);
}

void cMeterPage::Deactivate() {
  mActive = false;
  mContext.panel->OptionRows().SetOptionsListener(nullptr);
  mMeters.Show(false);
}

u32 cMeterPage::DrawTab() {
  SetTabLabel(TAB);
  return 0;
}

u32 cMeterPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

void cMeterPage::Selected() { SetStatusText("Input Meters"); }

void cMeterPage::OnSignal(const cAsyncMsg& message) {
  if (mActive) mMeters.OnSignal(message);
}

void cMeterPage::OnOptionsEvent(u32, u32 event, u32 index, u32) {
  iOptionRowSwitcher& rows = mContext.panel->OptionRows();
  switch (event) {
    case OPTIONS_ACTIVATED:
      SetStatusText("Meter Options Enabled");
      for (u8 column = 0; column < 4; ++column) rows.SetOptionLabel(DRAW, column, OPTIONS[column].label);
      break;
    case OPTIONS_DEACTIVATED:
      // As the design has it: the METERS page names the outputs here.
      SetStatusText("Output Options Disabled");
      break;
    case OPTIONS_CHOSEN:
      // Indexes past CLEAR are ignored, which keeps OPTIONS[index] inside the table.
      if (index > OPTION_CLEAR) break;
      if (index == OPTION_CLEAR) {
        mContext.panel->ClearCurrentMeterHold();
        mMeters.ClearMeters();
      } else {
        mMeters.SetMode(static_cast<METER_MODE>(index));
      }
      SetStatusText(OPTIONS[index].status);
      break;
    default:
      break;
  }
}
