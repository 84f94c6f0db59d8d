#include "platform/cmdshell/CommandShell.h"

#include "platform/os/tests/TempRoot.h"
#include "tests/mounted_volume/MountedVolume.h"
#include "tests/name_watch/NameWatch.h"
#include "tests/unprivileged/Unprivileged.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
  std::string Host(const std::string& path) const { return root.Path() + "/" + path; }
  // Something at the path, a link that leads nowhere included.
  bool Present(const std::string& path) const { return fs::symlink_status(Host(path)).type() != fs::file_type::not_found; }
  void Link(const std::string& target, const std::string& path) {
    fs::create_directories(fs::path(Host(path)).parent_path());
    fs::create_symlink(target, Host(path));
  }

  // Every file and folder below a host folder with its bytes and whether it is writable.
  std::map<std::string, std::string> Tree(const std::string& folder) const {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const bool writable = (entry.symlink_status().permissions() & fs::perms::owner_write) != fs::perms::none;
      tree[entry.path().string()] = entry.is_directory() ? "<folder>" : root.Read(fs::relative(entry.path(), root.Path()).string());
      tree[entry.path().string()] += writable ? " w" : " r";
    }
    return tree;
  }

  // Runs the line in a child process that holds no capability (so a file mode stops it as it
  // stops any user); the child's messages land in out and err, its status is returned.
  SHELL_STATUS RunUnprivileged(const std::string& line) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      if (!DropEveryCapability()) _exit(100);
      std::string said;
      const SHELL_STATUS status = RunShellCommand(line, {[&said](const std::string& t) { said += t; },
                                                        [&said](const std::string& t) { said += t; }});
      if (write(pipeEnds[1], said.data(), said.size()) != static_cast<ssize_t>(said.size())) _exit(101);
      _exit(static_cast<int>(status));
    }
    close(pipeEnds[1]);
    out.clear();
    err.clear();
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) err.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 100) << status;
    return static_cast<SHELL_STATUS>(WEXITSTATUS(status));
  }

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
      {"del /Q D:\\Dst\\sub\\*.txt", S::FAILED, {"D/Dst/sub/c.txt"}, {}, "Access is denied."},
      {"attrib -r D:\\Dst\\*.txt /S", S::OK, {}, {}, ""},
      {"attrib -r D:\\Dst\\*.xyz", S::FAILED, {}, {}, "File not found"},
      {"del /Q D:\\Dst\\sub\\*.txt", S::OK, {}, {"D/Dst/sub/c.txt"}, ""},
      {"del D:\\Dst\\*.xyz", S::FAILED, {}, {}, "Could Not Find"},
      {"attrib +r D:\\Dst\\a.txt", S::OK, {}, {}, ""},
      {"rmdir /S /Q D:\\DST", S::OK, {}, {"D/Dst"}, ""},  // a.txt and B.INI, read-only, with it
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

// Links inside the folders the commands walk lead out of the drive (to a folder, to a file,
// to a read-only file, nowhere, back up the tree): each command acts on a link itself or
// leaves it, and what the links lead to stays as it was, bytes and attributes.
TEST_F(CommandShellTest, LinkIsRemovedNotFollowedByAnyCommand) {
  const std::string outside = Host("Outside");
  Put("Outside/keep.txt", "keep");
  Put("Outside/locked.txt", "locked");
  fs::permissions(outside + "/locked.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const auto makeTree = [&] {
    fs::remove_all(Host("D/Tree"));
    Put("D/Tree/sub/own.txt", "own");
    Link(outside, "D/Tree/sub/toFolder");
    Link(outside + "/keep.txt", "D/Tree/toFile.txt");
    Link(outside + "/locked.txt", "D/Tree/toLocked.txt");
    Link("/nonexistent-folder/x", "D/Tree/nowhere.txt");
    Link("..", "D/Tree/sub/up");
    fs::remove_all(Host("D/Link"));
    Link(outside, "D/Link");
  };
  using S = SHELL_STATUS;
  const struct {
    const char* line;
    SHELL_STATUS status;
    std::vector<const char*> absent;   // host paths below the root after the command
    std::vector<const char*> present;  // (links themselves)
    const char* said;
  } cases[] = {
      {"rmdir /S /Q D:\\Tree", S::OK, {"D/Tree"}, {}, ""},
      {"rmdir /S /Q D:\\Link", S::OK, {"D/Link"}, {"D/Tree"}, ""},
      {"rmdir D:\\Link", S::OK, {"D/Link"}, {}, ""},
      {"rmdir /S /Q D:\\Tree\\toFile.txt", S::FAILED, {}, {"D/Tree/toFile.txt"}, "The directory name is invalid."},
      {"attrib -r D:\\Tree\\*.* /S", S::OK, {}, {"D/Tree/toLocked.txt"}, ""},
      {"attrib +r D:\\Tree\\*.* /S", S::OK, {}, {"D/Tree/toFile.txt"}, ""},
      {"del /F/Q D:\\Tree\\*.*", S::OK, {"D/Tree/toFile.txt", "D/Tree/toLocked.txt", "D/Tree/nowhere.txt"},
       {"D/Tree/sub/toFolder"}, ""},
      {"del /F/Q D:\\Link", S::FAILED, {}, {"D/Link"}, "Could Not Find D:\\Link"},
      {"copy D:\\Src\\a.txt D:\\Link", S::COPY_FAILED, {}, {"D/Link"}, "Cannot write to D:\\Link: Is a directory."},
      {"copy D:\\Src\\a.txt D:\\Tree\\toLocked.txt", S::COPY_FAILED, {}, {"D/Tree/toLocked.txt"}, "Access is denied."},
      {"dir D:\\Tree /S", S::OK, {}, {"D/Tree/sub/up"}, "<SYMLINKD>     toFolder"},
      {"copy D:\\Src\\a.txt D:\\Tree\\toFile.txt", S::OK, {}, {"D/Tree/toFile.txt"}, "1 file(s) copied."},  // the last: checked below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    makeTree();
    const std::map<std::string, std::string> before = Tree(outside);
    EXPECT_EQ(Run(c.line), c.status) << err;
    EXPECT_NE((out + err).find(c.said), std::string::npos) << out << err;
    for (const char* path : c.absent) EXPECT_FALSE(Present(path)) << path;
    for (const char* path : c.present) EXPECT_TRUE(Present(path)) << path;
    EXPECT_EQ(Tree(outside), before);
  }
  EXPECT_FALSE(fs::is_symlink(Host("D/Tree/toFile.txt")));  // the copy replaced the link, not the file
  EXPECT_EQ(Read("D/Tree/toFile.txt"), "A");
}

// xcopy walks its source as the real command does: a link is copied as the file or folder
// it leads to; a link that leads nowhere fails the copy by name, and one that loops back up
// the tree ends it instead of copying for ever.
TEST_F(CommandShellTest, XcopyFollowsSourceLinksButNeverALoop) {
  Put("Outside/sub/o.txt", "outside");
  Link(Host("Outside"), "D/Src/linked");
  Link(Host("D/Src/a.txt"), "D/Src/alias.txt");
  EXPECT_EQ(Run("xcopy /E/Q D:\\Src D:\\Dst"), SHELL_STATUS::OK) << err;
  EXPECT_EQ(Read("D/Dst/linked/sub/o.txt"), "outside");
  EXPECT_FALSE(fs::is_symlink(Host("D/Dst/alias.txt")));
  EXPECT_EQ(Read("D/Dst/alias.txt"), "A");
  EXPECT_EQ(Run("xcopy /E/Q D:\\Src\\linked D:\\FromLink"), SHELL_STATUS::OK) << err;  // named: its folder
  EXPECT_EQ(Read("D/FromLink/sub/o.txt"), "outside");
  EXPECT_FALSE(Exists("D/FromLink/a.txt"));

  Link("/nonexistent-folder/x", "D/Src/sub/nowhere.txt");
  EXPECT_EQ(Run("xcopy /E/Q D:\\Src D:\\Dst2"), SHELL_STATUS::COPY_FAILED);
  EXPECT_NE(err.find("Cannot read D:\\Src\\sub\\nowhere.txt: The system cannot find the file specified."),
            std::string::npos)
      << err;
  fs::remove(Host("D/Src/sub/nowhere.txt"));

  Link("..", "D/Src/sub/up");
  EXPECT_EQ(Run("xcopy /E/Q D:\\Src D:\\Dst3"), SHELL_STATUS::COPY_FAILED);
  EXPECT_NE(err.find("Cannot perform a cyclic copy - D:\\Src\\sub\\up"), std::string::npos) << err;
}

// A copy never lands on its own source, by any spelling or link: the source's tree is
// left byte for byte as it was and the copy fails as the original's copy and xcopy do.
TEST_F(CommandShellTest, CopyOntoItsOwnSourceIsRefusedAndTheSourceKept) {
  Link(Host("D/Src"), "D/Alias");
  Link(Host("D/Src/sub"), "D/SubAlias");
  const ShellCase cases[] = {
      {"copy D:\\Src\\a.txt D:\\SRC\\A.TXT", SHELL_STATUS::COPY_FAILED, {}, {"D/Src/a.txt~"},
       "The file cannot be copied onto itself."},
      {"copy D:\\Alias\\a.txt D:\\Src", SHELL_STATUS::COPY_FAILED, {}, {}, "The file cannot be copied onto itself."},
      {"xcopy /E/Q D:\\Src D:\\Src\\sub\\copy", SHELL_STATUS::COPY_FAILED, {}, {"D/Src/sub/copy/a.txt"},
       "Cannot perform a cyclic copy"},
      {"xcopy /E/Q D:\\Src D:\\SubAlias\\copy", SHELL_STATUS::COPY_FAILED, {}, {"D/Src/sub/copy/a.txt"},
       "Cannot perform a cyclic copy"},
      {"xcopy /Q D:\\Src D:\\Alias", SHELL_STATUS::COPY_FAILED, {}, {}, "File cannot be copied onto itself"},
      {"xcopy /E/Q D:\\Src\\sub D:\\Src", SHELL_STATUS::OK, {"D/Src/c.txt"}, {}, "1 File(s) copied"},
  };
  for (const ShellCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::map<std::string, std::string> before = Tree(Host("D/Src"));
    EXPECT_EQ(Run(c.line), c.status) << err;
    EXPECT_NE((out + err).find(c.said), std::string::npos) << out << err;
    for (const char* path : c.present) EXPECT_TRUE(Exists(path)) << path;
    for (const char* path : c.absent) EXPECT_FALSE(Present(path)) << path;
    if (c.status != SHELL_STATUS::OK) {
      EXPECT_EQ(Tree(Host("D/Src")), before);
    }
  }
}

// A source the copy may not read (a folder, a file, the source folder itself) fails the copy
// with the source's path and the reason; a batch file ends there.
TEST_F(CommandShellTest, UnreadableSourceFailsTheCopyNamingIt) {
  const struct {
    const char* what;
    const char* locked;  // host path made unreadable
    const char* line;
    const char* said;
  } cases[] = {
      {"a sub-folder", "D/Src/sub", "xcopy /E/Q D:\\Src D:\\Dst", "Cannot read D:\\Src\\sub: Access is denied."},
      {"a file", "D/Src/a.txt", "xcopy /E/Q D:\\Src D:\\Dst", "Cannot read D:\\Src\\a.txt: Access is denied."},
      {"the source folder", "D/Src", "xcopy /E/Q/I D:\\Src\\*.* D:\\Dst", "Cannot read D:\\Src: Access is denied."},
      {"copy's file", "D/Src/a.txt", "copy D:\\Src\\a.txt D:\\Dst\\a.txt", "Cannot read D:\\Src\\a.txt: Access is denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Host("D/Dst"));
    fs::create_directories(Host("D/Dst"));
    const fs::perms mode = fs::status(Host(c.locked)).permissions();
    fs::permissions(Host(c.locked), fs::perms::none);
    EXPECT_EQ(RunUnprivileged(c.line), SHELL_STATUS::COPY_FAILED);
    fs::permissions(Host(c.locked), mode);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
  }
  Put("C/t.bat", "xcopy /E/Q D:\\Src D:\\Dst\r\nmkdir D:\\After\r\n");
  fs::permissions(Host("D/Src/sub"), fs::perms::none);
  EXPECT_EQ(RunUnprivileged("C:\\t.bat"), SHELL_STATUS::COPY_FAILED);
  fs::permissions(Host("D/Src/sub"), fs::perms::owner_all);
  EXPECT_FALSE(Exists("D/After"));
}

// A copy over a file puts the new one in place in one step: a process killed just before
// that step leaves the old file whole (and only its temporary beside it); the next copy
// replaces it and leaves no temporary.
TEST_F(CommandShellTest, ReplacedFileIsNeverWithoutBootIniWhenKilled) {
  Put("C/boot.ini", "old configuration");
  Put("D/Release/boot.ini", "new configuration");
  const pid_t child = fork();
  if (child == 0) {
    SetShellReplaceHook([](const std::string&) { raise(SIGKILL); });
    RunShellCommand("copy D:\\Release\\boot.ini C:\\boot.ini", {[](const std::string&) {}, [](const std::string&) {}});
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(Read("C/boot.ini"), "old configuration");
  EXPECT_EQ(Read("C/boot.ini~"), "new configuration");

  static std::string seen;
  SetShellReplaceHook([](const std::string& target) {
    if (!OsReadWholeFile(target, 1024, &seen)) seen = "missing";
  });
  // The replacement itself, as the kernel saw it: the name is never missing in between.
  cNameWatch watch(Host("C"));
  EXPECT_EQ(Run("copy D:\\Release\\boot.ini C:\\BOOT.INI"), SHELL_STATUS::OK) << err;
  SetShellReplaceHook(nullptr);
  EXPECT_EQ(watch.EventsOf("boot.ini"), (std::vector<std::string>{"moved in"}));
  EXPECT_EQ(seen, "old configuration");
  EXPECT_EQ(Read("C/boot.ini"), "new configuration");
  EXPECT_FALSE(Exists("C/boot.ini~"));
}

// A file the shell writes never goes through a link at the name it writes: a link to a file
// outside the drives (or to one not there) at a copy's target, at its temporary
// "<name>~", at a redirection's target (new or appended) is replaced by the new file; a
// linked sub-folder of xcopy's target is not written into. What the links lead to stays as
// it was, and nothing is made there.
TEST_F(CommandShellTest, WritesNeverThroughALink) {
  const std::string outside = Host("Outside");
  const std::string victim = outside + "/victim.txt", nowhere = outside + "/none.txt";
  const std::string locked = outside + "/locked.txt";
  Put("Outside/victim.txt", "victim");
  Put("Outside/locked.txt", "locked");
  fs::permissions(locked, fs::perms::owner_write, fs::perm_options::remove);
  Put("C/t.bat", "dir D:\\Src > C:\\batch.txt\r\n");
  using S = SHELL_STATUS;
  const struct {
    const char* what;
    std::vector<std::pair<const char*, std::string>> links;  // host path below the root, where it leads
    const char* line;
    SHELL_STATUS status;
    std::vector<std::pair<const char*, const char*>> files;  // regular files afterwards, and their bytes
    const char* said;
  } cases[] = {
      {"copy, its temporary a link", {{"C/boot.ini~", victim}}, "copy D:\\Src\\a.txt C:\\boot.ini", S::OK,
       {{"C/boot.ini", "A"}}, "1 file(s) copied."},
      {"copy, its temporary a link to a read-only file", {{"C/boot.ini~", locked}}, "copy D:\\Src\\a.txt C:\\boot.ini",
       S::OK, {{"C/boot.ini", "A"}}, "1 file(s) copied."},
      {"copy, its temporary a link nowhere", {{"C/boot.ini~", nowhere}}, "copy D:\\Src\\a.txt C:\\boot.ini", S::OK,
       {{"C/boot.ini", "A"}}, "1 file(s) copied."},
      {"copy over a link", {{"C/boot.ini", victim}}, "copy D:\\Src\\a.txt C:\\boot.ini", S::OK, {{"C/boot.ini", "A"}},
       "1 file(s) copied."},
      {"xcopy, a target and a temporary links",
       {{"D/Dst/B.INI", victim}, {"D/Dst/a.txt~", victim}, {"D/Dst/sub/c.txt", nowhere}}, "xcopy /E/Q D:\\Src D:\\Dst",
       S::OK, {{"D/Dst/a.txt", "A"}, {"D/Dst/B.INI", "B"}, {"D/Dst/sub/c.txt", "C"}}, "3 File(s) copied"},
      {"xcopy, a linked sub-folder of the target", {{"D/Dst/sub", outside}}, "xcopy /E/Q D:\\Src D:\\Dst", S::COPY_FAILED,
       {{"D/Dst/a.txt", "A"}}, "Cannot write to D:\\Dst\\sub: The folder is a link; nothing is written through it."},
      {"> over a link", {{"C/out.txt", victim}}, "dir D:\\Src > C:\\out.txt", S::OK, {}, ""},
      {">> over a link", {{"C/out.txt", victim}}, "dir D:\\Src >> C:\\out.txt", S::OK, {}, ""},
      {"> over a link nowhere", {{"C/out.txt", nowhere}}, "dir D:\\Src > C:\\out.txt", S::OK, {}, ""},
      {"a batch file's line", {{"C/batch.txt", victim}}, "C:\\t.bat", S::OK, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* path : {"C/boot.ini", "C/boot.ini~", "C/out.txt", "C/batch.txt", "D/Dst"}) fs::remove_all(Host(path));
    for (const auto& [path, target] : c.links) Link(target, path);
    const std::map<std::string, std::string> before = Tree(outside);
    EXPECT_EQ(Run(c.line), c.status) << err;
    EXPECT_NE((out + err).find(c.said), std::string::npos) << out << err;
    EXPECT_EQ(Tree(outside), before);
    for (const auto& [path, bytes] : c.files) {
      EXPECT_FALSE(fs::is_symlink(Host(path))) << path;
      EXPECT_EQ(Read(path), bytes) << path;
    }
    // A link to a file gave way to the new file (a temporary's to nothing: it was put in
    // place); a link to a folder is left as it is.
    for (const auto& [path, target] : c.links) {
      const bool temporary = std::string(path).back() == '~';
      if (temporary) {
        EXPECT_FALSE(Present(path)) << path;
      } else {
        EXPECT_EQ(fs::is_symlink(Host(path)), target == outside) << path;
      }
    }
  }
  EXPECT_NE(Read("C/batch.txt").find("a.txt"), std::string::npos);
}

// A walk that writes or removes keeps to the volume of the folder named, as
// rm --one-file-system does: a volume mounted inside the tree is not entered by rmdir /S,
// attrib /S or xcopy, each says what it left, and the volume's files stay as they were.
TEST_F(CommandShellTest, WalksKeepToTheirVolumeOneFileSystem) {
  Put("D/Tree/own.txt", "own");
  Put("D/Tree/sub/deeper.txt", "deeper");
  Put("D/Src/mnt/m.txt", "m");
  fs::create_directories(Host("D/Tree/mnt"));
  const auto report = [this] {
    Put("D/Tree/mnt/keep.txt", "keep");
    Put("D/Tree/mnt/deep/x.txt", "x");
    std::string said;
    const auto line = [&](const char* command) {
      said += std::string(command) + " -> " + std::to_string(static_cast<u32>(Run(command))) + " " + err;
    };
    line("attrib +r D:\\Tree\\*.* /S");
    said += std::string("own read-only ") + (OsIsFileReadOnly("D:\\Tree\\own.txt") ? "yes" : "no") + ", keep read-only " +
            (OsIsFileReadOnly("D:\\Tree\\mnt\\keep.txt") ? "yes" : "no") + "\n";
    line("attrib -r D:\\Tree\\*.* /S");
    line("xcopy /E/Q D:\\Src D:\\Tree");
    said += std::string("m copied ") + (Exists("D/Tree/mnt/m.txt") ? "yes" : "no") + "\n";
    line("rmdir /S /Q D:\\Tree");
    for (const char* path : {"D/Tree/own.txt", "D/Tree/sub", "D/Tree/mnt/keep.txt", "D/Tree/mnt/deep/x.txt"}) {
      said += std::string(path) + (Exists(path) ? " is there\n" : " is gone\n");
    }
    return said;
  };
  std::string said;
  if (!WithVolumeMountedAt(Host("D/Tree/mnt"), report, &said)) GTEST_SKIP() << said;
  const std::string left = "D:\\Tree\\mnt - Another volume is mounted there; it is left as it is.\r\n";
  EXPECT_EQ(said, "attrib +r D:\\Tree\\*.* /S -> 1 " + left + "own read-only yes, keep read-only no\n" +
                      "attrib -r D:\\Tree\\*.* /S -> 1 " + left +
                      "xcopy /E/Q D:\\Src D:\\Tree -> 2 Cannot write to D:\\Tree\\mnt: Another volume is mounted there; it is "
                      "left as it is.\r\nm copied no\n" +
                      "rmdir /S /Q D:\\Tree -> 1 " + left +
                      "D/Tree/own.txt is gone\nD/Tree/sub is gone\nD/Tree/mnt/keep.txt is there\nD/Tree/mnt/deep/x.txt is there\n");
}

// Read-only files (the system writes its saved sessions so) meet each command as they meet
// the real one: rmdir /S removes them with the tree and del /F deletes them; del without /F,
// copy and xcopy onto one refuse; copy carries the attribute, xcopy only with /K, so that a
// second xcopy over the first one's copies goes through. Run as any user is (no capability).
TEST_F(CommandShellTest, ReadOnlyAsTheRealCommands) {
  const auto state = [this](const std::string& path) {
    if (!Present(path)) return std::string("gone");
    const bool writable = (fs::status(Host(path)).permissions() & fs::perms::owner_write) != fs::perms::none;
    return Read(path) + (writable ? " w" : " r");
  };
  using S = SHELL_STATUS;
  const struct {
    const char* what;
    const char* before;  // a line run first (as root), or ""
    const char* line;
    SHELL_STATUS status;
    std::map<std::string, std::string> after;  // host path below the root: bytes and w / r, or "gone"
    const char* said;
  } cases[] = {
      {"rmdir /S removes the tree, read-only files included", "", "rmdir /S /Q D:\\Saved", S::OK,
       {{"D/Saved", "gone"}, {"D/Old/S1/Session.cfg", "old r"}}, ""},
      {"rmdir /S removes what xcopy /K made read-only", "xcopy /E/Q/K D:\\Saved D:\\New", "rmdir /S /Q D:\\New", S::OK,
       {{"D/New", "gone"}, {"D/Saved/S1/Session.cfg", "session r"}}, ""},
      {"del /F deletes read-only files", "", "del /F/Q D:\\Saved\\S1\\*.*", S::OK,
       {{"D/Saved/S1/Session.cfg", "gone"}, {"D/Saved/S1/Notes.txt", "gone"}, {"D/Saved/Bank.inf", "bank r"}}, ""},
      {"del without /F refuses a read-only file", "", "del /Q D:\\Saved\\S1\\*.*", S::FAILED,
       {{"D/Saved/S1/Session.cfg", "session r"}, {"D/Saved/S1/Notes.txt", "gone"}},
       "D:\\Saved\\S1\\Session.cfg - Access is denied."},
      {"copy onto a read-only file refuses", "", "copy D:\\Saved\\S1\\Notes.txt D:\\Old\\S1\\Session.cfg", S::COPY_FAILED,
       {{"D/Old/S1/Session.cfg", "old r"}, {"D/Old/S1/Session.cfg~", "gone"}},
       "Cannot write to D:\\Old\\S1\\Session.cfg: Access is denied."},
      {"copy carries the read-only attribute", "", "copy D:\\Saved\\Bank.inf D:\\Old", S::OK,
       {{"D/Old/Bank.inf", "bank r"}}, "1 file(s) copied."},
      {"xcopy onto a read-only file refuses", "", "xcopy /E/Q D:\\Saved D:\\Old", S::COPY_FAILED,
       {{"D/Old/S1/Session.cfg", "old r"}, {"D/Old/Bank.inf", "bank w"}},
       "Cannot write to D:\\Old\\S1\\Session.cfg: Access is denied."},
      {"xcopy without /K makes writable copies", "", "xcopy /E/Q/I D:\\Saved\\*.* D:\\New", S::OK,
       {{"D/New/Bank.inf", "bank w"}, {"D/New/S1/Session.cfg", "session w"}, {"D/New/S1/Notes.txt", "notes w"},
        {"D/Saved/S1/Session.cfg", "session r"}},
       "3 File(s) copied"},
      {"xcopy again over its own copies", "xcopy /E/Q D:\\Saved D:\\New", "xcopy /E/Q D:\\Saved D:\\New", S::OK,
       {{"D/New/Bank.inf", "bank w"}, {"D/New/S1/Session.cfg", "session w"}}, "3 File(s) copied"},
      {"xcopy /K keeps the read-only attribute", "", "xcopy /E/Q/K D:\\Saved D:\\New", S::OK,
       {{"D/New/Bank.inf", "bank r"}, {"D/New/S1/Session.cfg", "session r"}, {"D/New/S1/Notes.txt", "notes w"}},
       "3 File(s) copied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* folder : {"D/Saved", "D/Old", "D/New"}) fs::remove_all(Host(folder));
    Put("D/Saved/Bank.inf", "bank");
    Put("D/Saved/S1/Session.cfg", "session");
    Put("D/Saved/S1/Notes.txt", "notes");
    Put("D/Old/S1/Session.cfg", "old");
    for (const char* file : {"D:\\Saved\\Bank.inf", "D:\\Saved\\S1\\Session.cfg", "D:\\Old\\S1\\Session.cfg"}) {
      ASSERT_TRUE(OsSetFileReadOnly(file, true)) << file;
    }
    if (*c.before != '\0') {
      ASSERT_EQ(Run(c.before), S::OK) << c.before << "\n" << err;
    }
    EXPECT_EQ(RunUnprivileged(c.line), c.status) << c.line << "\n" << err;
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
    for (const auto& [path, expected] : c.after) EXPECT_EQ(state(path), expected) << path;
  }
}

// A copy of a program is a program: copy and xcopy give each copy its source's permission
// to run (the execute bits, for whoever may read the copy), also over an existing file, and
// a read-only program copied writable by xcopy still runs. Whatever the login's umask, no
// one but the owner may change a copy or a folder that mkdir or xcopy makes (a narrower
// umask narrows them further): the core loads no module that others may change.
TEST_F(CommandShellTest, CopiesAndFoldersOnlyTheOwnerMayChangeUnderAnyUmask) {
  const auto mode = [this](const std::string& path) {
    return static_cast<unsigned>(fs::status(Host(path)).permissions() & fs::perms::all);
  };
  const struct {
    const char* line;
    mode_t umask;
    std::map<std::string, unsigned> after;  // host path below the root: its mode
  } cases[] = {
      {"copy D:\\Prog\\Run.exe D:\\Out\\Run.exe", 022, {{"D/Out/Run.exe", 0755}}},
      {"copy D:\\Prog\\Data.cfg D:\\Out", 022, {{"D/Out/Data.cfg", 0644}}},
      {"copy D:\\Prog\\Mine.exe D:\\Out", 022, {{"D/Out/Mine.exe", 0744}}},
      {"copy D:\\Prog\\Locked.exe D:\\Out", 022, {{"D/Out/Locked.exe", 0555}}},
      {"copy D:\\Prog\\Run.exe D:\\Out\\Plain.exe", 022, {{"D/Out/Plain.exe", 0755}}},
      {"copy D:\\Prog\\Data.cfg D:\\Out\\Old.exe", 022, {{"D/Out/Old.exe", 0644}}},
      {"copy D:\\Prog\\Run.exe D:\\Out", 077, {{"D/Out/Run.exe", 0700}}},
      {"copy D:\\Prog\\Open.exe D:\\Out", 002, {{"D/Out/Open.exe", 0755}}},
      {"copy D:\\Prog\\Data.cfg D:\\Out\\Shared.cfg", 000, {{"D/Out/Shared.cfg", 0644}}},
      {"xcopy /E/Q D:\\Prog D:\\Out", 022,
       {{"D/Out/Run.exe", 0755}, {"D/Out/Data.cfg", 0644}, {"D/Out/Mine.exe", 0744}, {"D/Out/Locked.exe", 0755},
        {"D/Out/App/Deep.exe", 0755}}},
      {"xcopy /E/Q/K D:\\Prog D:\\Out", 022, {{"D/Out/Locked.exe", 0555}, {"D/Out/App/Deep.exe", 0755}}},
      {"xcopy /E/Q/I D:\\Prog D:\\Out\\Tree", 002,
       {{"D/Out/Tree", 0755}, {"D/Out/Tree/App", 0755}, {"D/Out/Tree/App/Deep.exe", 0755},
        {"D/Out/Tree/Open.exe", 0755}, {"D/Out/Tree/Data.cfg", 0644}, {"D/Out/Tree/Mine.exe", 0744}}},
      {"xcopy /E/Q/I D:\\Prog D:\\Out\\Tree", 000,
       {{"D/Out/Tree", 0755}, {"D/Out/Tree/App", 0755}, {"D/Out/Tree/App/Deep.exe", 0755},
        {"D/Out/Tree/Open.exe", 0755}, {"D/Out/Tree/Data.cfg", 0644}, {"D/Out/Tree/Locked.exe", 0755}}},
      {"xcopy /E/Q/I D:\\Prog D:\\Out\\Tree", 077, {{"D/Out/Tree", 0700}, {"D/Out/Tree/Open.exe", 0700}}},
      {"mkdir D:\\Out\\Made\\Deep", 000, {{"D/Out/Made", 0755}, {"D/Out/Made/Deep", 0755}}},
      {"mkdir D:\\Out\\Made\\Deep", 002, {{"D/Out/Made", 0755}, {"D/Out/Made/Deep", 0755}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line << " umask " << std::oct << c.umask);
    for (const char* folder : {"D/Prog", "D/Out"}) fs::remove_all(Host(folder));
    const std::pair<const char*, fs::perms> files[] = {
        {"D/Prog/Run.exe", fs::perms(0755)},   {"D/Prog/Data.cfg", fs::perms(0644)}, {"D/Prog/Mine.exe", fs::perms(0744)},
        {"D/Prog/Locked.exe", fs::perms(0555)}, {"D/Prog/App/Deep.exe", fs::perms(0755)},
        {"D/Prog/Open.exe", fs::perms(0777)},  {"D/Out/Plain.exe", fs::perms(0644)},
        {"D/Out/Old.exe", fs::perms(0755)},    {"D/Out/Shared.cfg", fs::perms(0666)},
    };
    for (const auto& [path, perms] : files) {
      Put(path, path);
      fs::permissions(Host(path), perms);
    }
    const mode_t previous = umask(c.umask);
    const SHELL_STATUS status = Run(c.line);
    umask(previous);
    EXPECT_EQ(status, SHELL_STATUS::OK) << err;
    for (const auto& [path, expected] : c.after) EXPECT_EQ(mode(path), expected) << path << std::oct << " " << mode(path);
  }
}

// Each system error keeps its own text: a full drive is not a missing path.
TEST_F(CommandShellTest, FullDriveSaysThereIsNotEnoughSpace) {
  Put("E/full.bin", "x");
  OsSetMediaCapacity('E', 1);
  EXPECT_EQ(Run("xcopy /E/Q D:\\Src E:\\Dst"), SHELL_STATUS::COPY_FAILED);
  EXPECT_NE(err.find("Cannot write to E:\\Dst\\a.txt: There is not enough space on the disk."), std::string::npos)
      << err;
  EXPECT_EQ(Run("copy D:\\Src\\a.txt E:\\a.txt"), SHELL_STATUS::COPY_FAILED);
  EXPECT_NE(err.find("Cannot write to E:\\a.txt: There is not enough space on the disk."), std::string::npos) << err;
  OsSetMediaCapacity('E', 0);
}

}  // namespace
