// A site updates its system again and again, through the built programs on one root: the
// boot console installs the release from the disc in G: onto the spare partition, the
// machine restarts (the console run again) into what the install put in place, the next
// install goes back the other way, and the erase of the user items followed by an install
// still works. The user data is a session saved by the core, whose files it made read-only.
// A site's login may have any umask: the cycle runs under each of 022, 002 and 000.
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "boot/tests/BootConsoleRun.h"
#include "platform/midi/MidiSettings.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"
#include "programs/zavorirov/tests/HostRun.h"
#include "programs/zavorirov/tests/InstallDisc.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "remote/pages/tests/SessionFloppyFixture.h"

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

constexpr u32 kExchangeMs = 30000;
// Boot menu buttons and line keys of the remote.
constexpr u8 kUpdateOrvex = 9, kEraseUserItems = 24;
constexpr u8 kKeyOne = 8, kKeyEnter = 36;
constexpr int kRestartStatus = 64;  // the console asked the machine to restart

bool HasText(const cRemotePeer& remote, const std::string& text) {
  for (const std::vector<u8>& record : remote.Records()) {
    if (std::string(record.begin(), record.end()).find(text) != std::string::npos) return true;
  }
  return false;
}

// A start of the machine: the boot console with a remote that asks for the application or
// the menu on COM1 and a silent one on COM2.
struct cMachineStart {
  cMachineStart(const std::string& root, u8 preference) : remote(BootMode(preference)) {
    silent.SetSilent(true);
    pid = console.Start(root, &remote, &silent);
  }
  bool MenuShown() const { return remote.WaitUntil([&] { return ::MenuShown(remote); }, kExchangeMs); }

  cRemotePeer remote, silent;
  cBootConsoleRun console;
  pid_t pid = 0;
};

class UpdateCycleRunTest : public DRAVTest, public testing::WithParamInterface<mode_t> {
 protected:
  void SetUp() override {
    // The login's umask, for the programs started and for the disc made here; the process's
    // own is put back afterwards.
    mUmask = umask(GetParam());
    DRAVTest::SetUp();
    // The running system on D: had a session saved: the core wrote its files read-only.
    ASSERT_NO_FATAL_FAILURE(SaveSessionsOnAnEarlierCore(MakeCore(1), {{0, 1, "Reel 4 Mix"}})) << ReadLog();
    OsSettingsSetNumber(ORVEX_SETTINGS_KEY, SETTING_SIMULATED_CARDS.name, 1);
    OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_MIDI_IN.name, "none");
    OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_MIDI_OUT.name, "none");
    Put("C/boot.ini", BootIni(2));
    fs::permissions(Host("C/boot.ini"), fs::perms::all, fs::perm_options::remove);
    fs::permissions(Host("C/boot.ini"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    WriteFirmwareImage(mRoot, 2, 0, 'A');  // the remote test peer's own version
    PutInstallDisc(mRoot);
  }

  void TearDown() override {
    DRAVTest::TearDown();
    umask(mUmask);
  }

  // The disc taken out of the drive, and put back.
  void TakeDiscOut() { fs::rename(Host("G"), Host("G.out")); }
  void PutDiscIn() { fs::rename(Host("G.out"), Host("G")); }

  std::string Host(const std::string& path) const { return mRoot + "/" + path; }
  void Put(const std::string& path, const std::string& text) const { PutRootFile(mRoot, path, text); }
  std::string Read(const std::string& path) const { return ReadFile(Host(path)); }
  bool Executable(const std::string& path) const {
    struct stat info;
    return stat(Host(path).c_str(), &info) == 0 && (info.st_mode & 0111) == 0111;
  }

  // What an install onto drive put in place that group or others may change: its system
  // folders, the user data carried to it and the boot configuration, each folder and file.
  std::vector<std::string> ChangeableByOthers(const std::string& drive) const {
    std::vector<std::string> found;
    const auto check = [&](const fs::path& path) {
      const fs::perms perms = fs::symlink_status(path).permissions();
      if ((perms & (fs::perms::group_write | fs::perms::others_write)) != fs::perms::none) {
        found.push_back(fs::relative(path, mRoot).string());
      }
    };
    for (const std::string& top : {drive + "/Orvex", drive + "/WinNT", "F/Orvex/Drive" + drive, std::string("C/boot.ini")}) {
      check(Host(top));
      if (!fs::is_directory(Host(top))) continue;
      for (const auto& entry : fs::recursive_directory_iterator(Host(top))) check(entry.path());
    }
    return found;
  }

  // Every file below a folder (its Temp aside, which each install makes anew) with its bytes.
  std::map<std::string, std::string> Files(const std::string& folder) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Host(folder))) {
      const std::string path = fs::relative(entry.path(), Host(folder)).string();
      if (entry.is_regular_file() && path.rfind("Temp/", 0) != 0) files[path] = ReadFile(entry.path().string());
    }
    return files;
  }
  u32 ReadOnlyFiles(const std::string& folder) const {
    u32 count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Host(folder))) {
      if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_write) == fs::perms::none) ++count;
    }
    return count;
  }

  // One start of the machine: the boot console with a remote that asks for the menu on COM1
  // (a silent one on COM2); the menu item chosen, then the console's exit status.
  int BootAndChoose(u8 item, std::string* output = nullptr) {
    cMachineStart start(mRoot, PSYS_PREFER_CBOOT_MENU);
    EXPECT_TRUE(start.MenuShown()) << start.console.Output();
    start.remote.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {item, 0});
    const int status = start.console.Wait();
    if (output != nullptr) *output = start.console.Output();
    return status;
  }

  // The host program the console starts as the machine comes up: it runs from the drive
  // boot.ini names, with that drive's modules and its user data on F:, until stopped.
  void BootIntoTheHost(const std::string& drive) {
    cMachineStart start(mRoot, PSYS_PREFER_CBOOT_APP);
    cBootConsoleRun& console = start.console;
    const pid_t machine = start.pid;
    ASSERT_TRUE(console.WaitForOutput("Running. Press Ctrl-C to stop.", cBootConsoleRun::kRunMs)) << console.Output();
    EXPECT_NE(console.Output().find("Running \"" + drive + ":\\Orvex\\App\\Zavorirov.exe\""), std::string::npos)
        << console.Output();
    const std::string maps = ReadFile("/proc/" + std::to_string(machine) + "/maps");
    EXPECT_NE(maps.find(Host(drive + "/Orvex/App/Zavorirov.exe")), std::string::npos);
    EXPECT_NE(maps.find(Host(drive + "/Orvex/App/Algorithms/PentaSheet.so")), std::string::npos);
    EXPECT_EQ(console.Output().find("No algorithm module"), std::string::npos) << console.Output();
    kill(machine, SIGTERM);
    EXPECT_EQ(console.Wait(), 0) << console.Output();
    EXPECT_NE(ReadRingLog(mRoot).find("Loading automation library from F:\\Orvex\\Drive" + drive + "\\Auto"),
              std::string::npos);
  }

  // The system drive the host would run on, as it says it.
  std::string SystemDriveOfTheHost() const {
    std::string said;
    RunToEnd({ZAVORIROV_PATH, "--root", mRoot, "--system-drive"}, &said);
    return said;
  }

  mode_t mUmask = 0;
};

TEST_P(UpdateCycleRunTest, UpdateCycleRunsWhatEachInstallPutInPlaceUnderAnyUmask) {
  const std::map<std::string, std::string> saved = Files("F/Orvex/DriveD/Auto");
  ASSERT_GT(ReadOnlyFiles("F/Orvex/DriveD/Auto"), 0u);
  ASSERT_NE(saved.find("Session_0.bnk/001.sess/Config.arx"), saved.end());

  // Install onto E:, which boot.ini then boots; the session's read-only files carried byte
  // for byte, the programs still programs, nothing of it that others may change.
  std::string output;
  ASSERT_EQ(BootAndChoose(kUpdateOrvex, &output), kRestartStatus) << output;
  EXPECT_EQ(Read("C/boot.ini"), BootIni(3));
  EXPECT_EQ(Files("F/Orvex/DriveE/Auto"), saved);
  EXPECT_TRUE(Executable("E/Orvex/App/Zavorirov.exe"));
  EXPECT_EQ(ChangeableByOthers("E"), std::vector<std::string>{});

  // The restart: the console starts E:'s program, which runs on E:'s modules and data.
  TakeDiscOut();
  ASSERT_NO_FATAL_FAILURE(BootIntoTheHost("E"));
  const std::map<std::string, std::string> runningOnE = Files("F/Orvex/DriveE/Auto");
  EXPECT_EQ(runningOnE, saved);

  // The next install goes back onto D:, over the read-only files D:'s data held.
  PutDiscIn();
  ASSERT_EQ(BootAndChoose(kUpdateOrvex, &output), kRestartStatus) << output;
  EXPECT_EQ(Read("C/boot.ini"), BootIni(2));
  EXPECT_EQ(Files("F/Orvex/DriveD/Auto"), runningOnE);
  EXPECT_EQ(Read("D/WinNT/system32/kernel.dll"), "kernel 2");
  EXPECT_EQ(ChangeableByOthers("D"), std::vector<std::string>{});
  EXPECT_EQ(SystemDriveOfTheHost(), "D\n");

  // The erase removes the running system's user items, read-only files included; an install
  // after it carries none and still completes.
  cMachineStart start(mRoot, PSYS_PREFER_CBOOT_MENU);
  cRemotePeer& remote = start.remote;
  cBootConsoleRun& console = start.console;
  ASSERT_TRUE(start.MenuShown()) << console.Output();
  remote.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {kEraseUserItems, 0});
  ASSERT_TRUE(remote.WaitUntil([&] { return HasText(remote, "Press 1 <ENTER> to execute."); }, kExchangeMs));
  // The menu comes back once the erase is done.
  const u32 menus = MenusShown(remote);
  remote.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {kKeyOne, 0});
  remote.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {kKeyEnter, 0});
  ASSERT_TRUE(remote.WaitUntil([&] { return MenusShown(remote) > menus; }, kExchangeMs)) << console.Output();
  EXPECT_TRUE(HasText(remote, "Restoring User Objects..."));
  EXPECT_FALSE(fs::exists(Host("F/Orvex/DriveD/UserPresets")));
  EXPECT_FALSE(fs::exists(Host("F/Orvex/DriveD/Auto")));
  remote.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {kUpdateOrvex, 0});
  ASSERT_EQ(console.Wait(), kRestartStatus) << console.Output();
  EXPECT_NE(console.Output().find("No F:\\Orvex\\DriveD\\UserPresets: no user data to carry over from it."),
            std::string::npos)
      << console.Output();
  EXPECT_EQ(Read("C/boot.ini"), BootIni(3));
  EXPECT_TRUE(fs::is_empty(Host("F/Orvex/DriveE/UserPresets")));
  EXPECT_EQ(Files("F/Orvex/DriveE/Auto"), (std::map<std::string, std::string>{}));
  EXPECT_TRUE(Executable("E/Orvex/App/Zavorirov.exe"));
  EXPECT_EQ(ChangeableByOthers("E"), std::vector<std::string>{});
  EXPECT_EQ(SystemDriveOfTheHost(), "E\n");
}

INSTANTIATE_TEST_SUITE_P(LoginUmasks, UpdateCycleRunTest, testing::Values(022, 002, 000),
                         [](const testing::TestParamInfo<mode_t>& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Umask%03o", static_cast<unsigned>(info.param));
                           return std::string(name);
                         });

}  // namespace
