#include "platform/os/ProgramOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Every program knows its help option; it takes no value.
constexpr PROGRAM_OPTION kHelpOption{"--help", false};

bool AsksForHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

bool LooksLikeAnOption(std::string_view argument) { return !argument.empty() && argument[0] == '-'; }

// The option's name: a long option given as "--name=value" is named by what stands before
// the first '='.
std::string_view OptionName(std::string_view argument) {
  if (!argument.starts_with("--")) return argument;
  return argument.substr(0, argument.find('='));
}

const PROGRAM_OPTION* FindOption(std::string_view name, const std::vector<PROGRAM_OPTION>& options) {
  if (name == kHelpOption.name) return &kHelpOption;
  const auto known =
      std::find_if(options.begin(), options.end(), [name](const PROGRAM_OPTION& option) { return option.name == name; });
  return known == options.end() ? nullptr : &*known;
}

}  // namespace

bool PROGRAM_COMMAND_LINE::Has(std::string_view option) const {
  return std::any_of(options.begin(), options.end(), [option](const auto& given) { return given.first == option; });
}

std::string PROGRAM_COMMAND_LINE::Value(std::string_view option, const std::string& fallback) const {
  for (auto given = options.rbegin(); given != options.rend(); ++given) {
    if (given->first == option) return given->second;
  }
  return fallback;
}

PROGRAM_LINE ReadCommandLine(int argc, const char* const* argv, const std::vector<PROGRAM_OPTION>& options,
                             size_t plainMax, PROGRAM_COMMAND_LINE* line, std::string* error) {
  *line = {};
  // Help wins wherever it stands: what comes before it is not judged.
  for (int i = 1; i < argc; ++i) {
    if (AsksForHelp(argv[i])) return PROGRAM_LINE::HELP;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!LooksLikeAnOption(argument)) {
      if (line->plain.size() == plainMax) {
        *error = "unexpected argument '" + std::string(argument) + "'";
        return PROGRAM_LINE::REFUSED;
      }
      line->plain.emplace_back(argument);
      continue;
    }
    const std::string_view name = OptionName(argument);
    const PROGRAM_OPTION* known = FindOption(name, options);
    if (known == nullptr) {
      *error = "unknown option " + std::string(argument);
      return PROGRAM_LINE::REFUSED;
    }
    const bool joined = name.size() < argument.size();
    const std::string_view joinedValue = joined ? argument.substr(name.size() + 1) : std::string_view();
    if (!known->takesValue) {
      if (joined) {
        *error = std::string(name) + " takes no value, not '" + std::string(joinedValue) + "'";
        return PROGRAM_LINE::REFUSED;
      }
      line->options.emplace_back(name, "");
      continue;
    }
    // The value is the rest of "--name=value" or the next argument, which may begin with
    // '-' (a number below zero, a path); only one of the program's own options in its
    // place says that the value was left out.
    std::string_view value = joinedValue;
    if (!joined && i + 1 < argc && FindOption(OptionName(argv[i + 1]), options) == nullptr) value = argv[++i];
    if (value.empty()) {
      *error = "missing value after " + std::string(name);
      return PROGRAM_LINE::REFUSED;
    }
    line->options.emplace_back(name, value);
  }
  return PROGRAM_LINE::RUN;
}

int AnswerCommandLine(PROGRAM_LINE answer, const PROGRAM_HELP& help, const std::string& error) {
  if (answer == PROGRAM_LINE::HELP) {
    std::printf("%s%s%sOptions:\n%s", help.what.c_str(), help.usage.c_str(), help.about.c_str(),
                help.options.c_str());
    // Help that did not reach its reader (a full disk, a closed output) is a failure.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    const int reason = errno;
    std::fprintf(stderr, "%s: cannot write the help: %s\n", help.name.c_str(), std::strerror(reason));
    return PROGRAM_HELP_NOT_WRITTEN_EXIT_STATUS;
  }
  std::fprintf(stderr, "%s: %s\n%s'%s --help' tells more.\n", help.name.c_str(),
               error.c_str(), help.usage.c_str(), help.name.c_str());
  return PROGRAM_REFUSED_EXIT_STATUS;
}
