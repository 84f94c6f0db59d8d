// The registry stand-in: <root>/Settings.ini, sections named by key path, one
// "name=s:text" or "name=n:number" line per value (blanks around a name are no part of
// it), and lines beginning with ';' or '#' as comments. The file is as much a person's as
// the programs': a change replaces, adds or removes only the one line it concerns, every
// other line (comments, blank lines, lines that cannot be read) stays as written, and
// reading never writes. Each write replaces the file whole (platform/os/StoredFile.h), so
// that a crash leaves the old file or the new one.
//
// A line that cannot be read is reported once per process: on the terminal (standard error,
// or the screen of a program that draws it) and to the reporter (the host's ring log, at
// most 256 reports a run), with the file, the line's number and what was expected. What a
// program that started this one already told the terminal is handed over in the environment
// and goes to the reporter only, so that a start tells each problem once however many of its
// programs read the file. A value a program reads but cannot use is reported the same
// way, with the file, its key, its line and what the program uses instead.
// A line of the name of a value that holds no readable value keeps the name taken: the
// value reads as missing and no default is added beside it.
//
// A line with control bytes in it (a tab aside) is damage, not a person's text: no editor
// writes one. It is reported and skipped, and every other line is read; a damaged [KEY PATH]
// line takes the lines under it along, up to the next key, since they belong to no key that
// can be named. The first store keeps the file as it was under a new damaged name
// (Settings.ini.damaged, .damaged.2, ...) and writes it back without the damaged lines, so a
// store never writes a line that a read calls damaged and nothing is lost.
//
// A file that is there but cannot be read (a folder, no permission) reads as no value, and
// every store refuses it, so it is never replaced by defaults; OsSettingsReadable says why.
#include "platform/os/Settings.h"

#include "platform/os/DriveMap.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/QuotedText.h"
#include "platform/os/StoredFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>
#include <strings.h>
#include <vector>

namespace {

// Damaged: a line with control bytes, or a line under a damaged [KEY PATH] line; skipped
// when read and left out when the file is written.
enum class LineKind { Blank, Comment, Section, Value, Unreadable, Damaged };

struct Line {
  std::string raw;   // as in the file, without its line feed
  LineKind kind = LineKind::Blank;
  std::string name;  // a section's key path; the value name of a value or unreadable line
  char type = 0;     // of a value: 's' or 'n'
  std::string text;  // of a value
  u32 number = 0;    // of a value of type 'n'
};

struct Document {
  std::vector<Line> lines;
  bool damaged = false;  // holds damaged lines
  int error = 0;         // the system's error when the file is there but cannot be read
};

std::mutex& SettingsLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Reports (under the settings lock).
OsSettingsReporter gReporter = nullptr;

std::string SettingsFile() { return OsGetPlatformRoot() + "/Settings.ini"; }

// What the ring log receives: the first kLogged reports of the run and then one line that
// says the rest went to standard error only, so that a file full of bad lines cannot push
// the start of the run out of the log.
constexpr size_t kLogged = 256;
// Each problem once per run, however often the file is read (a line that moves when a value
// is added above it is the same problem). What was said is remembered as one hash a problem,
// at most kRemembered of them, for a file that changes under a long run; past that the
// reports end with one line that says so.
constexpr size_t kRemembered = 65536;

// What was reported about one settings file: the reports the reporter receives (and a
// reporter set later receives first), and the problems said. A run reads the one file of its
// root; should the root change, the reports of the old file stay out of the new root's log,
// and the new file's count from nothing.
struct Reports {
  std::string file;
  std::vector<std::string> logged;
  std::unordered_set<size_t> said;
  bool ended = false;  // past kRemembered problems nothing more is said
};

Reports& ReportsOfTheFile() {
  static Reports* reports = new Reports;
  if (reports->file != SettingsFile()) *reports = Reports{SettingsFile(), {}, {}, false};
  return *reports;
}

void Log(Reports& reports, const std::string& message) {
  if (reports.logged.size() > kLogged) return;
  const std::string text =
      reports.logged.size() < kLogged
          ? message
          : reports.file + ": more than " + std::to_string(kLogged) +
                " problems: the others are reported on standard error only";
  reports.logged.push_back(text);
  if (gReporter != nullptr) gReporter((text + "\n").c_str());
}

// A problem as it travels between programs: the file and the problem, hashed (FNV-1a), the
// same in every program.
u64 ProblemId(const std::string& file, const std::string& problem) {
  u64 hash = 0xCBF29CE484222325ull;
  for (const char c : file + "\n" + problem) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

// The problems the program that started this one told the terminal (ORVEX_SETTINGS_TOLD:
// ids in hexadecimal, separated by commas; anything else in it is passed over). Read once;
// the variable stays, so a program this one starts without a hand-over of its own is told
// the same.
const std::unordered_set<u64>& ToldBefore() {
  static const std::unordered_set<u64>* told = [] {
    auto* ids = new std::unordered_set<u64>;
    const char* setting = std::getenv(ORVEX_SETTINGS_TOLD_VARIABLE);
    for (const char* at = setting; at != nullptr && *at != '\0';) {
      char* end = nullptr;
      errno = 0;
      const unsigned long long id = std::strtoull(at, &end, 16);
      if (end != at && errno == 0 && (*end == ',' || *end == '\0')) ids->insert(id);
      at = std::strchr(at, ',');
      if (at != nullptr) ++at;
    }
    return ids;
  }();
  return *told;
}

// A problem held for a screen not yet drawn; toldBefore: the program that started this one
// told the terminal of it.
struct HELD_PROBLEM {
  std::string text;
  bool toldBefore;
};

// Where the terminal is told (under the settings lock): standard error, the problems held
// for a screen not yet drawn, or the teller of the program's screen; and what it was told
// in this start, for the program started next.
struct Terminal {
  bool holding = false;
  std::vector<HELD_PROBLEM> held;
  OsSettingsTeller teller;
  std::vector<u64> told;  // by this program, those of ToldBefore left out
};

Terminal& TheTerminal() {
  static Terminal* terminal = new Terminal;
  return *terminal;
}

// What the program that started this one told the terminal is not told there again; a
// screen, which covers the terminal's lines, shows it all the same.
void Tell(const std::string& text, bool toldBefore) {
  Terminal& terminal = TheTerminal();
  if (terminal.teller) {
    terminal.teller(text + "\n");
  } else if (terminal.holding) {
    terminal.held.push_back({text, toldBefore});
  } else if (!toldBefore) {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

void Report(const std::string& problem, const std::string& message) {
  Reports& reports = ReportsOfTheFile();
  if (reports.ended || !reports.said.insert(std::hash<std::string>{}(problem)).second) return;
  std::string text = message;
  if (reports.said.size() > kRemembered) {
    text = reports.file + ": more than " + std::to_string(kRemembered) +
           " problems: the others are not reported in this run";
    reports.ended = true;
  }
  const u64 id = ProblemId(reports.file, problem);
  const bool toldBefore = ToldBefore().count(id) != 0;
  Tell(text, toldBefore);
  if (!toldBefore) TheTerminal().told.push_back(id);
  Log(reports, text);
}

bool Refuse(int error) {
  OsSetLastError(static_cast<u32>(error));
  return false;
}

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// A byte that makes a file damaged when read, so a store refuses it in a key path, a name
// or a text.
bool ControlByte(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

bool ValidText(const std::string& text) {
  for (const char c : text) {
    if (ControlByte(c)) return false;
  }
  return true;
}

constexpr const char* kBlanks = " \t";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool ParseNumber(const std::string& text, u32* value) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long number = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || end == text.c_str() || *end != '\0' || number > 0xFFFFFFFFull) return false;
  *value = static_cast<u32>(number);
  return true;
}

// What a line of the name should have been to hold a value of the type.
std::string Expected(const std::string& valueName, char type) {
  return type == 'n' ? valueName + "=n:NUMBER with a number from 0 to 4294967295" : valueName + "=s:TEXT";
}

// A line as written without its line end (a carriage return before the line feed).
std::string Body(const std::string& raw) {
  return !raw.empty() && raw.back() == '\r' ? raw.substr(0, raw.size() - 1) : raw;
}

// One line without its line end, all of Line but raw (the caller's); *expected says what
// a line that cannot be read should have been. Blanks around a value's name are no part of it.
Line ParseLine(const std::string& body, bool inSection, std::string* expected) {
  Line line;
  const size_t first = body.find_first_not_of(kBlanks);
  if (first == std::string::npos) return line;
  if (body[first] == ';' || body[first] == '#') {
    line.kind = LineKind::Comment;
    return line;
  }
  if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
    line.kind = LineKind::Section;
    line.name = body.substr(1, body.size() - 2);
    return line;
  }
  line.kind = LineKind::Unreadable;
  const size_t equals = body.find('=');
  if (equals == std::string::npos) {
    *expected = "a [KEY PATH] line, NAME=s:TEXT, NAME=n:NUMBER or a comment beginning with ';'";
    return line;
  }
  if (!inSection) {
    *expected = "a [KEY PATH] line before the first value";
    return line;
  }
  line.name = Trimmed(body.substr(0, equals));
  const std::string rest = body.substr(equals + 1);
  if (rest.compare(0, 2, "s:") == 0 || (rest.compare(0, 2, "n:") == 0 && ParseNumber(rest.substr(2), &line.number))) {
    line.kind = LineKind::Value;
    line.type = rest[0];
    line.text = rest.substr(2);
  } else if (rest.compare(0, 2, "n:") == 0) {
    *expected = Expected(line.name, 'n');
  } else {
    *expected = line.name + "=s:TEXT or " + line.name + "=n:NUMBER";
  }
  return line;
}

// A settings file holds a few dozen lines; one far longer is no settings file.
constexpr u32 kSettingsSizeLimit = 1024 * 1024;

// The whole file; false with the system's error when it is there but cannot be read (no
// regular file, longer than the limit). A missing file is an empty one.
bool ReadWhole(const std::string& file, std::string* content, int* error) {
  *error = 0;
  if (OsReadWholeFile(file, kSettingsSizeLimit, content)) return true;
  *error = OsGetLastError() == ENOENT ? 0 : static_cast<int>(OsGetLastError());
  return *error == 0;
}

std::string Where(const std::string& file, u32 number) { return file + ":" + std::to_string(number); }

Document Load() {
  Document document;
  const std::string file = SettingsFile();
  std::string content;
  if (!ReadWhole(file, &content, &document.error)) return document;
  bool inSection = false;
  bool inDamagedSection = false;
  size_t start = 0;
  for (u32 number = 1; start < content.size(); ++number) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    const std::string raw = content.substr(start, end - start);
    start = end + 1;
    const std::string body = Body(raw);
    if (!ValidText(body)) {
      const bool header = Trimmed(body).rfind('[', 0) == 0;
      Report(file + "\n" + body, Where(file, number) + ": control bytes in '" + OsQuotedText(body) + "': skipped" +
                                      (header ? ", with the lines under it up to the next [KEY PATH] line" : ""));
      inDamagedSection = inDamagedSection || header;
      inSection = inSection || header;
      document.lines.push_back(Line{raw, LineKind::Damaged, "", 0, "", 0});
      document.damaged = true;
      continue;
    }
    std::string expected;
    Line line = ParseLine(body, inSection, &expected);
    line.raw = raw;
    if (line.kind == LineKind::Section) inDamagedSection = false;
    if (inDamagedSection) {
      document.lines.push_back(Line{raw, LineKind::Damaged, "", 0, "", 0});
      continue;
    }
    inSection = inSection || line.kind == LineKind::Section;
    if (!expected.empty())
      Report(file + "\n" + body, Where(file, number) + ": cannot read '" + OsQuotedText(body) + "': expected " + expected);
    document.lines.push_back(std::move(line));
  }
  return document;
}

// A file with damaged lines is first kept as it was under a new damaged name; the file
// written then holds every line but the damaged ones. Nothing is written when the copy
// cannot be made.
//
// A file that would be longer than the programs read is not written: every program would
// refuse it from then on. The store is refused (EFBIG) and reported, the file stays as it was.
bool Save(const Document& document, const std::string& valueName) {
  const std::string file = SettingsFile();
  std::string text;
  for (const Line& line : document.lines) {
    if (line.kind != LineKind::Damaged) text += line.raw + '\n';
  }
  if (text.size() > kSettingsSizeLimit) {
    Report("too long\n" + file, file + ": storing " + valueName + " would make the file " +
                                      std::to_string(text.size()) + " bytes, more than the " +
                                      std::to_string(kSettingsSizeLimit) +
                                      " that are read: not stored, the file is left as it was");
    return Refuse(EFBIG);
  }
  if (document.damaged) {
    std::string copy;
    if (!OsKeepDamagedCopyInPlace(file, &copy)) return false;
    Report("copy\n" + copy, file + " held damaged lines: the file as it was is kept as " + copy +
                                 "; the settings are written without them");
  }
  return OsWriteStoredFile(file, text);
}

// The line of a value (readable or not) in its key; lines.size() when missing.
size_t Find(const Document& document, const std::string& keyPath, const std::string& valueName) {
  bool inKey = false;
  for (size_t i = 0; i < document.lines.size(); ++i) {
    const Line& line = document.lines[i];
    if (line.kind == LineKind::Section) inKey = SameName(line.name, keyPath);
    if (inKey && (line.kind == LineKind::Value || line.kind == LineKind::Unreadable) && !line.name.empty() &&
        SameName(line.name, valueName))
      return i;
  }
  return document.lines.size();
}

// A value that is there but cannot be used, told as "FILE: [KEY PATH] LINE PROBLEM: INSTEAD".
void ReportNotUnderstood(const std::string& keyPath, const std::string& raw, const std::string& problem,
                         const std::string& instead) {
  const std::string line = Trimmed(Body(raw));
  const std::string shown = line.size() > OS_QUOTED_TEXT_LIMIT ? line.substr(0, OS_QUOTED_TEXT_LIMIT) + "..." : line;
  Report("not understood\n" + keyPath + "\n" + line + "\n" + problem,
         SettingsFile() + ": [" + keyPath + "] " + shown + " " + problem + ": " + instead);
}

// A value of the other kind than the one asked for reads as missing: a text where a number
// is wanted is as unusable as a bad number. It is told as a value not understood, taken as
// not set; unless the caller gives otherKind, which is set: it tells the value itself, with
// the value's own limits and what it uses instead.
const Line* FindValue(const Document& document, const std::string& keyPath, const std::string& valueName, char type,
                      bool* otherKind = nullptr) {
  const size_t at = Find(document, keyPath, valueName);
  if (at == document.lines.size()) return nullptr;
  const Line& line = document.lines[at];
  if (line.kind != LineKind::Value) return nullptr;
  if (line.type == type) return &line;
  if (otherKind != nullptr) {
    *otherKind = true;
    return nullptr;
  }
  ReportNotUnderstood(keyPath, line.raw,
                      type == 'n' ? OsSettingTextNotNumber(line.name, "a number")
                                  : OsSettingNumberNotText(line.name, "a text"),
                      "it is taken as not set");
  return nullptr;
}

// Where a new value of the key goes: after the last value line of the key's last section
// (after its header when it holds none); false when the file has no section of the key.
bool InsertionPoint(const Document& document, const std::string& keyPath, size_t* point) {
  bool found = false;
  bool inKey = false;
  for (size_t i = 0; i < document.lines.size(); ++i) {
    const Line& line = document.lines[i];
    if (line.kind == LineKind::Section) inKey = SameName(line.name, keyPath);
    if (inKey && line.kind != LineKind::Blank && line.kind != LineKind::Comment && line.kind != LineKind::Damaged) {
      *point = i + 1;
      found = true;
    }
  }
  return found;
}

bool Store(const std::string& keyPath, const std::string& valueName, char kind, const std::string& text,
           bool onlyWhenMissing) {
  if (keyPath.empty() || valueName.empty() || !ValidText(keyPath) || !ValidText(valueName) || !ValidText(text) ||
      keyPath.find(']') != std::string::npos || valueName.find('=') != std::string::npos ||
      valueName.front() == '[' || valueName.front() == ';' || valueName.front() == '#' ||
      Trimmed(valueName) != valueName) {
    return Refuse(EINVAL);
  }
  std::lock_guard<std::mutex> guard(SettingsLock());
  Document document = Load();
  if (document.error != 0) return Refuse(document.error);
  const size_t at = Find(document, keyPath, valueName);
  const bool present = at < document.lines.size();
  if (onlyWhenMissing && present) return true;
  Line line{valueName + '=' + kind + ':' + text, LineKind::Value, valueName, kind, text, 0};
  if (present) {
    if (document.lines[at].raw == line.raw) return true;
    document.lines[at] = std::move(line);
    return Save(document, valueName);
  }
  size_t point = 0;
  if (!InsertionPoint(document, keyPath, &point)) {
    if (!document.lines.empty() && document.lines.back().kind != LineKind::Blank) document.lines.push_back(Line{});
    document.lines.push_back(Line{'[' + keyPath + ']', LineKind::Section, keyPath, 0, "", 0});
    point = document.lines.size();
  }
  document.lines.insert(document.lines.begin() + static_cast<std::ptrdiff_t>(point), std::move(line));
  return Save(document, valueName);
}

}  // namespace

void OsSetSettingsReporter(OsSettingsReporter reporter) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  gReporter = reporter;
  if (reporter == nullptr) return;
  for (const std::string& message : ReportsOfTheFile().logged) reporter((message + "\n").c_str());
}

std::string OsSettingsFile() { return SettingsFile(); }

std::string OsSettingsToldHandOver() {
  std::lock_guard<std::mutex> guard(SettingsLock());
  std::vector<u64> ids(ToldBefore().begin(), ToldBefore().end());
  ids.insert(ids.end(), TheTerminal().told.begin(), TheTerminal().told.end());
  if (ids.empty()) return "";
  if (ids.size() > OS_SETTINGS_TOLD_HANDED_OVER) ids.resize(OS_SETTINGS_TOLD_HANDED_OVER);
  std::string setting = std::string(ORVEX_SETTINGS_TOLD_VARIABLE) + "=";
  char hex[17];
  for (const u64 id : ids) {
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(id));
    setting += std::string(setting.back() == '=' ? "" : ",") + hex;
  }
  return setting;
}

void OsHoldSettingsTelling() {
  std::lock_guard<std::mutex> guard(SettingsLock());
  TheTerminal().holding = true;
  // A program that ends before its screen is drawn (it refused to start) tells what it held.
  static const bool kept = std::atexit([] {
    std::lock_guard<std::mutex> held(SettingsLock());
    for (const HELD_PROBLEM& problem : TheTerminal().held) {
      if (!problem.toldBefore) std::fprintf(stderr, "%s\n", problem.text.c_str());
    }
    TheTerminal().held.clear();
  }) == 0;
  (void)kept;
}

void OsSetSettingsTeller(OsSettingsTeller teller) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  Terminal& terminal = TheTerminal();
  terminal.teller = std::move(teller);
  terminal.holding = false;
  std::vector<HELD_PROBLEM> held;
  held.swap(terminal.held);
  for (const HELD_PROBLEM& problem : held) Tell(problem.text, problem.toldBefore);
}

std::string OsSettingsWriteProblem() {
  return "cannot write the settings file " + SettingsFile() + ": " + OsErrorText(OsGetLastError());
}

bool OsSettingsReadable(std::string* error) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  const Document document = Load();
  if (document.error == 0) return true;
  *error = "cannot read the settings file " + SettingsFile() + ": " + OsErrorText(static_cast<u32>(document.error));
  return Refuse(document.error);
}

bool OsSettingsKeyExists(const std::string& keyPath) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  for (const Line& line : Load().lines) {
    if (line.kind == LineKind::Section && SameName(line.name, keyPath)) return true;
  }
  return false;
}

bool OsSettingsGetString(const std::string& keyPath, const std::string& valueName, std::string* value,
                         bool* heldNumber) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  const Document document = Load();
  if (heldNumber != nullptr) *heldNumber = false;
  const Line* found = FindValue(document, keyPath, valueName, 's', heldNumber);
  if (found == nullptr) return Refuse(document.error);
  *value = found->text;
  return true;
}

bool OsSettingsGetNumber(const std::string& keyPath, const std::string& valueName, u32* value, bool* heldText) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  const Document document = Load();
  if (heldText != nullptr) *heldText = false;
  const Line* found = FindValue(document, keyPath, valueName, 'n', heldText);
  if (found == nullptr) return Refuse(document.error);
  *value = found->number;
  return true;
}

bool OsSettingsSetString(const std::string& keyPath, const std::string& valueName, const std::string& value) {
  return Store(keyPath, valueName, 's', value, false);
}

bool OsSettingsSetNumber(const std::string& keyPath, const std::string& valueName, u32 value) {
  return Store(keyPath, valueName, 'n', std::to_string(value), false);
}

bool OsSettingsDefaultString(const std::string& keyPath, const std::string& valueName, const std::string& value) {
  return Store(keyPath, valueName, 's', value, true);
}

bool OsSettingsDefaultNumber(const std::string& keyPath, const std::string& valueName, u32 value) {
  return Store(keyPath, valueName, 'n', std::to_string(value), true);
}

bool OsSettingsHasValue(const std::string& keyPath, const std::string& valueName) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  const Document document = Load();
  return Find(document, keyPath, valueName) < document.lines.size();
}

std::vector<std::string> OsSettingsValueNames(const std::string& keyPath) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  std::vector<std::string> names;
  bool inKey = false;
  for (const Line& line : Load().lines) {
    if (line.kind == LineKind::Section) inKey = SameName(line.name, keyPath);
    if (inKey && line.kind == LineKind::Value) names.push_back(line.name);
  }
  return names;
}

void OsReportSettingNotUnderstood(const std::string& keyPath, const std::string& valueName,
                                  const std::string& problem, const std::string& instead) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  const Document document = Load();
  const size_t at = Find(document, keyPath, valueName);
  if (at == document.lines.size()) return;
  ReportNotUnderstood(keyPath, document.lines[at].raw, problem, instead);
}

std::string OsSettingTextNotNumber(const std::string& valueName, const std::string& limits) {
  return "is a text, not " + limits + " (a number is written " + valueName + "=n:NUMBER)";
}

std::string OsSettingNumberNotText(const std::string& valueName, const std::string& wanted) {
  return "is a number, not " + wanted + " (a text is written " + valueName + "=s:TEXT)";
}

bool OsSettingsDelete(const std::string& keyPath, const std::string& valueName) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  Document document = Load();
  const size_t at = Find(document, keyPath, valueName);
  if (at == document.lines.size()) return Refuse(document.error);
  document.lines.erase(document.lines.begin() + static_cast<std::ptrdiff_t>(at));
  return Save(document, valueName);
}
