/*
 * Runs a line-based command session against a sheet's WCS, DLMU and config pages. Each line is
 * split into a command word and the rest of the line. Text commands take that rest whole, while
 * numbered commands and pitch parse it as integers. Print commands write rows or control state,
 * anything unrecognised echoes "? " and the line, and output is flushed after every line so a
 * piped reader sees each reply at once.
 */
#include "programs/microlister/ViewerHeadless.h"

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "microviewer/DlmuRows.h"

namespace {
// A row counts as selected if any of its parts is selected. A red part with x 0 and empty text
// prints as "0:*".
void PrintRow(std::ostream& out, const ListRow& row) {
  bool selected = false;
  for (const RowPart& part : row.parts) selected = selected || part.selected;
  out << (selected ? "> " : "  ");
  for (std::size_t i = 0; i < row.parts.size(); ++i) {
    const RowPart& part = row.parts[i];
    out << (i ? " " : "") << part.x << ":" << (part.red ? "*" : "") << part.text;
  }
  out << "\n";
}

// Offset and memwrite print "-" while their fields are disabled. The time line joins firstTime and
// timeText with no separator.
void PrintControls(std::ostream& out, const WcsControls& c) {
  out << "coef " << c.coefficient << (c.coefEnabled ? " [Coef]" : "") << (c.coefficientFocused ? " (focus)" : "") << "\n"
      << "offset " << (c.offsetFieldEnabled ? c.offset : "-") << "\n"
      << "memwrite " << (c.memWriteEnabled ? (c.memWrite ? "1" : "0") : "-") << " memadf " << c.memAdf << "\n"
      << "timesone " << c.timesOne << " add " << c.add << " usedlmu " << c.useDlmu << " step " << c.step << "\n"
      << "read " << c.readAdf << " write " << c.writeAdf << "\n"
      << "time " << c.firstTime << c.timeText << "\n";
}

// The whole text must be one integer: "12" passes, while "12x", "12 " and "" fail because
// extraction fails or stops before the end.
bool Number(const std::string& text, int& value) {
  std::istringstream in(text);
  return static_cast<bool>(in >> value) && in.eof();
}
}  // namespace

void RunViewerHeadless(CTerviSheet& sheet, std::istream& in, std::ostream& out) {
  CWcsPage& wcs = sheet.Wcs();
  CDlmuPage& dlmu = sheet.Dlmu();
  CTervConfig& config = sheet.Config();
  using Action = std::function<void(int)>;
  // Each entry takes one integer. Flags treat any nonzero value as on. For rate, only 48 and 96
  // are matched, and every other value, 44 included, chooses 44.1.
  const std::map<std::string, Action> numbered = {
      {"select", [&](int v) { wcs.SelectRow(v); }},
      {"hex", [&](int v) { wcs.Hex(v != 0); }},
      {"changes", [&](int v) { wcs.ChangesOnly(v != 0); }},
      {"store", [&](int v) { wcs.WriteAdfChosen(v); }},
      {"operand", [&](int v) { wcs.ReadAdfChosen(v); }},
      {"memadf", [&](int v) { wcs.MemAdfChosen(v); }},
      {"memwrite", [&](int v) { wcs.MemWrite(v != 0); }},
      {"gate", [&](int v) { wcs.DlmuGate(v != 0); }},
      {"usedlmu", [&](int v) { wcs.UseDlmu(v != 0); }},
      {"add", [&](int v) { wcs.Add(v != 0); }},
      {"timesone", [&](int v) { wcs.TimesOne(v != 0); }},
      {"step", [&](int v) { wcs.StepBox(v != 0); }},
      {"rate", [&](int v) { wcs.SampleRateChosen(v == 48 ? SampleRate::k48 : v == 96 ? SampleRate::k96 : SampleRate::k44_1); }},
      {"card", [&](int v) { config.Click(CTervConfig::kCard, static_cast<u32>(v)); }},
      {"z80", [&](int v) { config.Click(CTervConfig::kZ80, static_cast<u32>(v)); }},
      {"chip", [&](int v) { config.Click(CTervConfig::kChip, static_cast<u32>(v)); }},
  };
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string command, argument, rest;
    words >> command;
    // argument keeps the rest of the line, spaces and all, after leading whitespace, so "coef
    // 64/256" passes "64/256" intact.
    std::getline(words >> std::ws, argument);
    std::istringstream split(argument);
    std::string first, second;
    split >> first >> second;
    int value = 0, other = 0;
    // Quit is checked first and ends the session, so lines after it are never read.
    if (command == "quit") break;
    if (command.empty()) continue;
    if (command == "reload") {
      wcs.Reload();
    } else if (command == "coef") {
      // Each text command first sets its field, then presses the button that applies it.
      wcs.CoefficientChanged(argument);
      wcs.Coef();
    } else if (command == "offset") {
      wcs.OffsetChanged(argument);
      wcs.Offset();
    } else if (command == "time2") {
      wcs.SecondTimeChanged(argument);
    } else if (command == "allpitch") {
      dlmu.AllPitch();
    } else if (command == "allcoef") {
      dlmu.AllCoef();
    } else if (command == "pitch" && Number(first, value) && Number(second, other) && value >= 0) {
      dlmu.PitchBox(static_cast<u32>(value), other != 0);
    } else if (command == "rows") {
      for (std::size_t row = 0; row < wcs.List().RowCount(); ++row) PrintRow(out, wcs.List().Row(row));
    } else if (command == "dlmu") {
      out << DLMU_LIST_HEADER << "\n";
      for (u32 slot = 0; slot < DLMU_SLOTS; ++slot) PrintRow(out, dlmu.Row(slot));
    } else if (command == "controls") {
      PrintControls(out, wcs.Controls());
    } else if (numbered.count(command) && second.empty() && Number(first, value)) {
      numbered.at(command)(value);
    } else {
      out << "? " << line << "\n";
    }
    out.flush();
  }
}
