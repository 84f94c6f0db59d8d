#include "platform/os/ProgramOptions.h"

#include <algorithm>
#include <cstdio>

namespace {

bool AsksForHelp(std::string_view argument) { return argument == "--help" || argument == "-h"; }

bool LooksLikeAnOption(std::string_view argument) { return !argument.empty() && argument[0] == '-'; }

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
    const auto known = std::find_if(options.begin(), options.end(),
                                    [argument](const PROGRAM_OPTION& option) { return option.name == argument; });
    if (known == options.end()) {
      *error = "unknown option " + std::string(argument);
      return PROGRAM_LINE::REFUSED;
    }
    std::string value;
    if (known->takesValue) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0' || LooksLikeAnOption(argv[i + 1])) {
        *error = "missing value after " + std::string(argument);
        return PROGRAM_LINE::REFUSED;
      }
      value = argv[++i];
    }
    line->options.emplace_back(argument, value);
  }
  return PROGRAM_LINE::RUN;
}

int AnswerCommandLine(PROGRAM_LINE answer, const PROGRAM_HELP& help, const std::string& error) {
  if (answer == PROGRAM_LINE::HELP) {
    std::printf("%s%s%sOptions:\n%s", help.what.c_str(), help.usage.c_str(), help.about.c_str(),
                help.options.c_str());
    std::fflush(stdout);
    return 0;
  }
  std::fprintf(stderr, "%s: %s\n%s'%s --help' tells more.\n", help.name.c_str(),
               error.c_str(), help.usage.c_str(), help.name.c_str());
  return PROGRAM_REFUSED_EXIT_STATUS;
}
