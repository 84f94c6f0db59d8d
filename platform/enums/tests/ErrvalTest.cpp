#include "platform/enums/Enums.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <cerrno>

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

// A failure the system gave its reason for carries it to every text: the notices say what
// happened, the log keeps one name for all of them; a value without a reason is not one.
TEST(Errval, SystemReasonsAreCarried) {
  struct Case {
    ERRVAL code;
    const char* reason;
  } cases[] = {
      {ErrvalOfSystemError(ENOSPC), "No space left on device"},
      {ErrvalOfSystemError(EROFS), "Read-only file system"},
      {ErrvalOfSystemError(0x10000), "not a regular file"},  // the platform's own refusal
      {ERRVAL_TIMED_OUT, "Timed out"},
      {ERRVAL_FILE_WRITE, "ERRVAL_FILE_WRITE"},  // no text: the name
  };
  for (const Case& c : cases) EXPECT_EQ(ErrvalReasonText(c.code), c.reason) << c.code;
  EXPECT_EQ(ErrvalDisplayText(ErrvalOfSystemError(ENOSPC)), "No space left on device");
  EXPECT_STREQ(FindErrvalString(ErrvalOfSystemError(EROFS)), "ERRVAL_SYSTEM_ERROR");
  EXPECT_EQ(SystemErrorOfErrval(ErrvalOfSystemError(ENOSPC)), u32{ENOSPC});
  EXPECT_EQ(ErrvalOfSystemError(0), ERRVAL_FILESYSTEM);
  EXPECT_EQ(ErrvalOfSystemError(ERRVAL_SYSTEM_ERROR_SPAN), ERRVAL_FILESYSTEM);
  for (ERRVAL plain : {ERRVAL_OK, ERRVAL_FILESYSTEM, ERRVAL_FENNOC_DIAG_MISMATCH, ERRVAL_SYSTEM_ERROR_BASE})
    EXPECT_EQ(SystemErrorOfErrval(plain), 0u) << plain;
}

}  // namespace
