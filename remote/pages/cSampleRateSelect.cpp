/*
 * Turns a word clock source and rate into a choice index and lets keys change it: internal sources
 * choose one of four rates, any other source one of two rate families, picked by double speed.
 * mShow redraws external flag, choice and description together. Only key choices report, through
 * mChoose, and only when the choice really changes.
 */
#include "remote/pages/cSampleRateSelect.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/BrowserKeys.h"

namespace {

constexpr u32 DRAW = 1;
constexpr u16 INTERNAL_RATES = 4;
constexpr u16 EXTERNAL_FAMILIES = 2;

// A choice outside the range, such as CHOICE_NONE, gives an empty description.
const char* Description(bool external, u16 choice) {
  static const char* const INTERNAL[] = {"Internal sample rate of 44.1KHz",
                                         "Internal sample rate of 48KHz",
                                         "Internal sample rate of 88.2KHz",
                                         "Internal sample rate of 96KHz"};
  static const char* const EXTERNAL[] = {"Expecting an external sample rate of 44.1KHz or 48KHz",
                                         "Expecting an external sample rate of 88.2KHz or 96KHz"};
  if (external) return choice < EXTERNAL_FAMILIES ? EXTERNAL[choice] : "";
  return choice < INTERNAL_RATES ? INTERNAL[choice] : "";
}

}  // namespace

cSampleRateSelect::cSampleRateSelect(cLinkSender* sender, cRemotePage* owner, u32 index)
    : cSampleRateWidget(sender, OBJECT_SAMPLE_RATE, owner, index) {}

void cSampleRateSelect::Create() {
  cSampleRateWidget::Create();
  mChoice = CHOICE_NONE;
  mExternal = false;
}

void cSampleRateSelect::mShow() {
  SetExternal(DRAW, mExternal);
  SetChoice(DRAW, mChoice);
  SetDescription(DRAW, Description(mExternal, mChoice));
}

void cSampleRateSelect::ShowRate(WORD_CLOCK_SOURCE source, SAMPLE_RATE rate, bool doubleSpeed) {
  if (source == WORD_CLOCK_INTERNAL_44K1 || source == WORD_CLOCK_INTERNAL_48K) {
    mExternal = false;
    switch (rate) {
      case 44100: mChoice = 0; break;
      case 48000: mChoice = 1; break;
      case 88200: mChoice = 2; break;
      case 96000: mChoice = 3; break;
      default: break;  // another rate keeps the choice
    }
  } else {
    mExternal = true;
    // External choice 1 is the double-speed family and 0 the single one; the incoming rate is not
    // used.
    mChoice = doubleSpeed ? 1 : 0;
  }
  mShow();
}

void cSampleRateSelect::mChoose(u16 choice) {
  // An unchanged choice neither redraws nor reports.
  if (choice == mChoice) return;
  mChoice = choice;
  mShow();
  mReport(1, choice, 0);
}

u32 cSampleRateSelect::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  // Releases are left unhandled, returning 0.
  if (record.data[2] != KEY_PRESSED) return 0;
  const u16 count = mExternal ? EXTERNAL_FAMILIES : INTERNAL_RATES;
  // A choice outside the count, such as CHOICE_NONE, steps as if from 0. With count 2 and current
  // 0, PREVIOUS gives (0 + 2 - 1) % 2 = 1, so stepping wraps at both ends.
  const u16 current = mChoice < count ? mChoice : 0;
  u8 digit = 0;
  switch (BrowserKeyOf(record, 1, 1, 1, &digit)) {
    case BROWSER_KEY_DIGIT:
      // Digits 1 to count choose the item at digit minus one; other digits are consumed and
      // ignored.
      if (digit >= 1 && digit <= count) mChoose(static_cast<u16>(digit - 1));
      return 1;
    case BROWSER_KEY_PREVIOUS: mChoose(static_cast<u16>((current + count - 1) % count)); return 1;
    case BROWSER_KEY_NEXT: mChoose(static_cast<u16>((current + 1) % count)); return 1;
    default: return 0;
  }
}
