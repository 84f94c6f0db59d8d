/*
 * Holds a form's controls in a vector in build order and applies user actions and program reads
 * and writes to them by id. User actions (Type, Click, Choose, Spin) check that the control
 * exists, is enabled and is of a fitting kind, then change it and tell the listener; setters
 * change values silently. Lookup by id takes the first control with that id. Messages go to
 * LastMessage and to any sink, and the focus is an index into the vector.
 */
#include "platform/ui/cForm.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

cForm::cForm(std::string title, iFormListener* listener) : mTitle(std::move(title)), mListener(listener) {}

FORM_CONTROL& cForm::Add(u32 id, FormControlKind kind, std::string label) {
  FORM_CONTROL control;
  control.id = id;
  control.kind = kind;
  control.label = std::move(label);
  mControls.push_back(std::move(control));
  // The reference points into mControls, so it holds only until the next Add may reallocate.
  return mControls.back();
}

void cForm::AddText(u32 id, std::string label, std::string text, u32 maxLength) {
  FORM_CONTROL& control = Add(id, FormControlKind::Text, std::move(label));
  control.maxLength = maxLength;
  // A maxLength of 0 means no limit; longer text is cut, e.g. "abcdef" with limit 4 keeps "abcd".
  control.text = maxLength != 0 && text.size() > maxLength ? text.substr(0, maxLength) : std::move(text);
}

void cForm::AddHex(u32 id, std::string label, std::string text) {
  Add(id, FormControlKind::Hex, std::move(label)).text = std::move(text);
}

void cForm::AddHexSpin(u32 id, std::string label, std::string text, s32 minimum, s32 maximum) {
  FORM_CONTROL& control = Add(id, FormControlKind::Hex, std::move(label));
  control.text = std::move(text);
  control.spin = true;
  control.minimum = minimum;
  control.maximum = maximum;
}

void cForm::AddDecimal(u32 id, std::string label, s32 value, s32 minimum, s32 maximum) {
  FORM_CONTROL& control = Add(id, FormControlKind::Decimal, std::move(label));
  control.text = std::to_string(value);
  control.minimum = minimum;
  control.maximum = maximum;
}

void cForm::AddCheck(u32 id, std::string label, bool checked) {
  Add(id, FormControlKind::Check, std::move(label)).checked = checked;
}

void cForm::AddRadio(u32 id, std::string label, u32 group, bool checked) {
  FORM_CONTROL& control = Add(id, FormControlKind::Radio, std::move(label));
  control.group = group;
  control.checked = checked;
}

void cForm::AddPick(u32 id, std::string label, std::vector<std::string> choices, s32 selection) {
  FORM_CONTROL& control = Add(id, FormControlKind::Pick, std::move(label));
  control.choices = std::move(choices);
  control.selection = selection;
}

void cForm::AddButton(u32 id, std::string label) { Add(id, FormControlKind::Button, std::move(label)); }

void cForm::AddOutput(u32 id, std::string label, std::string text) {
  Add(id, FormControlKind::Output, std::move(label)).text = std::move(text);
}

void cForm::AddList(u32 id, std::string label) { Add(id, FormControlKind::List, std::move(label)); }

FORM_CONTROL* cForm::Find(u32 id) {
  for (FORM_CONTROL& control : mControls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// Reuses the non-const search, which does not change the form.
const FORM_CONTROL* cForm::Control(u32 id) const { return const_cast<cForm*>(this)->Find(id); }

namespace {

bool IsField(FormControlKind kind) {
  return kind == FormControlKind::Text || kind == FormControlKind::Hex || kind == FormControlKind::Decimal;
}

}  // namespace

bool cForm::Type(u32 id, const std::string& text) {
  FORM_CONTROL* control = Find(id);
  if (control == nullptr || !control->enabled || !IsField(control->kind)) return false;
  // The same cut as in AddText applies, and the listener hears OnFormEdit even when the text is
  // unchanged.
  control->text = control->maxLength != 0 && text.size() > control->maxLength ? text.substr(0, control->maxLength) : text;
  if (mListener != nullptr) mListener->OnFormEdit(*this, id);
  return true;
}

bool cForm::Click(u32 id) {
  FORM_CONTROL* control = Find(id);
  if (control == nullptr || !control->enabled) return false;
  switch (control->kind) {
    case FormControlKind::Check: control->checked = !control->checked; break;
    case FormControlKind::Radio:
      // Clearing every radio of the group, the clicked one included, then setting the clicked one
      // leaves only it checked in its group.
      for (FORM_CONTROL& other : mControls) {
        if (other.kind == FormControlKind::Radio && other.group == control->group) other.checked = false;
      }
      control->checked = true;
      break;
    // A button has no state; the click only reaches the listener.
    case FormControlKind::Button: break;
    default: return false;
  }
  if (mListener != nullptr) mListener->OnFormCommand(*this, id);
  return true;
}

bool cForm::Choose(u32 id, s32 index) {
  FORM_CONTROL* control = Find(id);
  if (control == nullptr || !control->enabled) return false;
  const std::size_t count = control->kind == FormControlKind::Pick ? control->choices.size()
                            : control->kind == FormControlKind::List ? control->rows.size() : 0;
  // The valid range depends on kind: choices for a pick list, rows for a list, and none for any
  // other kind, so other kinds always fail.
  if (index < 0 || static_cast<std::size_t>(index) >= count) return false;
  control->selection = index;
  if (mListener != nullptr) mListener->OnFormCommand(*this, id);
  return true;
}

bool cForm::Spin(u32 id, s32 step) {
  FORM_CONTROL* control = Find(id);
  if (control == nullptr || !control->enabled || !control->spin) return false;
  // The sum is taken in 64 bits and clamped, e.g. text "FF", step 1 and maximum 200 give 256,
  // clamped to 200 and written back as "C8".
  const s64 value = std::clamp<s64>(static_cast<s64>(ReadHex(id)) + step, control->minimum, control->maximum);
  char text[16];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  control->text = text;
  if (mListener != nullptr) mListener->OnFormEdit(*this, id);
  return true;
}

std::string cForm::Text(u32 id) const {
  const FORM_CONTROL* control = Control(id);
  return control != nullptr ? control->text : std::string();
}

void cForm::SetText(u32 id, const std::string& text) {
  if (FORM_CONTROL* control = Find(id)) control->text = text;
}

void cForm::AppendText(u32 id, const std::string& text) {
  if (FORM_CONTROL* control = Find(id)) control->text += text;
}

bool cForm::Checked(u32 id) const {
  const FORM_CONTROL* control = Control(id);
  return control != nullptr && control->checked;
}

void cForm::SetChecked(u32 id, bool checked) {
  FORM_CONTROL* control = Find(id);
  if (control == nullptr) return;
  if (checked && control->kind == FormControlKind::Radio) {
    for (FORM_CONTROL& other : mControls) {
      if (other.kind == FormControlKind::Radio && other.group == control->group) other.checked = false;
    }
  }
  control->checked = checked;
}

s32 cForm::Selection(u32 id) const {
  const FORM_CONTROL* control = Control(id);
  return control != nullptr ? control->selection : -1;
}

void cForm::SetSelection(u32 id, s32 index) {
  if (FORM_CONTROL* control = Find(id)) control->selection = index;
}

void cForm::SetRows(u32 id, std::vector<FORM_ROW> rows) {
  FORM_CONTROL* control = Find(id);
  if (control == nullptr) return;
  control->rows = std::move(rows);
  // A selection past the new row count becomes -1 (none), e.g. selection 5 with three rows.
  if (control->selection >= static_cast<s32>(control->rows.size())) control->selection = -1;
}

bool cForm::Enabled(u32 id) const {
  const FORM_CONTROL* control = Control(id);
  return control != nullptr && control->enabled;
}

void cForm::Enable(u32 id, bool enabled) {
  if (FORM_CONTROL* control = Find(id)) control->enabled = enabled;
}

std::string cForm::RangeMessage(s32 minimum, s32 maximum) {
  return "Enter a number from " + std::to_string(minimum) + " to " + std::to_string(maximum) + ".";
}

bool cForm::ReadDecimal(u32 id, s32* value) {
  const FORM_CONTROL* control = Find(id);
  if (control == nullptr) return false;
  const char* begin = control->text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(begin, &end, 10);
  // A parse needs at least one digit, no overflow, nothing but spaces after the number and a value
  // in range; e.g. "42 " passes for 0..100 and "42x" fails.
  bool good = end != begin && errno == 0;
  while (good && *end == ' ') ++end;
  good = good && *end == '\0' && number >= control->minimum && number <= control->maximum;
  if (!good) {
    // On failure, the range message goes out and the field takes the focus so the user can correct
    // it.
    ShowMessage(RangeMessage(control->minimum, control->maximum));
    Focus(id);
    return false;
  }
  *value = static_cast<s32>(number);
  return true;
}

u32 cForm::ReadHex(u32 id) const {
  u64 value = 0;
  for (char c : Text(id)) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    // Reading stops at the first non-hex character, so "1Fz9" reads 0x1F.
    if (digit < 0) break;
    // Masking to 32 bits keeps only the last eight digits, e.g. "123456789" gives 0x23456789.
    value = ((value << 4) | static_cast<u64>(digit)) & 0xFFFFFFFFu;
  }
  return static_cast<u32>(value);
}

void cForm::ShowMessage(const std::string& text) {
  mLastMessage = text;
  if (mMessageSink) mMessageSink(text);
}

void cForm::SetFocusIndex(std::size_t index) {
  // An index past the end is ignored.
  if (index < mControls.size()) mFocus = index;
}

void cForm::Focus(u32 id) {
  for (std::size_t i = 0; i < mControls.size(); ++i) {
    // There is no early break, so with a repeated id the last match wins; an unknown id leaves the
    // focus as it is.
    if (mControls[i].id == id) mFocus = i;
  }
}

// A focus out of range, as on an empty form, reads as id 0.
u32 cForm::FocusedId() const { return mFocus < mControls.size() ? mControls[mFocus].id : 0; }
