// Any command line (the input's first byte: how many plain arguments the program takes;
// the rest: the arguments, split at zero bytes) against a program's options: help exactly
// when an argument asks for it; a line that runs holds every argument once, each option a
// known one with a value where it takes one (not empty, not an option), and no more plain
// arguments than taken; a refused line names the argument at fault (an option it does not
// know, one that takes a value without it, a plain argument too many); the same line always
// gives the same answer.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/ProgramOptions.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

const std::vector<PROGRAM_OPTION> kOptions = {{"--root", true}, {"--headless", false}, {"--com1", true}};

bool Known(const std::string& name, bool* takesValue) {
  for (const PROGRAM_OPTION& option : kOptions) {
    if (option.name != name) continue;
    *takesValue = option.takesValue;
    return true;
  }
  return false;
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
    // An unknown option is none of the program's; a value is missing only after one that takes it.
    bool takesValue = false;
    const std::string unknown = "unknown option ", missing = "missing value after ";
    if (StartsWith(error, unknown.c_str())) {
      FUZZ_CHECK(error.size() > unknown.size() && error[unknown.size()] == '-');
      FUZZ_CHECK(!Known(error.substr(unknown.size()), &takesValue));
    } else if (StartsWith(error, missing.c_str())) {
      FUZZ_CHECK(Known(error.substr(missing.size()), &takesValue) && takesValue);
    } else {
      FUZZ_CHECK(StartsWith(error, "unexpected argument '"));
    }
  }
  if (answer != PROGRAM_LINE::RUN) return 0;

  FUZZ_CHECK(line.options == again.options && line.plain == again.plain);
  FUZZ_CHECK(line.plain.size() <= plainMax);
  size_t used = line.plain.size();
  for (const std::string& plain : line.plain) FUZZ_CHECK(plain.empty() || plain[0] != '-');
  for (const auto& [name, value] : line.options) {
    bool takesValue = false;
    FUZZ_CHECK(Known(name, &takesValue));
    FUZZ_CHECK(takesValue == !value.empty());
    if (takesValue) FUZZ_CHECK(value[0] != '-');
    used += takesValue ? 2 : 1;
  }
  FUZZ_CHECK(used == arguments.size() - 1);
  return 0;
}
