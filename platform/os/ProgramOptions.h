#pragma once
// One rule for the command line of every program, as getopt_long reads long options:
// "--help" or "-h" anywhere asks for the help; any other argument that begins with '-' is
// one of the program's options or an unknown option; an option that takes a value has it
// joined ("--root=DIR") or as the next argument ("--root DIR"), which may begin with '-'
// ("--cards -1" gives the value "-1" to the option's own check) unless it is one of the
// program's options ("--root --cards 1" is a forgotten value, not a folder "--cards"); an
// option without a value refuses one joined to it; what is left are the program's plain
// arguments, up to the number it takes. A program answers help and a refused line before
// it touches anything: no root folder, no lock, no log line.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The exit status of a refused command line, and of help that could not be written.
constexpr int PROGRAM_REFUSED_EXIT_STATUS = 2;
constexpr int PROGRAM_HELP_NOT_WRITTEN_EXIT_STATUS = 1;

struct PROGRAM_OPTION {
  std::string_view name;  // "--root"
  bool takesValue;
};

// What a program tells of itself; every text ends with a line break. Its help is the four
// texts on standard output; a refused line is "NAME: REASON", the usage and a pointer to
// the help on standard error.
struct PROGRAM_HELP {
  std::string name;     // "SiteSetup"
  std::string what;     // the first line: what the program is
  std::string usage;    // the "Usage:" lines
  std::string about;    // what it does and what its plain arguments are (may be empty)
  std::string options;  // every option with its default, after "Options:"
};

struct PROGRAM_COMMAND_LINE {
  std::vector<std::pair<std::string, std::string>> options;  // as given; "" for one without a value
  std::vector<std::string> plain;

  bool Has(std::string_view option) const;
  // The value given last for the option, or fallback when it was not given.
  std::string Value(std::string_view option, const std::string& fallback) const;
};

enum class PROGRAM_LINE { RUN, HELP, REFUSED };

// Reads argv[1] to argv[argc - 1] by the rule above; an option's value is stored alike in
// either form. REFUSED with the reason in *error: "unknown option --bogus", "missing value
// after --root", "--headless takes no value, not '1'", "unexpected argument 'X'".
PROGRAM_LINE ReadCommandLine(int argc, const char* const* argv, const std::vector<PROGRAM_OPTION>& options,
                             size_t plainMax, PROGRAM_COMMAND_LINE* line, std::string* error);

// The help entry every program has, in the column of the others.
inline constexpr const char* HELP_OPTION_HELP = "  -h, --help        print this help and end\n";

// For HELP or REFUSED: prints the help (exit status 0; when it cannot be written, "NAME:
// cannot write the help: REASON" on standard error and PROGRAM_HELP_NOT_WRITTEN_EXIT_STATUS)
// or the refusal (PROGRAM_REFUSED_EXIT_STATUS) and gives the status the program ends with.
int AnswerCommandLine(PROGRAM_LINE answer, const PROGRAM_HELP& help, const std::string& error);
