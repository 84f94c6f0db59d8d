#pragma once
// Test helper: runs an operation in a child process that is killed (SIGKILL) while it
// writes the stored file whose path ends as given, and expects that death. What the
// parent then finds on disk is what a crash at that write leaves.
#include "platform/os/StoredFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

inline std::string& KilledMidWritePathEnd() {
  static std::string pathEnd;
  return pathEnd;
}

inline void KillAtStoredWrite(const std::string& path) {
  if (path.ends_with(KilledMidWritePathEnd())) std::raise(SIGKILL);
}

inline void ExpectKilledMidWrite(const std::string& pathEnd, const std::function<void()>& operation) {
  KilledMidWritePathEnd() = pathEnd;
  EXPECT_EXIT(
      {
        OsSetStoredFileWriteHook(KillAtStoredWrite);
        operation();
        std::exit(0);
      },
      testing::KilledBySignal(SIGKILL), "");
}
