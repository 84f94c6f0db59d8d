/*
 * Maps a virtual key code to something the console view does: a character to type, a scroll, a
 * shift change, or nothing. Fixed keys are tried first, then the punctuation table, then letters,
 * then a plain code range.
 */
#include "diagnostics/app/DiagKeyMap.h"

#include "diagnostics/engine/DiagFormat.h"

namespace {

struct PUNCTUATION_KEY {
  u32 key;
  char plain;
  char shifted;
};

// Each entry gives a key code and the characters it types without and with shift.
constexpr PUNCTUATION_KEY kPunctuation[] = {
    {186, ';', ':'}, {188, ',', '<'}, {190, '.', '>'}, {191, '/', '?'}, {220, '\\', '|'},
};

DIAG_KEY_RESULT Act(DiagKeyAction action) { return {action, 0}; }
DIAG_KEY_RESULT Type(char c) { return {DiagKeyAction::Type, c}; }

}  // namespace

DIAG_KEY_RESULT MapDiagKey(u32 virtualKey, bool shiftHeld) {
  switch (virtualKey) {
    // Backspace and Enter are typed as the control characters 8 and 13, for the line editor to
    // handle.
    case 8: return Type(8);
    case 13: return Type(13);
    case 16: return Act(DiagKeyAction::Shift);
    case 33: return Act(DiagKeyAction::ScrollPageUp);
    case 34: return Act(DiagKeyAction::ScrollPageDown);
    case 35: return Act(DiagKeyAction::ScrollBottom);
    case 36: return Act(DiagKeyAction::ScrollTop);
    case 37: return Act(DiagKeyAction::ScrollLeft);
    case 38: return Act(DiagKeyAction::ScrollLineUp);
    case 39: return Act(DiagKeyAction::ScrollRight);
    case 40: return Act(DiagKeyAction::ScrollLineDown);
    case 110: return Type('.');
    // The character 1 typed here is what tells the line editor to recall a line.
    case 114: return Type(1);  // F3: recall the last line
    default: break;
  }
  for (const PUNCTUATION_KEY& punctuation : kPunctuation) {
    if (punctuation.key == virtualKey) return Type(shiftHeld ? punctuation.shifted : punctuation.plain);
  }
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // Letters are lower case unless shift is held: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'.
    return Type(static_cast<char>(shiftHeld ? virtualKey : virtualKey - 'A' + 'a'));
  }
  // Codes 32 to 96 are typed as they are, whatever the shift state, so a digit key never types its
  // shifted sign.
  if (virtualKey >= 32 && virtualKey <= 96) return Type(static_cast<char>(virtualKey));
  return Act(DiagKeyAction::None);
}

std::string DiagKeyDataText(u32 virtualKey, u32 flags) { return DiagFormat("Key: %d, Flags: %X\n", virtualKey, flags); }
