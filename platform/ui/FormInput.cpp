/*
 * Turns command lines into calls on a cForm, and describes the form as plain text for the headless
 * mode. ApplyFormInput reads the verb and the control id, then hands the rest of the line to the
 * form's Type, Click, Choose or Spin and returns what that call returns. The reply is written only
 * for "show" and for lines that cannot be read. DescribeForm walks the controls in order and has
 * DescribeControl print each one, with RowText laying list rows out by column.
 */
#include "platform/ui/FormInput.h"

#include <cstdlib>
#include <sstream>

namespace {

// True only when the whole text is a base-ten number. Empty text fails, and so does text with
// trailing characters such as "12x", so a half-read id is never used.
bool ParseNumber(const std::string& text, long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  *value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0';
}

// Pads with blanks up to each part's column: parts "AB" at 0 and "CD" at 5 give "AB   CD". A part
// whose column the text has already passed is appended right after the text before it.
std::string RowText(const FORM_ROW& row) {
  std::string text;
  for (const FORM_ROW_PART& part : row.parts) {
    if (text.size() < part.column) text.resize(part.column, ' ');
    text += part.text;
  }
  return text;
}

void DescribeControl(const FORM_CONTROL& control, std::ostringstream& out) {
  out << control.id << (control.enabled ? " " : " - ");
  switch (control.kind) {
    case FormControlKind::Text:
    case FormControlKind::Hex:
    case FormControlKind::Decimal: out << control.label << ": " << control.text << "\n"; break;
    case FormControlKind::Check: out << (control.checked ? "[x] " : "[ ] ") << control.label << "\n"; break;
    case FormControlKind::Radio: out << (control.checked ? "(*) " : "( ) ") << control.label << "\n"; break;
    case FormControlKind::Pick: {
      const bool chosen = control.selection >= 0 && static_cast<std::size_t>(control.selection) < control.choices.size();
      out << control.label << ": <" << (chosen ? control.choices[static_cast<std::size_t>(control.selection)] : "") << ">\n";
      break;
    }
    case FormControlKind::Button: out << "<" << control.label << ">\n"; break;
    case FormControlKind::Output: {
      out << control.label << ":\n";
      std::istringstream lines(control.text);
      std::string line;
      while (std::getline(lines, line)) {
        // Drops the carriage return of CRLF text, so each line prints on its own.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out << "  " << line << "\n";
      }
      break;
    }
    case FormControlKind::List:
      out << control.label << ":\n";
      for (std::size_t i = 0; i < control.rows.size(); ++i) {
        out << (static_cast<s32>(i) == control.selection ? "> " : "  ") << RowText(control.rows[i]) << "\n";
      }
      break;
  }
}

}  // namespace

bool ApplyFormInput(cForm& form, const std::string& line, std::string* reply) {
  std::istringstream words(line);
  std::string verb, idText;
  words >> verb;
  if (verb == "show") {
    *reply = DescribeForm(form);
    return true;
  }
  words >> idText;
  long id = 0;
  // Negative ids are refused before the cast to u32.
  if (!ParseNumber(idText, &id) || id < 0) {
    *reply = "unknown input: " + line;
    return false;
  }
  const u32 control = static_cast<u32>(id);
  if (verb == "type") {
    std::string text;
    // The text is the rest of the line after one separating blank: "type 5 a b" sets "a b", and
    // "type 5" sets the empty text.
    std::getline(words, text);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return form.Type(control, text);
  }
  if (verb == "click") return form.Click(control);
  if (verb == "choose") {
    std::string indexText;
    words >> indexText;
    long index = 0;
    return ParseNumber(indexText, &index) && form.Choose(control, static_cast<s32>(index));
  }
  if (verb == "spin") {
    std::string stepText;
    words >> stepText;
    long step = 0;
    return ParseNumber(stepText, &step) && form.Spin(control, static_cast<s32>(step));
  }
  *reply = "unknown input: " + line;
  return false;
}

std::string DescribeForm(const cForm& form) {
  std::ostringstream out;
  out << "[" << form.Title() << "]\n";
  for (const FORM_CONTROL& control : form.Controls()) DescribeControl(control, out);
  return out.str();
}
