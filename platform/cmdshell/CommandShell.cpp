/*
 * Runs one command line. RunShellCommand splits off a ">" or ">>" target, opens it and hands
 * RunVerb a SHELL_OUTPUT whose out writes to that file, while err stays with the caller. RunVerb
 * splits the line into words and turns the words after the verb into a switch set and a path list.
 * It then picks a Shell* command by a case-insensitive verb match. A word ending in ".bat" goes to
 * RunBatchFile instead, which feeds each non-blank line back through RunShellCommand, so batch
 * lines can redirect or start other batch files themselves.
 */
#include "platform/cmdshell/CommandShell.h"

#include "platform/cmdshell/ShellCommands.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"

#include <cctype>
#include <cerrno>
#include <strings.h>

namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Words separated by blanks; double quotes keep blanks inside a word.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // any marks that a word has begun even when it holds no characters, so a quoted "" still yields
  // an empty word. Quote marks are dropped wherever they fall: x"y z" gives the one word "xy z".
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

SHELL_ARGUMENTS Arguments(const std::vector<std::string>& words) {
  SHELL_ARGUMENTS arguments;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A word longer than one character that starts with '/' adds each of its other characters,
    // upper-cased, as a switch. So "/E/q" gives E and Q. A lone "/" is kept as a path. words[0] is
    // the verb and is skipped.
    if (word.size() > 1 && word[0] == '/') {
      for (char c : word) {
        if (c != '/') arguments.switches.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      }
    } else {
      arguments.paths.push_back(word);
    }
  }
  return arguments;
}

bool EndsWithBat(const std::string& word) {
  // Needs more than four characters, so ".bat" alone is not a batch file. The match ignores case,
  // so "SETUP.BAT" counts.
  return word.size() > 4 && strcasecmp(word.c_str() + word.size() - 4, ".bat") == 0;
}

bool IsDrivePath(const std::string& path) {
  // Takes a letter and a colon followed by anything, as long as there is no "..". "C:x.bat" passes
  // here.
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         path.find("..") == std::string::npos;
}

SHELL_STATUS RunBatchFile(const std::string& path, const SHELL_OUTPUT& output) {
  // A batch file is a page of command lines.
  constexpr u32 kBatchFileSizeLimit = 1024 * 1024;
  std::string text;
  // An unreadable file or a path that fails the check gets the same message as an unknown command,
  // but returns NOT_RUN instead of FAILED.
  if (!IsDrivePath(path) || !OsReadWholeFile(path, kBatchFileSizeLimit, &text)) {
    output.err("'" + path + "' is not recognized as an internal or external command,\r\n"
               "operable program or batch file.\r\n");
    return SHELL_STATUS::NOT_RUN;
  }

  SHELL_STATUS status = SHELL_STATUS::OK;
  size_t start = 0;
  // Lines are split at '\n'. Trim removes a trailing '\r', so CRLF files work. On the last line
  // start moves past size, which ends the loop.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    const SHELL_STATUS result = RunShellCommand(line, output);
    // COPY_FAILED ends the batch and is returned unchanged. Any other non-OK line is remembered as
    // FAILED and the batch goes on. For example, lines giving OK, NOT_RUN, OK return FAILED.
    if (result == SHELL_STATUS::COPY_FAILED) return result;
    if (result != SHELL_STATUS::OK) status = SHELL_STATUS::FAILED;
  }
  return status;
}

SHELL_STATUS RunVerb(const std::string& command, const SHELL_OUTPUT& output) {
  const std::vector<std::string> words = Words(command);
  if (words.empty()) return SHELL_STATUS::OK;
  // The .bat test comes before switch parsing, and any words after the file name are ignored.
  if (EndsWithBat(words[0])) return RunBatchFile(words[0], output);
  const SHELL_ARGUMENTS arguments = Arguments(words);
  const char* verb = words[0].c_str();
  if (strcasecmp(verb, "mkdir") == 0 || strcasecmp(verb, "md") == 0) return ShellMkdir(arguments, output);
  if (strcasecmp(verb, "rmdir") == 0 || strcasecmp(verb, "rd") == 0) return ShellRmdir(arguments, output);
  if (strcasecmp(verb, "xcopy") == 0) return ShellXcopy(arguments, output);
  if (strcasecmp(verb, "copy") == 0) return ShellCopy(arguments, output);
  if (strcasecmp(verb, "attrib") == 0) return ShellAttrib(arguments, output);
  if (strcasecmp(verb, "del") == 0 || strcasecmp(verb, "erase") == 0) return ShellDel(arguments, output);
  if (strcasecmp(verb, "dir") == 0) return ShellDir(arguments, output);
  output.err("'" + words[0] + "' is not recognized as an internal or external command,\r\n"
             "operable program or batch file.\r\n");
  return SHELL_STATUS::FAILED;
}

}  // namespace

SHELL_STATUS RunShellCommand(const std::string& line, const SHELL_OUTPUT& output) {
  const size_t redirect = line.find('>');
  if (redirect == std::string::npos) return RunVerb(Trim(line), output);

  const bool append = redirect + 1 < line.size() && line[redirect + 1] == '>';
  const std::string target = Trim(line.substr(redirect + (append ? 2 : 1)));
  // The target is created, or truncated when not appending, before the command runs. So a failing
  // command still leaves the file behind.
  void* file = IsDrivePath(target)
                   ? OsOpenFile(target, OsFileAccess::Write, OsFileShare::Read,
                                append ? OsFileDisposition::OpenAlways : OsFileDisposition::CreateAlways,
                                OsLastLink::Replace)
                   : nullptr;
  if (file == nullptr) {
    // A target that is not a drive path gets no open call and is reported as EINVAL. An EROFS
    // failure gets the write-protected message instead.
    const u32 error = IsDrivePath(target) ? OsGetLastError() : EINVAL;
    output.err(error == EROFS ? "The media is write protected.\r\n"
                              : "Cannot write to " + target + ": " + OsErrorText(error) + ".\r\n");
    return SHELL_STATUS::NOT_RUN;
  }
  u32 size = 0;
  // OpenAlways keeps the existing content, and the write position moves to its end. If the size
  // cannot be read, writing starts at the beginning of the file.
  if (append && OsGetFileSize(file, &size)) OsSetFilePointer(file, size);
  // Only out is redirected, and the results of file writes are not checked. err is the caller's,
  // so errors still reach the console.
  SHELL_OUTPUT redirected{[file](const std::string& text) {
                            OsWriteFile(file, text.data(), static_cast<u32>(text.size()), nullptr);
                          },
                          output.err};
  const SHELL_STATUS status = RunVerb(Trim(line.substr(0, redirect)), redirected);
  // The file is closed once the command returns, and its status is passed through unchanged.
  OsCloseHandle(file);
  return status;
}
