#pragma once
// The record of failed tests: a test pushes its failure id when a pass starts and removes
// it again when the pass passes, so what stays are the failures. Holds 100 ids; pushes
// past them are not recorded, and the pass that made such a push removes nothing.
#include "platform/os/Types.h"

#include <string>

enum DIAG_TEST_EVENT : s32 {
  DIAG_TEST_EVENT_NONE = 0,
  DIAG_TEST_EVENT_PASSED = 1,   // removes the newest entry (the passing pass's own)
  DIAG_TEST_EVENT_STARTED = 2,  // pushes the test's id
};

constexpr u32 DIAG_FAILURE_STACK_SIZE = 100;
constexpr u32 DIAG_FAILURE_ID_COUNT = 22;

// The test name of a failure id (0 to 21), or null for any other id.
const char* DiagFailureName(u32 id);

class cFailureStack {
 public:
  void RecordTestEvent(s32 kind, u32 id);
  // The newest id, removed; 0 when no entry lies above base.
  u32 PopFailure(u32 base = 0);
  void ClearFailures();
  u32 Count() const { return mCount; }
  // Entries plus pushes that found the stack full and are not yet matched by a pass.
  u32 Depth() const { return mCount + mUnrecorded; }

 private:
  u32 mIds[DIAG_FAILURE_STACK_SIZE] = {};
  u8 mCount = 0;
  u32 mUnrecorded = 0;
};
