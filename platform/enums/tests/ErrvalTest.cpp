#include "platform/enums/Enums.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

namespace {

TEST(Errval, TextsForDisplay) {
  struct Case {
    ERRVAL code;
    const char* text;
  } cases[] = {
      {ERRVAL_UNDEFINED, "Undefined error"},
      {ERRVAL_TIMED_OUT, "Timed out"},
      {0x20000, "Fennoc base diag error"},  // first of the two rows
      {0x10009, "Fennoc init error"},
      {ERRVAL_AUTOMATION_ACTIVE, "There is no definition for this error value: 41"},
      {ERRVAL_FILE_OPEN, "There is no definition for this error value: 57"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrvalDisplayText(c.code), c.text) << c.code;
  EXPECT_EQ(LookupErrvalText(41), nullptr);
}

TEST(Errval, StableNamesForLogLines) {
  EXPECT_STREQ(FindErrvalString(ERRVAL_TIMED_OUT), "ERRVAL_TIMED_OUT");
  EXPECT_STREQ(FindErrvalString(412), "ERRVAL_LIST_GROWING");
  EXPECT_STREQ(FindErrvalString(0x20000), "ERRVAL_FENNOC_DIAG_BASE");
  EXPECT_STREQ(FindErrvalString(12345), "ERRVAL_UNKNOWN");
}

}  // namespace
