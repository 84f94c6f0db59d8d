#pragma once
// Golden tables of proxy calls: each row runs one call on a fresh set of proxies and expects
// exactly one object command with these bytes, on queue 0 and waiting for room.
#include "tests/remote_screen/ObjectCommandBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

template <class PROXIES>
struct GOLDEN_COMMAND {
  const char* what;
  std::function<void(PROXIES&)> call;
  Bytes expected;
};

template <class PROXIES>
void ExpectGoldenCommands(std::initializer_list<GOLDEN_COMMAND<PROXIES>> rows) {
  for (const GOLDEN_COMMAND<PROXIES>& row : rows) {
    PROXIES proxies;
    row.call(proxies);
    ASSERT_EQ(proxies.screen.sent.size(), 1u) << row.what;
    EXPECT_EQ(proxies.screen.sent[0].bytes, row.expected) << row.what;
    EXPECT_EQ(proxies.screen.sent[0].queue, 0u) << row.what;
    EXPECT_TRUE(proxies.screen.sent[0].wait) << row.what;
  }
}
