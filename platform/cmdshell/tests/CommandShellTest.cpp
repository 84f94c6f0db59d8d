#include "platform/cmdshell/CommandShell.h"

#include "platform/os/tests/TempRoot.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class CommandShellTest : public ::testing::Test {
 protected:
  CommandShellTest() {
    Put("D/Src/a.txt", "A");
    Put("D/Src/B.INI", "B");
    Put("D/Src/sub/c.txt", "C");
    fs::create_directories(root.Path() + "/D/Src/empty");
    Put("D/RO/locked.txt", "L");
    OsSetFileReadOnly("D:\\RO\\locked.txt", true);
  }

  void Put(const std::string& path, const std::string& text) { root.Put(path, text); }
  std::string Read(const std::string& path) { return root.Read(path); }
  bool Exists(const std::string& path) { return fs::exists(root.Path() + "/" + path); }

  SHELL_STATUS Run(const std::string& line) {
    out.clear();
    err.clear();
    return RunShellCommand(line, {[this](const std::string& t) { out += t; },
                                  [this](const std::string& t) { err += t; }});
  }

  TempRoot root;
  std::string out, err;
};

struct ShellCase {
  const char* line;
  SHELL_STATUS status;
  std::vector<const char*> present;  // host paths below the root after the command
  std::vector<const char*> absent;
  const char* said;                  // text on the output or the error output
};

TEST_F(CommandShellTest, RunsEachVerbOverTheDriveMap) {
  using S = SHELL_STATUS;
  const ShellCase cases[] = {
      {"mkdir D:\\New\\Deep", S::OK, {"D/New/Deep"}, {}, ""},
      {"MKDIR d:\\new", S::FAILED, {}, {}, "already exists"},
      {"xcopy /E/Q D:\\src\\*.*  D:\\Dst", S::OK, {"D/Dst/a.txt", "D/Dst/sub/c.txt", "D/Dst/empty"}, {},
       "3 File(s) copied"},
      {"xcopy /E/Q/I D:\\Missing\\*.* D:\\Dst2", S::FAILED, {}, {"D/Dst2"}, "File not found - *.*"},
      {"xcopy /E/Q/I D:\\Src\\empty\\*.* D:\\Dst2", S::FAILED, {}, {"D/Dst2"}, "0 File(s) copied"},
      {"xcopy /Q D:\\Src\\*.xyz D:\\Dst2", S::FAILED, {}, {"D/Dst2"}, "File not found - *.xyz"},
      {"copy D:\\Src\\a.txt D:\\dst\\b.ini", S::OK, {"D/Dst/B.INI"}, {"D/Dst/B.INI~"}, "1 file(s) copied."},
      {"copy D:\\Src\\a.txt D:\\RO\\locked.txt", S::COPY_FAILED, {"D/RO/locked.txt"}, {}, "Access is denied."},
      {"copy D:\\Src\\nothing.txt D:\\Dst", S::FAILED, {}, {}, "cannot find the file"},
      {"attrib +r D:\\Dst\\*.* /S", S::OK, {}, {}, ""},
      {"del /F/Q D:\\Dst\\sub\\*.txt", S::FAILED, {"D/Dst/sub/c.txt"}, {}, "Access is denied."},
      {"attrib -r D:\\Dst\\*.txt /S", S::OK, {}, {}, ""},
      {"attrib -r D:\\Dst\\*.xyz", S::FAILED, {}, {}, "File not found"},
      {"del /F/Q D:\\Dst\\sub\\*.txt", S::OK, {}, {"D/Dst/sub/c.txt"}, ""},
      {"del D:\\Dst\\*.xyz", S::FAILED, {}, {}, "Could Not Find"},
      {"rmdir /S /Q D:\\DST", S::FAILED, {"D/Dst/B.INI"}, {}, "Access is denied."},  // B.INI is read-only
      {"attrib -r D:\\Dst\\B.INI", S::OK, {}, {}, ""},
      {"rmdir /S /Q D:\\DST", S::OK, {}, {"D/Dst"}, ""},
      {"rmdir /S /Q D:\\Dst", S::FAILED, {}, {}, "cannot find"},
      {"dir D:\\Src /S > C:\\list.txt", S::OK, {"C/list.txt"}, {}, ""},
      {"dir D:\\Src > D:\\Src\\Sub", S::NOT_RUN, {}, {}, "Cannot write to D:\\Src\\Sub: Is a directory."},
      {"del D:\\..\\C\\list.txt", S::FAILED, {"C/list.txt"}, {}, "syntax is incorrect"},
      {"copy D:\\Src\\a.txt \\tmp\\a.txt", S::FAILED, {}, {}, "syntax is incorrect"},
      {"frobnicate D:\\Src", S::FAILED, {}, {}, "is not recognized"},
  };
  for (const ShellCase& c : cases) {
    EXPECT_EQ(Run(c.line), c.status) << c.line << "\n" << err;
    for (const char* path : c.present) EXPECT_TRUE(Exists(path)) << c.line << ": " << path;
    for (const char* path : c.absent) EXPECT_FALSE(Exists(path)) << c.line << ": " << path;
    EXPECT_NE((out + err).find(c.said), std::string::npos) << c.line << "\n" << out << err;
  }
  EXPECT_EQ(Read("D/RO/locked.txt"), "L");
  EXPECT_TRUE(OsIsFileReadOnly("D:\\RO\\locked.txt"));
  EXPECT_NE(Read("C/list.txt").find("c.txt"), std::string::npos);
  EXPECT_EQ(out, "");  // redirected
  const size_t listed = Read("C/list.txt").size();
  ASSERT_EQ(Run("dir D:\\Src >> C:\\list.txt"), SHELL_STATUS::OK);
  EXPECT_GT(Read("C/list.txt").size(), listed);
  ASSERT_EQ(Run("dir D:\\Src > C:\\list.txt"), SHELL_STATUS::OK);
  EXPECT_LT(Read("C/list.txt").size(), listed);
}

TEST_F(CommandShellTest, EmptyAndWriteProtectedMedia) {
  OsSetMediaState('A', OsMediaState::Empty);
  EXPECT_EQ(Run("dir A:\\ > C:\\xyzzy.txt"), SHELL_STATUS::FAILED);
  EXPECT_NE(err.find("not ready"), std::string::npos);
  EXPECT_EQ(Read("C/xyzzy.txt"), "");  // the target exists, empty

  OsSetMediaState('A', OsMediaState::WriteProtected);
  EXPECT_EQ(Run("mkdir A:\\X"), SHELL_STATUS::FAILED);
  EXPECT_NE(err.find("write protected"), std::string::npos);
  EXPECT_EQ(Run("copy D:\\Src\\a.txt A:\\a.txt"), SHELL_STATUS::COPY_FAILED);
  EXPECT_FALSE(Exists("A/a.txt"));
}

TEST_F(CommandShellTest, BatchFileGoesOnAfterReportedErrorsAndEndsAtAFailedCopy) {
  Put("C/t.bat",
      "mkdir D:\\B1\r\nmkdir D:\\B1\r\n\r\ncopy D:\\Src\\a.txt D:\\B1\r\n"
      "dir D:\\Src > D:\\Src\r\ncopy D:\\Src\\a.txt D:\\RO\\locked.txt\r\nmkdir D:\\B2\r\n");
  EXPECT_EQ(Run("C:\\T.BAT > C:\\out.txt"), SHELL_STATUS::COPY_FAILED);
  EXPECT_TRUE(Exists("D/B1/a.txt"));
  EXPECT_FALSE(Exists("D/B2"));
  EXPECT_NE(Read("C/out.txt").find("1 file(s) copied."), std::string::npos);
  EXPECT_NE(err.find("already exists"), std::string::npos);
  EXPECT_NE(err.find("Cannot write to D:\\Src"), std::string::npos);  // that line failed, the batch went on
  EXPECT_EQ(Run("C:\\missing.bat"), SHELL_STATUS::NOT_RUN);
  fs::remove_all(root.Path() + "/D/B1");
  EXPECT_EQ(Run("C:\\t.bat > D:\\RO"), SHELL_STATUS::NOT_RUN);  // a folder as its output: nothing ran
  EXPECT_FALSE(Exists("D/B1"));
}

}  // namespace
