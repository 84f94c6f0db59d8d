/*
 * Splits a line into cCommandLine's fixed token array. ExtractToken copies one token and advances
 * the shared position; Parse upper-cases each token and stops at the line's end or at the token
 * limit.
 */
#include "diagnostics/engine/cCommandLine.h"

#include <cctype>

namespace {

// Copies one token from *position; true when the line ended with it.
bool ExtractToken(const char*& position, char* token) {
  u32 consumed = 0;
  u32 length = 0;
  bool lineEnds = false;
  for (;;) {
    const char c = *position;
    if (c == '\0' || c == '\n' || c == '\r') {
      lineEnds = true;
      break;
    }
    if (c == ' ' || c == '\t') {
      // A blank after token text ends the token without being consumed, so the next call counts it
      // as its own leading blank.
      if (consumed != 0) break;  // the blank stays for the next token
      ++position;
      ++consumed;
    } else {
      token[length++] = c;
      ++position;
      ++consumed;
    }
    // Leading blanks count toward the limit as well, so the token and its zero always fit in
    // DIAG_TOKEN_SIZE bytes.
    if (consumed == DIAG_TOKEN_SIZE - 1) {
      lineEnds = true;
      break;
    }
  }
  token[length] = '\0';
  return lineEnds;
}

}  // namespace

void cCommandLine::Parse(const char* text) {
  mCount = 0;
  const char* position = text;
  while (mCount < DIAG_MAX_TOKENS) {
    char* token = mTokens[mCount];
    const bool lineEnds = ExtractToken(position, token);
    for (char* c = token; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    ++mCount;
    if (lineEnds) break;
  }
}

const char* cCommandLine::GetToken(s32 i) const {
  if (i < 0 || i >= mCount || i >= DIAG_MAX_TOKENS) return nullptr;
  return mTokens[i];
}
