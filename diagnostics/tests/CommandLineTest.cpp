/*
 * Checks how cCommandLine splits a typed line: tokens come back upper-cased, split at blanks and
 * tabs, stopped at a line end, cut to a bounded length and count, and absent before the first
 * Parse.
 */
#include "diagnostics/engine/cCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects tokens 0 to Count()-1 after parsing, and checks that asking for the token just past the
// end gives nullptr.
std::vector<std::string> Tokens(const std::string& line) {
  cCommandLine commandLine;
  commandLine.Parse(line);
  std::vector<std::string> tokens;
  for (s32 i = 0; i < commandLine.Count(); ++i) tokens.push_back(commandLine.GetToken(i));
  EXPECT_EQ(commandLine.GetToken(commandLine.Count()), nullptr);
  return tokens;
}

struct TokenCase {
  std::string line;
  std::vector<std::string> tokens;
};

TEST(CommandLine, SplitsLinesAsTheConsoleDoes) {
  const std::string seventeen = "a b c d e f g h i j k l m n o p q";
  // Each blank separates, so two blanks give an empty token between them (e.g. "A  B" gives A,
  // empty, B). Seventeen letters keep only the first 16, and a lone leading blank is skipped, not
  // kept as an empty token.
  const std::vector<TokenCase> cases = {
      {"A  B", {"A", "", "B"}},
      {"DIR ", {"DIR", ""}},
      {"", {""}},
      {" dir", {"DIR"}},
      {"more\thelp dir", {"MORE", "HELP", "DIR"}},
      {"echo a\r\nb", {"ECHO", "A"}},
      {seventeen, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P"}},
      // 31 characters consumed end the token and the line.
      {"abcdefghijklmnopqrstuvwxyz012345 next", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}},
      // The skipped blank counts: the second token holds at most 30 characters.
      {"x abcdefghijklmnopqrstuvwxyz012345", {"X", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"}},
  };
  for (const TokenCase& c : cases) EXPECT_EQ(Tokens(c.line), c.tokens) << "line \"" << c.line << "\"";
}

// Before any Parse call, Count() is 0 and GetToken gives nullptr for index 0 and for a negative
// index.
TEST(CommandLine, NoTokensBeforeTheFirstLine) {
  cCommandLine commandLine;
  EXPECT_EQ(commandLine.Count(), 0);
  EXPECT_EQ(commandLine.GetToken(0), nullptr);
  EXPECT_EQ(commandLine.GetToken(-1), nullptr);
}

}  // namespace
