/*
 * Lays forms and the menu bar out as positioned text runs on a screen of the given rows and
 * columns. FormScreenRuns has AddControlLines build box lines whose runs are relative to the box.
 * It then sizes the box, picks the lines that fit around the focused control, centres the box, and
 * moves the runs to screen positions, cutting them at the inner edge. DeskScreenRuns does this for
 * each window, and MenuScreenRuns draws the bar on row 0 with any open menu below it.
 */
#include "platform/ui/FormScreen.h"

#include <algorithm>
#include <sstream>

namespace {

// One line of the box: runs relative to the box's inner left edge.
struct BOX_LINE {
  std::vector<SCREEN_RUN> runs;
};

BOX_LINE Plain(std::string text, bool reverse = false) {
  return BOX_LINE{{SCREEN_RUN{0, 0, std::move(text), reverse, false}}};
}

// Keeps only the last count lines, without carriage returns: "a\nb\nc" with a count of 2 gives "b"
// and "c".
std::vector<std::string> LastLines(const std::string& text, std::size_t count) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(count));
  return lines;
}

BOX_LINE RowLine(const FORM_ROW& row, bool selected) {
  BOX_LINE line;
  for (const FORM_ROW_PART& part : row.parts) {
    line.runs.push_back(SCREEN_RUN{0, static_cast<int>(part.column), part.text, selected, part.red});
  }
  // An empty row still gets one blank run, so a selected empty row still shows as a marked line.
  if (line.runs.empty()) line.runs.push_back(SCREEN_RUN{0, 0, " ", selected, false});
  return line;
}

void AddControlLines(const FORM_CONTROL& control, bool focused, int listRows, std::vector<BOX_LINE>* lines) {
  switch (control.kind) {
    case FormControlKind::Text:
    case FormControlKind::Hex:
    case FormControlKind::Decimal:
      lines->push_back(Plain(control.label + ": [" + control.text + "]", focused));
      break;
    case FormControlKind::Check: lines->push_back(Plain((control.checked ? "[x] " : "[ ] ") + control.label, focused)); break;
    case FormControlKind::Radio: lines->push_back(Plain((control.checked ? "(*) " : "( ) ") + control.label, focused)); break;
    case FormControlKind::Pick: {
      const bool chosen = control.selection >= 0 && static_cast<std::size_t>(control.selection) < control.choices.size();
      lines->push_back(Plain(control.label + ": < " + (chosen ? control.choices[static_cast<std::size_t>(control.selection)] : "") + " >", focused));
      break;
    }
    case FormControlKind::Button: lines->push_back(Plain("< " + control.label + " >", focused)); break;
    case FormControlKind::Output:
      lines->push_back(Plain(control.label + ":", focused));
      for (const std::string& line : LastLines(control.text, FORM_OUTPUT_LINES)) lines->push_back(Plain("  " + line));
      break;
    case FormControlKind::List: {
      lines->push_back(Plain(control.label + ":", focused));
      const int count = static_cast<int>(control.rows.size());
      // Shows up to listRows rows, centred on the selection and clamped at both ends. With 20
      // rows, 5 shown and row 10 selected, rows 8 to 12 show; with row 19 selected, rows 15 to 19
      // show. An empty list shows only its label.
      const int shown = std::max(1, std::min(listRows, count));
      int first = std::max(0, control.selection - shown / 2);
      first = std::min(first, std::max(0, count - shown));
      for (int i = first; i < first + shown && i < count; ++i) {
        lines->push_back(RowLine(control.rows[static_cast<std::size_t>(i)], i == control.selection));
      }
      break;
    }
  }
}

int LineWidth(const BOX_LINE& line) {
  int width = 0;
  for (const SCREEN_RUN& run : line.runs) width = std::max(width, run.column + static_cast<int>(run.text.size()));
  return width;
}

}  // namespace

std::vector<SCREEN_RUN> FormScreenRuns(const cForm& form, int rows, int columns) {
  int fixedLines = 0;
  for (const FORM_CONTROL& control : form.Controls()) {
    // Each control takes one line, and an output box takes its label plus FORM_OUTPUT_LINES. A
    // list counts here by its label only.
    fixedLines += control.kind == FormControlKind::Output ? 1 + FORM_OUTPUT_LINES : 1;
  }
  // A list takes what the other controls leave, and at least half the screen.
  const int listRows = std::max(std::max(3, rows / 2), rows - 4 - fixedLines);
  std::vector<BOX_LINE> lines;
  int focusLine = 0, focusEnd = 0;
  for (std::size_t i = 0; i < form.Controls().size(); ++i) {
    if (i == form.FocusIndex()) focusLine = static_cast<int>(lines.size());
    AddControlLines(form.Controls()[i], i == form.FocusIndex(), listRows, &lines);
    if (i == form.FocusIndex()) focusEnd = static_cast<int>(lines.size());
  }
  int inner = static_cast<int>(form.Title().size()) + 4;
  for (const BOX_LINE& line : lines) inner = std::max(inner, LineWidth(line));
  // The box is as wide as its widest line, or as the title plus four, but never wider than the
  // screen leaves inside the border.
  inner = std::min(inner, std::max(1, columns - 4));
  const int height = std::min(static_cast<int>(lines.size()), std::max(1, rows - 2));
  // A form taller than the screen scrolls so that the focused control shows whole.
  const int first = std::max(0, std::min(focusEnd - height, focusLine));
  const int top = std::max(0, (rows - height - 2) / 2);
  const int left = std::max(0, (columns - inner - 4) / 2);

  std::vector<SCREEN_RUN> runs;
  std::string frame = "+" + std::string(static_cast<std::size_t>(inner + 2), '-') + "+";
  const std::string title = (" " + form.Title() + " ").substr(0, static_cast<std::size_t>(inner));
  // The title, cut to the inner width, overwrites the top border from its third character, so it
  // never reaches the closing corner.
  frame.replace(2, title.size(), title);
  runs.push_back({top, left, frame, false, false});
  for (int i = 0; i < height; ++i) {
    const int row = top + 1 + i;
    runs.push_back({row, left, "| " + std::string(static_cast<std::size_t>(inner), ' ') + " |", false, false});
    // Runs starting at or past the inner width are dropped. The rest are cut to fit and moved past
    // the left border and its blank.
    for (SCREEN_RUN run : lines[static_cast<std::size_t>(first + i)].runs) {
      if (run.column >= inner) continue;
      run.text = run.text.substr(0, static_cast<std::size_t>(inner - run.column));
      run.row = row;
      run.column += left + 2;
      runs.push_back(std::move(run));
    }
  }
  runs.push_back({top + 1 + height, left, "+" + std::string(static_cast<std::size_t>(inner + 2), '-') + "+", false, false});
  return runs;
}

std::vector<SCREEN_RUN> DeskScreenRuns(const cFormDesk& desk, int rows, int columns) {
  std::vector<SCREEN_RUN> runs;
  // Each window is laid out and centred on its own, and the runs are appended in the order the
  // desk lists the windows.
  for (const cForm* form : desk.Windows()) {
    const std::vector<SCREEN_RUN> formRuns = FormScreenRuns(*form, rows, columns);
    runs.insert(runs.end(), formRuns.begin(), formRuns.end());
  }
  return runs;
}

std::vector<SCREEN_RUN> MenuScreenRuns(const cMenuBar& bar, int columns) {
  std::vector<SCREEN_RUN> runs;
  // Row 0 is first filled with a blank bar. Titles start at column 1 with one column between them,
  // so " File " at 1 puts the next title at 8. The open title has its flag cleared, unlike the
  // bar.
  runs.push_back({0, 0, std::string(static_cast<std::size_t>(std::max(0, columns)), ' '), true, false});
  int column = 1;
  int openColumn = 1;
  for (std::size_t i = 0; i < bar.Menus().size(); ++i) {
    const std::string title = " " + bar.Menus()[i].title + " ";
    const bool open = bar.IsOpen() && i == bar.OpenMenu();
    if (open) openColumn = column;
    runs.push_back({0, column, title, !open, false});
    column += static_cast<int>(title.size()) + 1;
  }
  if (!bar.IsOpen()) return runs;
  const MENU& menu = bar.Menus()[bar.OpenMenu()];
  std::size_t width = 0;
  // Items are padded to the longest text plus four and listed from row 1 under the open title; a
  // checked item is led by " * ".
  for (const MENU_ITEM& item : menu.items) width = std::max(width, item.text.size() + 4);
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    std::string text = (menu.items[i].checked ? " * " : "   ") + menu.items[i].text;
    text.resize(width, ' ');
    runs.push_back({static_cast<int>(i) + 1, openColumn, text, i == bar.OpenItem(), false});
  }
  return runs;
}
