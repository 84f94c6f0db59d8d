// The built SiteSetup on a temporary root with an install disc folder.
#include "foundation/CorvathLog.h"
#include "foundation/RingLogReader.h"
#include "installer/SiteBatchFiles.h"
#include "installer/SiteInstaller.h"
#include "platform/cmdshell/CommandShell.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/Settings.h"
#include "platform/os/tests/TempRoot.h"
#include "tests/name_watch/NameWatch.h"
#include "tests/unprivileged/Unprivileged.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output, read through a pipe
};

// Runs inChild in a forked child whose standard output is read through a pipe; the child's
// exit status is the result's exit code.
RunResult RunInChild(const std::function<void()>& inChild) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  // What this process printed and has not flushed yet would be the child's to flush too,
  // into its output: when stdout is no terminal (a whole test program run into a file).
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    inChild();
    _exit(127);
  }
  close(pipeEnds[1]);
  RunResult result;
  char buffer[512];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// unprivileged: the program runs without any capability, so that a file mode stops it as
// it stops any user although the tests run as root.
RunResult RunSiteSetup(const std::string& root, const std::vector<std::string>& arguments, bool unprivileged = false) {
  std::vector<std::string> words = {SITE_SETUP_PATH, "--root", root};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return RunInChild([&] {
    if (unprivileged && !DropEveryCapability()) _exit(126);
    execv(SITE_SETUP_PATH, argv.data());
  });
}

class SiteSetupRunTest : public ::testing::Test {
 protected:
  SiteSetupRunTest() {
    for (const char* drive : {"E", "G"}) fs::create_directories(root.Path() + "/" + drive);
    PutRelease();
    Put("C/boot.ini", "boot D");
    fs::permissions(Host("C/boot.ini"), fs::perms::owner_write, fs::perm_options::remove);
    Put("E/Orvex/Old.txt", "old");
    fs::permissions(Host("E/Orvex/Old.txt"), fs::perms::owner_write, fs::perm_options::remove);
    Put("E/WinNT/old.sys", "old");
    Put("F/Orvex/DriveD/UserPresets/Mine.cfg", "user");
    Put("F/Orvex/DriveD/Auto/Take1.mvx", "automation");
    Put("F/Orvex/DriveD/Auto/Temp/scratch.tmp", "temporary");
    Put("F/Orvex/DriveE/UserPresets/Stale.cfg", "stale");
    Put("F/Orvex/Diags/TestBench.ini", "settings");
    Setting("CdromDrive", "G");
  }

  // The release on the disc in G:: all the new system needs to start (the programs the boot
  // console starts, an algorithm module, the remote's firmware image), the factory presets,
  // the operating system and the boot configuration of the partition it installs.
  void PutRelease() {
    PutProgram("G/Orvex/App/Zavorirov.exe", "application");
    PutProgram("G/Orvex/App/TestBench.exe", "diagnostics");
    Put("G/Orvex/App/Algorithms/PentaSheet.so", "module");
    Put("G/Orvex/Vexil2/Vexil2.rom", std::string(SITE_FIRMWARE_HEADER_SIZE, 'v'));
    Put("G/Orvex/FactoryPresets/Hall.pre", "preset");
    fs::permissions(Host("G/Orvex/FactoryPresets/Hall.pre"), fs::perms::owner_write, fs::perm_options::remove);
    Put("G/DriveE/WinNT/system32/kernel.dll", "kernel");
    Put("G/DriveE/boot.ini", "boot E");
  }

  // Every folder and file below the installed drive E, the data drive F and the boot
  // configuration, with the files' bytes: what an install that failed must leave as it was.
  std::map<std::string, std::string> Installed() const {
    std::map<std::string, std::string> tree = {{"C/boot.ini", Read("C/boot.ini")}};
    for (const char* drive : {"E", "F"}) {
      for (const auto& entry : fs::recursive_directory_iterator(Host(drive))) {
        const std::string path = fs::relative(entry.path(), root.Path()).string();
        tree[path] = entry.is_directory() ? "<folder>" : Read(path);
      }
    }
    return tree;
  }

  // The whole install as the failure of a check leaves it: nothing changed, what is wanting
  // said, exit status 2, no batch file written.
  void ExpectRefusedWithNothingChanged(const std::string& said, bool unprivileged = false) {
    const std::map<std::string, std::string> before = Installed();
    const RunResult run = RunSiteSetup(root.Path(), {"E:"}, unprivileged);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, said + "Nothing was changed.\nInstallation failed.\n");
    EXPECT_EQ(Installed(), before);
    EXPECT_FALSE(Exists("C/Temp1.bat"));
    // The ring log keeps the first LOG_LINE_MAX characters of a line.
    EXPECT_NE(RingLog().find(said.substr(0, LOG_LINE_MAX)), std::string::npos);
    fs::remove_all(Host("C/Corvath.log"));
  }

  // A release (or world) that the install must refuse: made by make on a fresh release.
  struct RefusalCase {
    std::string what;
    std::function<void()> make;
    std::string said;
    bool unprivileged = false;
  };
  // Each case after reset and a fresh release, refused with nothing changed.
  void ExpectEachRefused(const std::vector<RefusalCase>& cases, const std::function<void()>& reset) {
    for (const RefusalCase& c : cases) {
      SCOPED_TRACE(c.what);
      reset();
      fs::remove_all(Host("G"));
      PutRelease();
      c.make();
      ExpectRefusedWithNothingChanged(c.said, c.unprivileged);
    }
  }

  std::string Host(const std::string& path) const { return root.Path() + "/" + path; }
  void Put(const std::string& path, const std::string& text) { root.Put(path, text); }
  // A program as a release holds it: its owner, and everyone who may read it, may run it.
  void PutProgram(const std::string& path, const std::string& text) {
    Put(path, text);
    fs::permissions(Host(path), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
  }
  std::string Read(const std::string& path) const { return root.Read(path); }
  bool Exists(const std::string& path) const { return fs::exists(Host(path)); }
  bool Writable(const std::string& path) const {
    return (fs::status(Host(path)).permissions() & fs::perms::owner_write) != fs::perms::none;
  }
  void Setting(const std::string& name, const std::string& value) {
    OsSettingsSetString(PLATFORM_SETTINGS_KEY, name, value);
  }
  std::string RingLog() const {
    std::string text;
    ReadRingLogOldestFirst("C:\\Corvath.log", &text);
    return text;
  }

  TempRoot root;
};

TEST_F(SiteSetupRunTest, InstallsTheOtherPartitionFromTheDisc) {
  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output,
            "Saving User Presets and Sessions...\nInstalling application...\nInstalling O/S...\n"
            "Cleaning up...\nSyncing system...\n");

  EXPECT_EQ(Read("E/Orvex/App/Zavorirov.exe"), "application");
  EXPECT_TRUE(Writable("E/Orvex/FactoryPresets/Hall.pre"));
  EXPECT_FALSE(Exists("E/Orvex/Old.txt"));
  EXPECT_EQ(Read("E/WinNT/system32/kernel.dll"), "kernel");
  EXPECT_FALSE(Exists("E/WinNT/old.sys"));
  EXPECT_EQ(Read("C/boot.ini"), "boot E");
  EXPECT_FALSE(Writable("C/boot.ini"));
  EXPECT_EQ(Read("F/Orvex/DriveE/UserPresets/Mine.cfg"), "user");
  EXPECT_FALSE(Exists("F/Orvex/DriveE/UserPresets/Stale.cfg"));
  EXPECT_EQ(Read("F/Orvex/DriveE/Auto/Take1.mvx"), "automation");
  EXPECT_TRUE(fs::is_empty(Host("F/Orvex/DriveE/Auto/Temp")));
  EXPECT_FALSE(Exists("F/Orvex/Diags/TestBench.ini"));
  EXPECT_EQ(Read("F/Orvex/DriveD/UserPresets/Mine.cfg"), "user");  // the running system's stay
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(Exists("C/Temp" + std::to_string(n) + ".bat")) << n;
  EXPECT_FALSE(Exists("C/HostUpdateLog.txt"));

  const std::string log = RingLog();
  EXPECT_NE(log.find("****SITE_SETUP::"), std::string::npos);
  EXPECT_NE(log.find("Site setup. Source 'G:\\', Target 'E:\\', System on 'D:'\n"), std::string::npos);
  const size_t begin = log.find("\n<<<< File Transfer Results >>>>\n");
  const size_t end = log.find("\n<<<< End Of Results >>>>\n");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(log.find("<<<< File Transfer Results", begin + 10), std::string::npos);  // one section
  const std::string results = log.substr(begin, end - begin);
  EXPECT_NE(results.find("File(s) copied"), std::string::npos);
  EXPECT_NE(results.find("Directory of"), std::string::npos);
  EXPECT_EQ(results.find('\r'), std::string::npos);
  EXPECT_NE(log.find("Installation is completed.\n", end), std::string::npos);
}

TEST_F(SiteSetupRunTest, DevelopmentSystemKeepsBootConfigurationAndUserFolders) {
  Put("C/Devel.txt", "E:\n");
  const RunResult run = RunSiteSetup(root.Path(), {});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.rfind("Development system detected. Installing on E:\nNot mucking with user presets\n", 0), 0u)
      << run.output;
  EXPECT_EQ(Read("C/boot.ini"), "boot D");
  EXPECT_TRUE(Exists("F/Orvex/DriveE/UserPresets/Stale.cfg"));
  EXPECT_FALSE(Exists("C/Temp1.bat"));
  EXPECT_EQ(Read("E/Orvex/App/Zavorirov.exe"), "application");
  EXPECT_EQ(Read("E/WinNT/system32/kernel.dll"), "kernel");
  EXPECT_NE(RingLog().find("This is a development system!\n"), std::string::npos);
}

// A target refused (none given on a root that runs D:, the boot drive, the running system)
// says why in short lines for the
// remote: which drive the root runs and which targets it takes. That is all it says, also
// where the ring log cannot be written (a root that is not there, a boot drive too full):
// a refusal needs no log, so it says nothing of one.
TEST_F(SiteSetupRunTest, RefusedTargetsSayWhyAndTouchNothing) {
  const std::string onD = "The running system is D: (%SystemDrive%).\nInstall on D: or E:, not the running one: here E:.\n";
  enum class LOG { WRITTEN, NO_ROOT, BOOT_DRIVE_FULL };
  struct Case {
    std::vector<std::string> arguments;
    const char* systemDrive;
    const char* development;  // C:\Devel.txt's text, or none
    std::string said;
    LOG log = LOG::WRITTEN;
  } cases[] = {
      {{}, "D", nullptr, "Install target 'D:' refused.\nNo target was given: D: is the default.\n" + onD},
      {{}, "D", "D:\n",
       "Development system detected. Installing on D:\nInstall target 'D:' refused.\n"
       "No target was given: C:\\Devel.txt names it.\n" + onD},
      {{"C:"}, "D", nullptr, "Install target 'C:' refused.\n" + onD},
      {{"D:"}, "D", nullptr, "Install target 'D:' refused.\n" + onD},
      {{"e:"}, "E", nullptr,
       "Install target 'e:' refused.\nThe running system is E: (%SystemDrive%).\n"
       "Install on D: or E:, not the running one: here D:.\n"},
      {{}, "D", nullptr, "Install target 'D:' refused.\nNo target was given: D: is the default.\n" + onD, LOG::NO_ROOT},
      {{"D:"}, "D", nullptr, "Install target 'D:' refused.\n" + onD, LOG::BOOT_DRIVE_FULL},
  };
  const std::string missingRoot = root.Path() + "/not-there";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Setting("SystemDrive", c.systemDrive);
    OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, "CapacityC", c.log == LOG::BOOT_DRIVE_FULL ? 64 * 1024 : 0);
    fs::remove(Host("C/Devel.txt"));
    if (c.development != nullptr) Put("C/Devel.txt", c.development);
    const RunResult run = RunSiteSetup(c.log == LOG::NO_ROOT ? missingRoot : root.Path(), c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, c.said);
    EXPECT_FALSE(Exists("C/Temp1.bat"));
    EXPECT_TRUE(Exists("E/Orvex/Old.txt"));
    EXPECT_FALSE(fs::exists(missingRoot));
    // The why in the ring log too, where one can be written.
    if (c.log == LOG::WRITTEN) {
      EXPECT_NE(RingLog().find(c.said), std::string::npos);
    }
    fs::remove_all(Host("C/Corvath.log"));
  }
}

// Without a target a root that runs E: installs onto D:, as the boot console's restart
// after an install onto E: leaves it.
TEST_F(SiteSetupRunTest, WithoutATargetARootRunningEInstallsOntoD) {
  Setting("SystemDrive", "E");
  Put("G/DriveD/WinNT/system32/kernel.dll", "kernel");
  Put("G/DriveD/boot.ini", "boot D");
  const RunResult run = RunSiteSetup(root.Path(), {});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Read("D/Orvex/App/Zavorirov.exe"), "application");
  EXPECT_EQ(Read("D/WinNT/system32/kernel.dll"), "kernel");
  EXPECT_TRUE(Exists("E/Orvex/Old.txt"));  // the running system stays
}

TEST_F(SiteSetupRunTest, NotWindowsNTInstallsNothing) {
  OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, "WindowsNT", 0);
  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "System is not running Windows NT.  Cannot install.\n");
  EXPECT_FALSE(Exists("C/Temp1.bat"));
  EXPECT_NE(RingLog().find("System is not running Windows NT."), std::string::npos);
}

// A disc that lacks the release, or a part of it, or no CD-ROM drive at all (the source is
// then Z:): the install names what is missing and stops before any batch file runs.
TEST_F(SiteSetupRunTest, InstallFromADiscWithoutTheReleaseFailsAndChangesNothing) {
  const auto emptyDisc = [] {};
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* media;
    const char* said;
  } cases[] = {
      {"an empty disc", emptyDisc, "Ready", "Can't find G:\\Orvex\nCan't find G:\\DriveE\\WinNT\nCan't find G:\\DriveE\\boot.ini\n"},
      {"a disc without the drive's folder",
       [this] {
         PutRelease();
         fs::remove_all(Host("G/DriveE"));
       },
       "Ready", "Can't find G:\\DriveE\\WinNT\nCan't find G:\\DriveE\\boot.ini\n"},
      {"an empty application folder",
       [this] {
         PutRelease();
         fs::remove_all(Host("G/Orvex"));
         fs::create_directories(Host("G/Orvex"));
       },
       "Ready", "G:\\Orvex is empty\n"},
      {"no CD-ROM drive", [this] { PutRelease(); }, "Absent",
       "Can't find Z:\\Orvex\nCan't find Z:\\DriveE\\WinNT\nCan't find Z:\\DriveE\\boot.ini\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Host("G"));
    fs::create_directories(Host("G"));
    c.make();
    Setting("MediaG", c.media);
    const std::map<std::string, std::string> before = Installed();
    const RunResult run = RunSiteSetup(root.Path(), {"E:"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, std::string(c.said) + "Nothing was changed.\nInstallation failed.\n");
    EXPECT_EQ(Installed(), before);
    EXPECT_FALSE(Exists("C/Temp1.bat"));
    const std::string log = RingLog();
    EXPECT_NE(log.find(c.said), std::string::npos);
    EXPECT_NE(log.find("Installation failed.\n"), std::string::npos);
    EXPECT_EQ(log.find("Installation is completed."), std::string::npos);
    fs::remove_all(Host("C/Corvath.log"));
  }
  // Refused before anything changes: run by hand on a root that is not there (no disc
  // either), it makes none; on one without its drive folders, it makes none of them.
  const std::string missing = root.Path() + "/not-there";
  RunResult run = RunSiteSetup(missing, {"E:"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, std::string(cases[0].said) + "Nothing was changed.\nInstallation failed.\n");
  EXPECT_FALSE(fs::exists(missing));
  for (const char* drive : {"C", "D", "E", "F"}) fs::remove_all(Host(drive));
  run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 2);
  for (const char* drive : {"C", "D", "E", "F"}) EXPECT_FALSE(Exists(drive)) << drive;
}

// Run by hand on a root whose spare partition has no folder yet (no program made it): the
// disk's partitions are there all the same, and the install fills E:.
TEST_F(SiteSetupRunTest, ARootWithoutTheSparePartitionsFolderIsInstalled) {
  fs::remove_all(Host("E"));
  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Read("E/Orvex/App/Zavorirov.exe"), "application");
  EXPECT_EQ(Read("C/boot.ini"), "boot E");
}

// The running system's presets or sessions missing (none made yet, or the boot console's
// erase removed them) are no user data: the install says so, carries nothing from them and
// goes on; the new system gets the empty folder the batch file makes, and what is there of
// the other is carried as ever.
TEST_F(SiteSetupRunTest, AMissingUserDataFolderIsNoUserData) {
  struct CASE {
    const char* missing;  // the running system's folder that is not there
    const char* gone;     // the new system's file of an earlier install, replaced by nothing
    const char* carried;  // the other folder's file, carried over as ever
  };
  for (const CASE& c : {CASE{"UserPresets", "F/Orvex/DriveE/UserPresets/Stale.cfg", "F/Orvex/DriveE/Auto/Take1.mvx"},
                        CASE{"Auto", "F/Orvex/DriveE/Auto/Take0.mvx", "F/Orvex/DriveE/UserPresets/Mine.cfg"}}) {
    SCOPED_TRACE(c.missing);
    Put(c.gone, "an earlier install's");
    const std::string moved = Host(std::string("F/Orvex/DriveD/") + c.missing);
    fs::rename(moved, moved + ".away");
    const RunResult run = RunSiteSetup(root.Path(), {"E:"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string said = std::string("No F:\\Orvex\\DriveD\\") + c.missing + ": no user data to carry over from it.\n";
    EXPECT_EQ(run.output, said +
                              "Saving User Presets and Sessions...\nInstalling application...\nInstalling O/S...\n"
                              "Cleaning up...\nSyncing system...\n");
    EXPECT_NE(RingLog().find(said), std::string::npos);
    EXPECT_EQ(Read("C/boot.ini"), "boot E");
    EXPECT_EQ(Read("E/Orvex/App/Zavorirov.exe"), "application");
    EXPECT_FALSE(Exists(c.gone));
    EXPECT_TRUE(fs::is_directory(Host(std::string("F/Orvex/DriveE/") + c.missing)));
    EXPECT_TRUE(fs::is_empty(Host("F/Orvex/DriveE/Auto/Temp")));
    EXPECT_TRUE(Exists(c.carried));
    EXPECT_FALSE(Exists(std::string("F/Orvex/DriveD/") + c.missing));  // nothing is made for the running system
    fs::rename(moved + ".away", moved);
    fs::remove_all(Host("C/Corvath.log"));
    fs::permissions(Host("C/boot.ini"), fs::perms::owner_write, fs::perm_options::add);
    Put("C/boot.ini", "boot D");
  }
}

// A boot drive too full for the ring log: the install says so once, as the host does, and
// goes on in the room the log did not take.
TEST_F(SiteSetupRunTest, AFullBootDriveSaysOnceThatTheLogCannotBeWritten) {
  OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, "CapacityC", 64 * 1024);
  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 0);
  const std::string notice = "The log C:\\Corvath.log cannot be written (No space left on device); running without it\n";
  EXPECT_EQ(run.output.rfind(notice, 0), 0u) << run.output;
  EXPECT_EQ(run.output.find(notice, 1), std::string::npos);
  EXPECT_EQ(Read("E/Orvex/App/Zavorirov.exe"), "application");
  EXPECT_FALSE(Exists("C/Corvath.log"));  // the part of a log that did not fit leaves its room
}

TEST_F(SiteSetupRunTest, AFailedCopyLeavesTheBootConfigurationAlone) {
  Setting("MediaE", "WriteProtected");
  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(Read("C/boot.ini"), "boot D");
  EXPECT_FALSE(Exists("C/Temp3.bat"));
  EXPECT_EQ(run.output.find("Installing O/S"), std::string::npos);
  const std::string log = RingLog();
  EXPECT_NE(log.find("<<<< End Of Results >>>>"), std::string::npos);
  EXPECT_NE(log.find("Installation failed.\n"), std::string::npos);
  EXPECT_EQ(log.find("Installation is completed."), std::string::npos);
}

// A results file that cannot be written (a folder, a FIFO) keeps every batch file from running: the install installed nothing, says which
// step did not run and why, and ends with the failure status.
TEST_F(SiteSetupRunTest, InstallThatDidNothingSaysWhichStepAndFails) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* reason;
  } cases[] = {
      {"a folder", [](const std::string& path) { fs::create_directory(path); }, "Is a directory"},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string results = Host("C/HostUpdateLog.txt");
    fs::remove_all(results);
    c.make(results);
    const RunResult run = RunSiteSetup(root.Path(), {"E:"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, std::string("Saving User Presets and Sessions...\nC:\\Temp1.bat did not run: Cannot write to "
                                      "C:\\HostUpdateLog.txt: ") +
                              c.reason + ".\nInstallation failed.\n");
    EXPECT_FALSE(Exists("E/Orvex/App/Zavorirov.exe"));
    EXPECT_TRUE(Exists("E/Orvex/Old.txt"));
    EXPECT_TRUE(Exists("F/Orvex/DriveE/UserPresets/Stale.cfg"));
    EXPECT_EQ(Read("C/boot.ini"), "boot D");
    EXPECT_FALSE(Exists("C/Temp2.bat"));
    const std::string log = RingLog();
    EXPECT_NE(log.find("C:\\Temp1.bat did not run: "), std::string::npos);
    EXPECT_NE(log.find("Installation failed.\n"), std::string::npos);
    EXPECT_EQ(log.find("Installation is completed."), std::string::npos);
    fs::remove_all(Host("C/Corvath.log"));
  }
}

// Links in the folders the install removes lead out of them: a folder beside the root linked
// under E:\WinNT, a read-only file linked under E:\Orvex, and the new system's UserPresets
// linked to the running system's. The install removes the links themselves; what they lead
// to keeps its bytes and its attributes.
TEST_F(SiteSetupRunTest, LinkIsRemovedNotFollowedByTheInstall) {
  Put("Outside/kept.txt", "not the installer's");
  Put("Outside/locked.txt", "read-only");
  fs::permissions(Host("Outside/locked.txt"), fs::perms::owner_write, fs::perm_options::remove);
  fs::create_symlink(Host("Outside"), Host("E/WinNT/outside"));
  fs::create_symlink(Host("Outside/locked.txt"), Host("E/Orvex/locked.txt"));
  fs::remove_all(Host("F/Orvex/DriveE/UserPresets"));
  fs::create_symlink("../DriveD/UserPresets", Host("F/Orvex/DriveE/UserPresets"));

  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Read("Outside/kept.txt"), "not the installer's");
  EXPECT_EQ(Read("Outside/locked.txt"), "read-only");
  EXPECT_FALSE(Writable("Outside/locked.txt"));
  EXPECT_FALSE(Exists("E/WinNT/outside"));
  EXPECT_FALSE(fs::is_symlink(Host("E/Orvex/locked.txt")));
  EXPECT_EQ(Read("F/Orvex/DriveD/UserPresets/Mine.cfg"), "user");  // the running system's presets
  EXPECT_FALSE(fs::is_symlink(Host("F/Orvex/DriveE/UserPresets")));
  EXPECT_EQ(Read("F/Orvex/DriveE/UserPresets/Mine.cfg"), "user");
  EXPECT_EQ(Read("C/boot.ini"), "boot E");
}

// A part of the release or of the user's data that the install may not read (the tests run
// as root: the install runs without capabilities here) stops it before anything changes,
// naming the part and the reason.
TEST_F(SiteSetupRunTest, UnreadableSourceIsNamedAndNothingIsChanged) {
  for (const char* locked : {"G/Orvex/App", "G/DriveE/WinNT/system32", "F/Orvex/DriveD/UserPresets",
                             "G/Orvex/App/Zavorirov.exe", "G/DriveE/boot.ini"}) {
    SCOPED_TRACE(locked);
    std::string shown = std::string(locked, 1) + ":\\" + std::string(locked + 2);
    for (char& c : shown) c = c == '/' ? '\\' : c;
    const fs::perms mode = fs::status(Host(locked)).permissions();
    fs::permissions(Host(locked), fs::perms::none);
    ExpectRefusedWithNothingChanged("Can't read " + shown + ": Permission denied\n", true);
    fs::permissions(Host(locked), mode);
  }
}

// A release that holds too little for the new system to start is refused like a disc without
// it: the missing piece named, nothing changed.
TEST_F(SiteSetupRunTest, HollowReleaseIsRefusedAndNothingIsChanged) {
  ExpectEachRefused({
      {"only an empty algorithm folder",
       [this] {
         fs::remove_all(Host("G/Orvex"));
         fs::create_directories(Host("G/Orvex/App/Algorithms"));
       },
       "G:\\Orvex is empty\n"},
      {"no application program", [this] { fs::remove(Host("G/Orvex/App/Zavorirov.exe")); },
       "Can't find G:\\Orvex\\App\\Zavorirov.exe\n"},
      {"an empty application program", [this] { Put("G/Orvex/App/Zavorirov.exe", ""); },
       "G:\\Orvex\\App\\Zavorirov.exe is empty\n"},
      {"an empty system32 alone",
       [this] {
         fs::remove_all(Host("G/DriveE/WinNT"));
         fs::create_directories(Host("G/DriveE/WinNT/system32"));
       },
       "G:\\DriveE\\WinNT is empty\n"},
      {"an empty boot.ini", [this] { Put("G/DriveE/boot.ini", ""); }, "G:\\DriveE\\boot.ini is empty\n"},
      {"a folder for boot.ini",
       [this] {
         fs::remove(Host("G/DriveE/boot.ini"));
         fs::create_directories(Host("G/DriveE/boot.ini"));
       },
       "Can't find G:\\DriveE\\boot.ini\n"},
      {"a link that leads nowhere",
       [this] { fs::create_symlink("/nonexistent-folder/x.dll", Host("G/DriveE/WinNT/system32/x.dll")); },
       "Can't read G:\\DriveE\\WinNT\\system32\\x.dll: No such file or directory\n"},
  }, [] {});
}

// A release without something the new system needs to start (the firmware image the boot
// console and the host read before they start anything, an algorithm module, the
// diagnostics the boot menu starts) is refused like a disc without the release: each
// missing piece named, nothing changed. Installed, the boot console would never start the
// host, or the host would load no program.
TEST_F(SiteSetupRunTest, ReleaseThatCannotStartIsRefusedAndNothingIsChanged) {
  ExpectEachRefused({
      {"no firmware image", [this] { fs::remove(Host("G/Orvex/Vexil2/Vexil2.rom")); },
       "Can't find G:\\Orvex\\Vexil2\\Vexil2.rom\n"},
      {"no firmware folder", [this] { fs::remove_all(Host("G/Orvex/Vexil2")); },
       "Can't find G:\\Orvex\\Vexil2\\Vexil2.rom\n"},
      {"an empty firmware image", [this] { Put("G/Orvex/Vexil2/Vexil2.rom", ""); },
       "G:\\Orvex\\Vexil2\\Vexil2.rom is empty\n"},
      {"a firmware image shorter than its header",
       [this] { Put("G/Orvex/Vexil2/Vexil2.rom", std::string(SITE_FIRMWARE_HEADER_SIZE - 1, 'v')); },
       "G:\\Orvex\\Vexil2\\Vexil2.rom is shorter than a firmware image header (64 bytes)\n"},
      {"a folder for the firmware image",
       [this] {
         fs::remove(Host("G/Orvex/Vexil2/Vexil2.rom"));
         Put("G/Orvex/Vexil2/Vexil2.rom/header.bin", "header");
       },
       "Can't find G:\\Orvex\\Vexil2\\Vexil2.rom\n"},
      {"no algorithm folder", [this] { fs::remove_all(Host("G/Orvex/App/Algorithms")); },
       "Can't find G:\\Orvex\\App\\Algorithms\n"},
      {"an empty algorithm folder",
       [this] {
         fs::remove_all(Host("G/Orvex/App/Algorithms"));
         fs::create_directories(Host("G/Orvex/App/Algorithms"));
       },
       "G:\\Orvex\\App\\Algorithms holds no algorithm module\n"},
      {"an algorithm folder without a module in it",
       [this] {
         fs::remove(Host("G/Orvex/App/Algorithms/PentaSheet.so"));
         Put("G/Orvex/App/Algorithms/ReadMe.txt", "the modules");
         Put("G/Orvex/App/Algorithms/Old/PentaSheet.so", "a module the core does not look for");
         Put("G/Orvex/App/Algorithms/Empty.so", "");
       },
       "G:\\Orvex\\App\\Algorithms holds no algorithm module\n"},
      {"a file for the algorithm folder",
       [this] {
         fs::remove_all(Host("G/Orvex/App/Algorithms"));
         Put("G/Orvex/App/Algorithms", "module");
       },
       "Can't find G:\\Orvex\\App\\Algorithms\n"},
      {"no diagnostics", [this] { fs::remove(Host("G/Orvex/App/TestBench.exe")); },
       "Can't find G:\\Orvex\\App\\TestBench.exe\n"},
      {"an empty diagnostics program", [this] { Put("G/Orvex/App/TestBench.exe", ""); },
       "G:\\Orvex\\App\\TestBench.exe is empty\n"},
      {"nothing but the application program",
       [this] {
         fs::remove_all(Host("G/Orvex"));
         PutProgram("G/Orvex/App/Zavorirov.exe", "application");
       },
       "Can't find G:\\Orvex\\App\\TestBench.exe\nCan't find G:\\Orvex\\App\\Algorithms\n"
       "Can't find G:\\Orvex\\Vexil2\\Vexil2.rom\n"},
  }, [] {});

  // A module is found as the core finds it: its name in any case.
  fs::remove_all(Host("G"));
  PutRelease();
  fs::rename(Host("G/Orvex/App/Algorithms/PentaSheet.so"), Host("G/Orvex/App/Algorithms/PENTASHEET.SO"));
  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Read("E/Orvex/App/Algorithms/PENTASHEET.SO"), "module");
}

// A program the new system starts that its copy's owner, the login that installs it, could
// not run (a release unpacked from an archive made elsewhere: mode 644; or one only group
// and others may run, as the copy keeps its execute bits) is refused like a missing one:
// each named with why, nothing changed. Installed, every start of the boot console would
// end "Can't run application".
TEST_F(SiteSetupRunTest, ProgramThatCannotBeRunIsRefusedAndNothingIsChanged) {
  const auto mode = [this](const char* path, fs::perms perms) { fs::permissions(Host(path), perms); };
  const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read;
  const std::string noRun = " cannot be run: no execute permission for its owner\n";
  ExpectEachRefused({
      {"both programs unpacked without their execute permission",
       [&] {
         mode("G/Orvex/App/Zavorirov.exe", readable);
         mode("G/Orvex/App/TestBench.exe", readable);
       },
       "G:\\Orvex\\App\\Zavorirov.exe" + noRun + "G:\\Orvex\\App\\TestBench.exe" + noRun, true},
      {"the diagnostics without its execute permission", [&] { mode("G/Orvex/App/TestBench.exe", readable); },
       "G:\\Orvex\\App\\TestBench.exe" + noRun, true},
      {"an application program only group and others may run",
       [&] { mode("G/Orvex/App/Zavorirov.exe", readable | fs::perms::group_exec | fs::perms::others_exec); },
       "G:\\Orvex\\App\\Zavorirov.exe" + noRun, true},
  }, [] {});
}

// An install killed at the moment C:\boot.ini is replaced leaves the old boot configuration
// in place, not none; the next install puts the new one there.
TEST_F(SiteSetupRunTest, KilledAtTheBootIniRenameIsNeverWithoutBootIni) {
  const pid_t child = fork();
  if (child == 0) {
    SetShellReplaceHook([](const std::string& target) {
      if (target == "C:\\boot.ini") raise(SIGKILL);
    });
    std::string program = "SiteSetup", option = "--root", path = root.Path(), target = "E:";
    char* argv[] = {program.data(), option.data(), path.data(), target.data(), nullptr};
    _exit(::RunSiteSetup(4, argv));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(Read("C/boot.ini"), "boot D");
  EXPECT_EQ(Read("E/WinNT/system32/kernel.dll"), "kernel");  // killed in the third step

  // The replacement itself, as the kernel saw it: C:\boot.ini is never missing in between.
  cNameWatch watch(Host("C"));
  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(watch.EventsOf("boot.ini"), (std::vector<std::string>{"moved in"}));
  EXPECT_EQ(Read("C/boot.ini"), "boot E");
  EXPECT_FALSE(Writable("C/boot.ini"));
  EXPECT_FALSE(Exists("C/boot.ini~"));
}

// The files the install writes on C: (its batch files, the new boot configuration's
// temporary C:\boot.ini~, the results file) never go through a link at their names: a link
// to a file outside the root (read-only or not, or to one not there) is replaced by the
// install's own file, what it leads to stays as it was, and the install completes.
TEST_F(SiteSetupRunTest, InstallWritesNeverThroughALink) {
  const std::string outside = root.Path() + "-outside";
  const struct {
    const char* name;    // below C
    const char* target;  // below the folder outside the root
  } cases[] = {
      {"boot.ini~", "victim.txt"},       {"boot.ini~", "locked.txt"},     {"boot.ini~", "none.txt"},
      {"HostUpdateLog.txt", "victim.txt"}, {"HostUpdateLog.txt", "none.txt"}, {"Temp1.bat", "victim.txt"},
      {"Temp3.bat", "locked.txt"},       {"Temp5.bat", "none.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " -> " + c.target);
    fs::remove_all(outside);
    fs::create_directories(outside);
    std::ofstream(outside + "/victim.txt") << "victim";
    std::ofstream(outside + "/locked.txt") << "locked";
    fs::permissions(outside + "/locked.txt", fs::perms::owner_write, fs::perm_options::remove);
    const auto before = fs::status(outside + "/locked.txt").permissions();
    fs::remove(Host(std::string("C/") + c.name));
    fs::create_symlink(outside + "/" + c.target, Host(std::string("C/") + c.name));

    const RunResult run = RunSiteSetup(root.Path(), {"E:"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Read("C/boot.ini"), "boot E");
    EXPECT_FALSE(fs::is_symlink(Host("C/boot.ini")));
    EXPECT_FALSE(Writable("C/boot.ini"));
    EXPECT_FALSE(fs::is_symlink(Host(std::string("C/") + c.name)));
    std::ifstream victim(outside + "/victim.txt"), locked(outside + "/locked.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(locked), {}), "locked");
    EXPECT_EQ(fs::status(outside + "/locked.txt").permissions(), before);
    EXPECT_FALSE(fs::exists(outside + "/none.txt"));
    EXPECT_NE(RingLog().find("<<<< File Transfer Results >>>>"), std::string::npos);
    // The next install starts from the system this one installed.
    fs::permissions(Host("C/boot.ini"), fs::perms::owner_write, fs::perm_options::add);
    Put("C/boot.ini", "boot D");
    fs::permissions(Host("C/boot.ini"), fs::perms::owner_write, fs::perm_options::remove);
    fs::remove_all(Host("C/Corvath.log"));
  }
  fs::remove_all(outside);
}

// C:\boot.ini a folder: the copy goes inside it and ends well, but the machine would boot
// the old system; the read-back finds it and the install fails.
TEST_F(SiteSetupRunTest, ABootIniThatIsNotTheReleasesFailsTheInstall) {
  fs::permissions(Host("C/boot.ini"), fs::perms::owner_write, fs::perm_options::add);
  fs::remove(Host("C/boot.ini"));
  fs::create_directories(Host("C/boot.ini"));
  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output,
            "Saving User Presets and Sessions...\nInstalling application...\nInstalling O/S...\n"
            "Can't read C:\\boot.ini: Is a directory\nInstallation failed.\n");
  EXPECT_FALSE(Exists("C/Temp4.bat"));
  EXPECT_NE(RingLog().find("Can't read C:\\boot.ini: Is a directory\n"), std::string::npos);
}

// A drive that is full is told as such: by the copy that cannot write the installed drive,
// and by the install when the boot drive has no room for its batch file.
TEST_F(SiteSetupRunTest, AFullDriveIsToldAsSuchNotAsAMissingPath) {
  const struct {
    const char* setting;
    u32 bytes;
    const char* said;
  } cases[] = {
      {"CapacityE", 8,
       "Saving User Presets and Sessions...\nInstalling application...\nC:\\Temp2.bat ended at a copy that failed: "
       "Cannot write to E:\\Orvex\\App\\TestBench.exe: There is not enough space on the disk.\n"
       "Installation failed.\n"},
      {"CapacityC", 8,
       "The log C:\\Corvath.log cannot be written (No space left on device); running without it\n"
       "Saving User Presets and Sessions...\nCan't write C:\\Temp1.bat: No space left on device\n"
       "Installation failed.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    fs::remove_all(Host("C/Corvath.log"));
    OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, c.setting, c.bytes);
    const RunResult run = RunSiteSetup(root.Path(), {"E:"});
    OsSettingsSetNumber(PLATFORM_SETTINGS_KEY, c.setting, 0);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, c.said);
    EXPECT_EQ(Read("C/boot.ini"), "boot D");
  }
}

}  // namespace

namespace {

// A folder the install removes that is, by a link, the running system's or what the install
// copies from (or holds one, or lies inside one) is refused before anything changes, both
// paths named: the install would remove what it was about to copy.
TEST_F(SiteSetupRunTest, SameFolderByLinkIsRefusedAndNothingIsChanged) {
  ExpectEachRefused({
      {"the new system's user data a link to the running system's",
       [this] {
         fs::remove_all(Host("F/Orvex/DriveE"));
         fs::create_directory_symlink("DriveD", Host("F/Orvex/DriveE"));
       },
       "F:\\Orvex\\DriveE\\UserPresets is the same folder as F:\\Orvex\\DriveD\\UserPresets\n"
       "F:\\Orvex\\DriveE\\Auto is the same folder as F:\\Orvex\\DriveD\\Auto\n"},
      {"the installed drive a link to the running system's",
       [this] {
         Put("D/Orvex/App/Zavorirov.exe", "running");
         Put("D/WinNT/system32/kernel.dll", "running kernel");
         fs::remove_all(Host("E"));
         fs::create_directory_symlink("D", Host("E"));
       },
       "E:\\Orvex is the same folder as D:\\Orvex\nE:\\WinNT is the same folder as D:\\WinNT\n"},
      {"the new system's user data inside the running system's",
       [this] {
         fs::remove_all(Host("F/Orvex/DriveE"));
         fs::create_directory_symlink("DriveD/Auto", Host("F/Orvex/DriveE"));
       },
       "F:\\Orvex\\DriveE\\UserPresets is inside F:\\Orvex\\DriveD\\Auto\n"
       "F:\\Orvex\\DriveE\\Auto is inside F:\\Orvex\\DriveD\\Auto\n"},
      {"the release inside the folder it replaces",
       [this] {
         fs::rename(Host("G/Orvex"), Host("E/Orvex/Release"));
         fs::create_directory_symlink("../E/Orvex/Release", Host("G/Orvex"));
       },
       "G:\\Orvex is inside E:\\Orvex\n"},
      {"the settings folder the clean-up empties a link to the boot drive",
       [this] {
         fs::remove_all(Host("F/Orvex/Diags"));
         fs::create_directory_symlink("../../C", Host("F/Orvex/Diags"));
       },
       "F:\\Orvex\\Diags is the same folder as C:\\\n"},
      {"the settings folder the clean-up empties a link into the running system",
       [this] {
         Put("D/Orvex/App/Zavorirov.ini", "running settings");
         fs::remove_all(Host("F/Orvex/Diags"));
         fs::create_directory_symlink("../../D/Orvex/App", Host("F/Orvex/Diags"));
       },
       "F:\\Orvex\\Diags is inside D:\\Orvex\n"},
  }, [this] {
    fs::remove_all(Host("F/Orvex/Diags"));
    Put("F/Orvex/Diags/TestBench.ini", "settings");
    fs::remove_all(Host("D"));
    fs::remove_all(Host("E"));
    fs::remove_all(Host("F/Orvex/DriveE"));
    Put("E/WinNT/old.sys", "old");
    Put("E/Orvex/Old.txt", "old");
    Put("F/Orvex/DriveE/UserPresets/Stale.cfg", "stale");
  });
}

// Whatever the copy would fail on in the release is found before anything changes, because
// the check walks the release with the copy's own walk: a link that loops back to a folder
// above it, a file that cannot be read behind a linked folder, a name that the copy cannot
// write (its temporary name is one longer).
TEST_F(SiteSetupRunTest, CheckWalksAsTheCopyAndRefusesBeforeAnythingChanges) {
  const std::string longName(255, 'n');
  ExpectEachRefused({
      {"a loop", [this] { fs::create_directory_symlink("..", Host("G/Orvex/App/Loop")); },
       "Can't copy G:\\Orvex\\App\\Loop: Too many levels of symbolic links\n", false},
      {"an unreadable file behind a linked folder",
       [this] {
         Put("Elsewhere/Drivers/locked.sys", "locked");
         fs::permissions(Host("Elsewhere/Drivers/locked.sys"), fs::perms::none);
         fs::create_directory_symlink(Host("Elsewhere/Drivers"), Host("G/DriveE/WinNT/system32/drivers"));
       },
       "Can't read G:\\DriveE\\WinNT\\system32\\drivers\\locked.sys: Permission denied\n", true},
      {"a special file behind a linked folder",
       [this] {
         fs::create_directories(Host("Elsewhere/Pipes"));
         ASSERT_EQ(mkfifo(Host("Elsewhere/Pipes/fifo").c_str(), 0666), 0);
         fs::create_directory_symlink(Host("Elsewhere/Pipes"), Host("G/Orvex/App/Pipes"));
       },
       "Can't read G:\\Orvex\\App\\Pipes\\fifo: not a regular file\n", false},
      {"a name too long", [this, &longName] { Put("G/Orvex/FactoryPresets/" + longName, "preset"); },
       "Can't copy G:\\Orvex\\FactoryPresets\\" + longName + ": File name too long\n", false},
  }, [this] { fs::remove_all(Host("Elsewhere")); });
}

}  // namespace

namespace {

// Bytes of the files in a host folder and below.
u32 BytesIn(const std::string& folder) {
  u64 bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return static_cast<u32>(bytes);
}

// The install run in a child of this process, so that a test hook can change the world at a
// chosen moment.
RunResult RunInstallInChild(const std::string& root, SHELL_REPLACE_HOOK hook) {
  return RunInChild([&] {
    SetShellReplaceHook(hook);
    std::string program = "SiteSetup", option = "--root", path = root, target = "E:";
    char* argv[] = {program.data(), option.data(), path.data(), target.data(), nullptr};
    _exit(::RunSiteSetup(4, argv));
  });
}

std::string gBootDrive;

// Once C:\boot.ini points at the new system, what fails after is a warning on an install that
// is complete: the machine boots the new system. C: fills up as the boot configuration goes
// in place, or the last batch files cannot be written for another reason.
TEST_F(SiteSetupRunTest, CompletedInstallWithALaterFailureIsToldAsCompleted) {
  const std::string steps = "Saving User Presets and Sessions...\nInstalling application...\nInstalling O/S...\n"
                            "Cleaning up...\n";
  const std::string completed = "Syncing system...\nInstallation is completed.\n";

  gBootDrive = Host("C");
  const RunResult full = RunInstallInChild(root.Path(), [](const std::string& target) {
    if (target == "C:\\boot.ini") OsSetMediaCapacity('C', BytesIn(gBootDrive));
  });
  EXPECT_EQ(full.exitCode, 0);
  EXPECT_EQ(full.output, steps +
                             "Warning: Can't write C:\\Temp4.bat: No space left on device\n"
                             "Warning: Can't write C:\\Temp5.bat: No space left on device\n" +
                             completed);
  EXPECT_EQ(Read("C/boot.ini"), "boot E");
  EXPECT_EQ(Read("E/Orvex/App/Zavorirov.exe"), "application");
  fs::remove_all(Host("C/Corvath.log"));

  fs::remove(Host("C/Temp4.bat"));
  fs::create_directories(Host("C/Temp4.bat"));
  const RunResult folder = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(folder.exitCode, 0);
  EXPECT_EQ(folder.output, steps + "Warning: Can't write C:\\Temp4.bat: Is a directory\n" + completed);
  EXPECT_EQ(Read("C/boot.ini"), "boot E");
  EXPECT_TRUE(Exists("F/Orvex/Diags/TestBench.ini"));  // the clean-up did not run
  const std::string log = RingLog();
  EXPECT_NE(log.find("Warning: Can't write C:\\Temp4.bat: Is a directory\n"), std::string::npos);
  EXPECT_NE(log.find("Installation is completed.\n"), std::string::npos);
  EXPECT_EQ(log.find("Installation failed."), std::string::npos);
}

// A folder where the copy puts the new boot configuration first is named as the place that
// cannot be written; C:\boot.ini still starts the old system, and the install fails.
TEST_F(SiteSetupRunTest, CompletedInstallNeverAtAFolderNamedBootIniTemporary) {
  fs::create_directories(Host("C/boot.ini~"));
  const RunResult run = RunSiteSetup(root.Path(), {"E:"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("C:\\Temp3.bat ended at a copy that failed: Cannot write to C:\\boot.ini~: "),
            std::string::npos)
      << run.output;
  EXPECT_EQ(Read("C/boot.ini"), "boot D");
}

}  // namespace
