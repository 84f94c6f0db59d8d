/*
 * Checks the command-name lookup: each listed command maps to a name spelled like its identifier,
 * a few fixed codes map to known names, and codes that no command uses give CMD_UNKNOWN.
 */
#include "DRAV/interface/CommandStrings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(CommandStrings, EveryCommandHasItsOwnName)
{
    std::set<std::string> names;
    u32 count = 0;
// The list macro expands this once per command with its name and code. The set catches two codes
// resolving to one string, because a duplicate name leaves names.size() below count.
#define ORVEX_CHECK_NAME(name, value)                         \
    EXPECT_STREQ(#name, FindCommandString(value)) << value;   \
    names.insert(FindCommandString(value));                   \
    ++count;
    ORVEX_COMMAND_LIST(ORVEX_CHECK_NAME)
#undef ORVEX_CHECK_NAME
    EXPECT_EQ(66u, count);
    EXPECT_EQ(count, names.size());
}

TEST(CommandStrings, KnownCodesByNumber)
{
    EXPECT_STREQ("CMD_SET_WORDCLOCK_SOURCE", FindCommandString(0));
    EXPECT_STREQ("CMD_SET_PARAMETER_VALUE", FindCommandString(212));
    EXPECT_STREQ("CMD_SET_AUTOMATION_SAFE_MODE", FindCommandString(331));
}

TEST(CommandStrings, CodesWithoutCommandGiveTheUnknownName)
{
    // The codes are ones that no listed command uses, up to the largest u32.
    for (u32 code : {3u, 18u, 99u, 103u, 214u, 299u, 332u, 0xFFFFFFFFu})
        EXPECT_STREQ("CMD_UNKNOWN", FindCommandString(code)) << code;
}
