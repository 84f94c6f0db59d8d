/*
 * Maps between the core's word clock sources and three listed choices, drawing each choice with
 * its description. ShowSource draws what the core reports; keys pick a choice through mChoose,
 * which alone stores the matching source and reports it to the page.
 */
#include "remote/pages/cClockSourceSelect.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/BrowserKeys.h"

namespace {

constexpr u32 DRAW = 1;
constexpr u32 CHOICES = 3;

const char* Description(u16 choice) {
  switch (choice) {
    case CLOCK_SOURCE_CHOICE_INTERNAL: return "Word clock is generated internally";
    case CLOCK_SOURCE_CHOICE_BNC: return "Word clock expected on BNC input";
    case CLOCK_SOURCE_CHOICE_AES: return "Word clock expected on input one of the first AES card";
    default: return "";
  }
}

WORD_CLOCK_SOURCE SourceOf(u16 choice) {
  switch (choice) {
    case CLOCK_SOURCE_CHOICE_BNC: return WORD_CLOCK_EXTERNAL;
    case CLOCK_SOURCE_CHOICE_AES: return WORD_CLOCK_AES_CARD_1;
    default: return WORD_CLOCK_INTERNAL_48K;
  }
}

}  // namespace

cClockSourceSelect::cClockSourceSelect(cLinkSender* sender, cRemotePage* owner, u32 index)
    : cClockSourceWidget(sender, OBJECT_CLOCK_SOURCE, owner, index) {}

void cClockSourceSelect::mShow(u16 choice) {
  mChoice = choice;
  SetChoice(DRAW, choice);
  SetDescription(DRAW, Description(choice));
}

void cClockSourceSelect::ShowSource(WORD_CLOCK_SOURCE source) {
  mSource = source;
  switch (source) {
    case WORD_CLOCK_INTERNAL_44K1:
    case WORD_CLOCK_INTERNAL_48K: mShow(CLOCK_SOURCE_CHOICE_INTERNAL); break;
    case WORD_CLOCK_EXTERNAL: mShow(CLOCK_SOURCE_CHOICE_BNC); break;
    case WORD_CLOCK_AES_CARD_1: mShow(CLOCK_SOURCE_CHOICE_AES); break;
    // A source without a listed choice is drawn by its own value as the choice, and mSource keeps
    // it unchanged.
    default: mShow(static_cast<u16>(source)); break;
  }
}

void cClockSourceSelect::mChoose(u16 choice) {
  // Choosing the choice already shown sends nothing; a new internal choice always stores the 48K
  // source.
  if (choice == mChoice) return;
  mSource = SourceOf(choice);
  mShow(choice);
  mReport(1, choice, 0);
}

u32 cClockSourceSelect::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  if (record.data[2] != KEY_PRESSED) return 0;
  u8 digit = 0;
  // A choice outside 0 to 2 steps as if from 0; e.g. previous from 0 gives (0 + 3 - 1) % 3 = 2.
  const u16 current = mChoice < CHOICES ? mChoice : 0;
  switch (BrowserKeyOf(record, 1, 1, 1, &digit)) {
    case BROWSER_KEY_DIGIT:
      // Digits outside 1 to 3 are still consumed, with no change.
      if (digit >= 1 && digit <= CHOICES) mChoose(static_cast<u16>(digit - 1));
      return 1;
    case BROWSER_KEY_PREVIOUS: mChoose(static_cast<u16>((current + CHOICES - 1) % CHOICES)); return 1;
    case BROWSER_KEY_NEXT: mChoose(static_cast<u16>((current + 1) % CHOICES)); return 1;
    default: return 0;
  }
}
