#include "programs/zavorirov/HostOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
bool Parse(std::vector<const char*> arguments, HostOptions* options, std::string* error) {
  arguments.insert(arguments.begin(), "Zavorirov");
  return ParseHostOptions(static_cast<int>(arguments.size()),
                          const_cast<char**>(arguments.data()), options, error);
}
}  // namespace

TEST(HostOptions, DefaultsAndValues) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(Parse({}, &options, &error));
  EXPECT_EQ(options.cardCount, 3u);
  EXPECT_FALSE(options.cardCountGiven);
  EXPECT_EQ(options.root, DefaultHostRoot());

  ASSERT_TRUE(Parse({"--root", "/tmp/x", "--cards", "0", "--com2", "/dev/pts/9"}, &options,
                    &error));
  EXPECT_EQ(options.root, "/tmp/x");
  EXPECT_EQ(options.cardCount, 0u);
  EXPECT_TRUE(options.cardCountGiven);
  EXPECT_EQ(options.serial[0], "");
  EXPECT_EQ(options.serial[1], "/dev/pts/9");
  EXPECT_EQ(options.midiIn, "");

  ASSERT_TRUE(Parse({"--midi-in", "pipe:/tmp/in", "--midi-out", "none"}, &options, &error));
  EXPECT_EQ(options.midiIn, "pipe:/tmp/in");
  EXPECT_EQ(options.midiOut, "none");
}

TEST(HostOptions, BadCommandLinesAreRefusedWithAMessage) {
  const std::vector<std::vector<const char*>> bad = {
      {"--cards", "4"}, {"--cards", "x"}, {"--cards"}, {"--bogus", "1"}, {"--root", ""},
      {"--midi-in", "/dev/midi1"}, {"--midi-out", "pipe:"}};
  for (const auto& arguments : bad) {
    HostOptions options;
    std::string error;
    EXPECT_FALSE(Parse(arguments, &options, &error)) << arguments[0];
    EXPECT_FALSE(error.empty());
  }
}
