#pragma once
// The tokens of one command line: at most 16 tokens of at most 31 characters, upper case.
#include "platform/os/Types.h"

#include <string>

constexpr s32 DIAG_MAX_TOKENS = 16;
constexpr u32 DIAG_TOKEN_SIZE = 32;

class cCommandLine {
 public:
  // Replaces the tokens with those of one line. Tokens are separated by one blank or tab
  // (two blanks give an empty token between them); a line ends at a zero, a carriage
  // return or a line feed, after the 16th token, or where a token reaches 31 characters
  // consumed (the rest of the line is dropped). An empty line gives one empty token.
  void Parse(const char* text);
  void Parse(const std::string& text) { Parse(text.c_str()); }
  // Token i, or null when i is not below the token count.
  const char* GetToken(s32 i) const;
  s32 Count() const { return mCount; }

 private:
  s32 mCount = 0;
  char mTokens[DIAG_MAX_TOKENS][DIAG_TOKEN_SIZE] = {};
};
