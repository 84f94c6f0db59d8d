#pragma once
// The console text as the view draws it: a line feed starts a new line, carriage returns
// are skipped, and a tab moves to the next column that is a multiple of 5 (at most 5
// blanks). On the screen each line is wrapped at the screen's width into rows, so that none
// of it is cut off.
#include <string>
#include <vector>

constexpr std::size_t DIAG_VIEW_TAB = 5;

std::vector<std::string> ConsoleViewLines(const std::string& text);
// The lines of the text as rows of at most width characters (a width below 1 counts as 1):
// a longer line goes on in the rows below it; an empty line is one empty row.
std::vector<std::string> ConsoleViewRows(const std::string& text, std::size_t width);
