/*
 * Maps one terminal key to an action on the focused control of a cForm. HandleFormKey deals with
 * Escape and Tab first, so they work even on a form with no controls. For other keys it reads a
 * copy of the focused control and calls the form's Click, Choose, Spin or Type, returning that
 * call's result. MoveFocus moves the focus in a circle past disabled controls.
 */
#include "platform/ui/FormKeys.h"

namespace {

// Steps the focus in a circle and skips disabled controls: with four controls and the focus on 3,
// a forward step lands on 0. When every control is disabled, count steps bring the index back to
// its start, yet the result is still true.
bool MoveFocus(cForm& form, int step) {
  const std::size_t count = form.Controls().size();
  if (count == 0) return false;
  std::size_t index = form.FocusIndex();
  for (std::size_t tried = 0; tried < count; ++tried) {
    index = step > 0 ? (index + 1) % count : (index + count - 1) % count;
    if (form.Controls()[index].enabled) break;
  }
  form.SetFocusIndex(index);
  return true;
}

bool IsField(FormControlKind kind) {
  return kind == FormControlKind::Text || kind == FormControlKind::Hex || kind == FormControlKind::Decimal;
}

}  // namespace

bool HandleFormKey(cForm& form, TerminalKey key, unsigned char character) {
  if (key == TerminalKey::Character && character == 27) return form.Click(FORM_CANCEL);
  if (key == TerminalKey::Character && character == '\t') return MoveFocus(form, 1);
  if (form.Controls().empty()) return false;
  // A copy, so its selection and text stay as they were when the key arrived, while the form
  // changes the control.
  const FORM_CONTROL control = form.Controls()[form.FocusIndex()];
  if (control.kind == FormControlKind::List && (key == TerminalKey::Up || key == TerminalKey::Down)) {
    // Down with no selected row asks for row 0, because -1 + 1 is 0; whether an out-of-range row
    // is taken is up to Choose.
    return form.Choose(control.id, control.selection + (key == TerminalKey::Up ? -1 : 1));
  }
  switch (key) {
    case TerminalKey::Down: return MoveFocus(form, 1);
    case TerminalKey::Up: return MoveFocus(form, -1);
    case TerminalKey::Left:
    case TerminalKey::Right:
      if (control.spin) return form.Spin(control.id, key == TerminalKey::Left ? -1 : 1);
      if (control.kind != FormControlKind::Pick) return false;
      return form.Choose(control.id, control.selection + (key == TerminalKey::Left ? -1 : 1));
    case TerminalKey::Backspace:
      if (!IsField(control.kind) || control.text.empty()) return false;
      return form.Type(control.id, control.text.substr(0, control.text.size() - 1));
    case TerminalKey::Enter:
      if (control.kind == FormControlKind::Button) return form.Click(control.id);
      return false;
    case TerminalKey::Character:
      if (IsField(control.kind)) {
        // Backspace and Delete characters in a field act as the Backspace key. Other control
        // characters and non-ASCII characters are ignored.
        if (character == 8 || character == 0x7F) return HandleFormKey(form, TerminalKey::Backspace, 0);
        if (character < 32 || character > 126) return false;
        return form.Type(control.id, control.text + static_cast<char>(character));
      }
      if (character == ' ' || character == '\r' || character == '\n') {
        if (control.kind == FormControlKind::Check || control.kind == FormControlKind::Radio ||
            control.kind == FormControlKind::Button) {
          return form.Click(control.id);
        }
      }
      return false;
    default: return false;
  }
}
