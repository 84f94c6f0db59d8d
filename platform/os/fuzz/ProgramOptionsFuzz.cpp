// Any command line (the input's first byte: how many plain arguments the program takes;
// the rest: the arguments, split at zero bytes) against a program's options: help exactly
// when an argument asks for it; a line that runs holds every argument once and in order,
// each option a known one, given alone, joined to its value ("--root=DIR") or followed by
// it, with a value exactly where it takes one (not empty, and when it is the next argument
// not one of the program's options), and no more plain arguments than taken; a refused line
// names the argument at fault (an option it does not know, one that takes a value without
// it, one that takes none with one joined, a plain argument too many); the same line always
// gives the same answer.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/ProgramOptions.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

const std::vector<PROGRAM_OPTION> kOptions = {{"--root", true}, {"--headless", false}, {"--com1", true}};

// The program's options and the help every program knows.
bool Known(const std::string& name, bool* takesValue) {
  if (name == "--help") {
    *takesValue = false;
    return true;
  }
  for (const PROGRAM_OPTION& option : kOptions) {
    if (option.name != name) continue;
    *takesValue = option.takesValue;
    return true;
  }
  return false;
}

// An argument that names a known option, alone or with a value joined.
bool NamesAnOption(const std::string& argument) {
  bool takesValue = false;
  return Known(argument.rfind("--", 0) == 0 ? argument.substr(0, argument.find('=')) : argument, &takesValue);
}

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const size_t plainMax = input.Byte() % 4;
  std::vector<std::string> arguments = {"Program"};
  const std::string rest = input.Rest();
  for (size_t start = 0; start <= rest.size();) {
    const size_t end = std::min(rest.find('\0', start), rest.size());
    arguments.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  bool asksForHelp = false;
  for (const std::string& argument : arguments) {
    argv.push_back(argument.c_str());
    asksForHelp = asksForHelp || (argv.size() > 1 && (argument == "--help" || argument == "-h"));
  }
  const int argc = static_cast<int>(argv.size());

  PROGRAM_COMMAND_LINE line, again;
  std::string error, errorAgain;
  const PROGRAM_LINE answer = ReadCommandLine(argc, argv.data(), kOptions, plainMax, &line, &error);
  FUZZ_CHECK(answer == ReadCommandLine(argc, argv.data(), kOptions, plainMax, &again, &errorAgain));
  FUZZ_CHECK(error == errorAgain);
  FUZZ_CHECK((answer == PROGRAM_LINE::HELP) == asksForHelp);
  if (answer == PROGRAM_LINE::REFUSED) {
    // An unknown option is none of the program's; a value is missing only after one that
    // takes it, and refused only by one that does not.
    bool takesValue = false;
    const std::string unknown = "unknown option ", missing = "missing value after ", none = " takes no value, not '";
    if (StartsWith(error, unknown.c_str())) {
      FUZZ_CHECK(error.size() > unknown.size() && error[unknown.size()] == '-');
      FUZZ_CHECK(!NamesAnOption(error.substr(unknown.size())));
    } else if (StartsWith(error, missing.c_str())) {
      FUZZ_CHECK(Known(error.substr(missing.size()), &takesValue) && takesValue);
    } else if (const size_t at = error.find(none); at != std::string::npos && StartsWith(error, "--")) {
      FUZZ_CHECK(Known(error.substr(0, at), &takesValue) && !takesValue);
    } else {
      FUZZ_CHECK(StartsWith(error, "unexpected argument '"));
    }
  }
  if (answer != PROGRAM_LINE::RUN) return 0;

  FUZZ_CHECK(line.options == again.options && line.plain == again.plain);
  FUZZ_CHECK(line.plain.size() <= plainMax);
  for (const std::string& plain : line.plain) FUZZ_CHECK(plain.empty() || plain[0] != '-');
  // Walk the arguments: each is the next plain argument, or the next option alone, joined
  // to its value, or followed by it.
  size_t nextOption = 0, nextPlain = 0;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.empty() || argument[0] != '-') {
      FUZZ_CHECK(nextPlain < line.plain.size() && line.plain[nextPlain++] == argument);
      continue;
    }
    FUZZ_CHECK(nextOption < line.options.size());
    const auto& [name, value] = line.options[nextOption++];
    bool takesValue = false;
    FUZZ_CHECK(Known(name, &takesValue) && name != "--help");
    FUZZ_CHECK(takesValue == !value.empty());
    if (!takesValue || argument == name + "=" + value) {
      FUZZ_CHECK(argument == name || takesValue);
      continue;
    }
    FUZZ_CHECK(argument == name && i + 1 < arguments.size() && arguments[i + 1] == value);
    FUZZ_CHECK(!NamesAnOption(value));
    ++i;
  }
  FUZZ_CHECK(nextOption == line.options.size() && nextPlain == line.plain.size());
  return 0;
}
