/*
 * Builds each notice on a new text box proxy: it destroys a shown notice, creates the box, sets
 * the colours, blink and text, then shows it.
 */
#include "remote/widgets/cNoticeBox.h"

#include "remote/widgets/cTextBox.h"

namespace {

constexpr u32 NOTICE_BLINK_MS = 500;

}  // namespace

void cNoticeBox::ShowNotice(const char* text) {
  cTextBox box(mSender, OBJECT_NOTICE_BOX);
  if (mShown) box.Destroy();
  box.Create();
  box.SetBackground(0, COLOUR_YELLOW);
  box.SetTextColour(0, COLOUR_BLACK);
  box.SetAlternateBackground(0, COLOUR_BLACK);
  box.SetAlternateTextColour(0, COLOUR_YELLOW);
  box.SetBlinkPeriod(NOTICE_BLINK_MS);
  box.SetText(0, text);
  box.Show(true);
  mShown = true;
}
