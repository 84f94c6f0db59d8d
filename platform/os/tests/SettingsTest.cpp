#include "platform/os/Settings.h"

#include "platform/os/tests/TempRoot.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

const std::string kKey = "HKLM\\Software\\Tervoxa\\Orvex";

class SettingsTest : public ::testing::Test {
 protected:
  TempRoot root;
};

TEST_F(SettingsTest, StoresStringsAndNumbersByCaseInsensitiveNames) {
  std::string text;
  u32 number = 0;
  EXPECT_FALSE(OsSettingsGetString(kKey, "WRITEABLE_DRIVE", &text));
  ASSERT_TRUE(OsSettingsSetString(kKey, "WRITEABLE_DRIVE", "F:"));
  ASSERT_TRUE(OsSettingsSetNumber("HKLM\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~MHz", 200));
  ASSERT_TRUE(OsSettingsGetString("hklm\\software\\tervoxa\\orvex", "writeable_drive", &text));
  EXPECT_EQ(text, "F:");
  ASSERT_TRUE(OsSettingsGetNumber("HKLM\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~mhz", &number));
  EXPECT_EQ(number, 200u);
  EXPECT_FALSE(OsSettingsGetNumber(kKey, "WRITEABLE_DRIVE", &number));  // a string, not a number

  std::ifstream file(root.Path() + "/Settings.ini");
  std::stringstream stored;
  stored << file.rdbuf();
  EXPECT_NE(stored.str().find("[HKLM\\Software\\Tervoxa\\Orvex]\nWRITEABLE_DRIVE=s:F:\n"), std::string::npos);
}

TEST_F(SettingsTest, DefaultsAreWrittenOnlyWhenMissing) {
  ASSERT_TRUE(OsSettingsDefaultString(kKey, "WRITEABLE_DRIVE", "F:"));
  ASSERT_TRUE(OsSettingsDefaultString(kKey, "WRITEABLE_DRIVE", "G:"));
  std::string text;
  ASSERT_TRUE(OsSettingsGetString(kKey, "WRITEABLE_DRIVE", &text));
  EXPECT_EQ(text, "F:");
  ASSERT_TRUE(OsSettingsSetString(kKey, "WRITEABLE_DRIVE", "E:"));
  ASSERT_TRUE(OsSettingsGetString(kKey, "WRITEABLE_DRIVE", &text));
  EXPECT_EQ(text, "E:");
  EXPECT_TRUE(OsSettingsDelete(kKey, "writeable_drive"));
  EXPECT_FALSE(OsSettingsGetString(kKey, "WRITEABLE_DRIVE", &text));
}

TEST_F(SettingsTest, RefusesValuesThatWouldBreakTheFile) {
  EXPECT_FALSE(OsSettingsSetString(kKey, "NAME", "two\nlines"));
  EXPECT_FALSE(OsSettingsSetString(kKey, "A=B", "x"));
  EXPECT_FALSE(OsSettingsSetString("Key]", "NAME", "x"));
}

}  // namespace
