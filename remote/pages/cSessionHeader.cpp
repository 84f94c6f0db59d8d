/*
 * Draws the session library's title line as a text box and keeps LED 12 in step with session store
 * mode. Redraw picks the store or library heading and sets colours and blinking to match. When
 * timecode automation is on, it appends the working session as "N/A", its bare name, or its bank,
 * session and name. Show runs Redraw with the draw flag off before handing the visibility to the
 * text box.
 */
#include "remote/pages/cSessionHeader.h"

#include "DRAV/interface/AutomationRecords.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 HEADER_SETTING = 2116;
constexpr u16 HEADER_STYLE = 1;
constexpr u32 BLINK_MS = 500;
constexpr u16 LED_SESSION_STORE = 12;
constexpr u32 SESSION_BANKS = 10;

const char* const LIBRARY_TEXT = "  Automation Session Library\t\t\tCurrent Session:";
const char* const STORE_TEXT = "  Press Enter to Save Session\t\t\tCurrent Session:";

}  // namespace

cSessionHeader::cSessionHeader(cLinkSender* sender, cPanelModel& panel)
    : cTextBox(sender, OBJECT_SESSION_LIBRARY_TITLE), mPanel(panel), mLeds(sender) {}

void cSessionHeader::Create() {
  cTextBox::Create();
  SetSetting(HEADER_SETTING);
  SetStyle(DRAW_LATER, HEADER_STYLE);
}

void cSessionHeader::Show(bool shown) {
  Redraw(DRAW_LATER);
  cTextBox::Show(shown);
}

void cSessionHeader::Redraw(u32 draw) {
  const bool storing = mPanel.Automation().SessionStoreMode();
  // Store mode sets red alternate colours with a 500 ms blink period; the other branch sets the
  // period back to 0 and uses black text.
  if (storing) {
    SetAlternateBackground(draw, COLOUR_RED);
    SetAlternateTextColour(draw, COLOUR_WHITE);
    SetTextColour(draw, COLOUR_RED);
    SetBlinkPeriod(BLINK_MS);
    mLeds.SetLed(LED_SESSION_STORE, LAMP_ON);
  } else {
    SetBlinkPeriod(0);
    SetTextColour(draw, COLOUR_BLACK);
    mLeds.SetLed(LED_SESSION_STORE, LED_OFF);
  }
  const char* header = storing ? STORE_TEXT : LIBRARY_TEXT;
  cDRAVuserInterface& core = mPanel.Core();
  if (!core.TimecodeAutomationEnabled()) {
    SetText(draw, header);
    return;
  }
  char name[SESSION_NAME_SIZE] = {};
  // Only a return of 0 counts as a name; any other return ends the line in "N/A".
  const bool named = core.GetWorkingSessionName(name, sizeof name) == 0;
  const s32 bank = core.CurrentSessionBank();
  char line[160];
  if (!named) {
    std::snprintf(line, sizeof line, "%s N/A", header);
  } else if (bank < 0 || static_cast<u32>(bank) >= SESSION_BANKS) {
    std::snprintf(line, sizeof line, "%s %s", header, name);
  } else {
    // The bank is zero-based and shown plus one: bank 2, session 3 and name Mix give "B03 S3:
    // Mix".
    std::snprintf(line, sizeof line, "%s B%02d S%d: %s", header, bank + 1, core.CurrentSession(),
                  name);
  }
  SetText(draw, line);
}
