// Program mode end to end: a factory bank of five-channel programs holds a PentaSheet program
// (saved by a first core and placed in the bank before a second core starts); the remote
// browses to the bank by its digits, the program list follows, a digit loads the program and
// the core's machine runs it.
#include <filesystem>

#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/RemoteObjects.h"

namespace {

constexpr u32 kWaitMs = 20000;
constexpr u32 kPentaSheet = 0x104;
constexpr u32 kFactoryBank = 1;
constexpr u32 kSlot = 3;

class ProgramModeCoreTest : public PluginCoreTest {
 protected:
  void TearDown() override {
    remote.Close();
    PluginCoreTest::TearDown();
  }

  // The newest text drawn into a row of the program list.
  std::string ListRow(u8 row) const {
    std::string text;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const std::optional<PEER_OBJECT> list = screen.Object(OBJECT_PROGRAM_LIST);
      if (!list) return;
      for (auto it = list->commands.rbegin(); it != list->commands.rend(); ++it) {
        if (it->command == 1028 && !it->part1.empty() && it->part1[0] == row && !it->part2.empty()) {
          text.assign(it->part2.begin(), it->part2.end() - 1);
          return;
        }
      }
    });
    return text;
  }
  // Whether a row of the bank browser was drawn with the bank's name.
  bool BrowserShows(const std::string& name) const {
    bool found = false;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const std::optional<PEER_OBJECT> browser = screen.Object(OBJECT_PROGRAM_BANK_BROWSER);
      if (!browser) return;
      for (const PEER_OBJECT_COMMAND& command : browser->commands) {
        const std::string text(command.part2.begin(), command.part2.end());
        if (command.command == 1031 && text.find(name) != std::string::npos) found = true;
      }
    });
    return found;
  }
  std::string Status() const { return remote.Status(); }
  bool Press(u8 key) { return remote.Press(key); }
  bool Eventually(const std::function<bool()>& condition) { return peer->WaitUntil(condition, kWaitMs); }

  // A first core saves a PentaSheet program into a user bank; the file goes into the factory
  // bank of five-channel programs, which the next core reads at start-up.
  void MakeFactoryProgram() {
    ASSERT_NO_FATAL_FAILURE(StartWith({"PentaSheet"}));
    ASSERT_NO_FATAL_FAILURE(Partition(1));
    const u32 tag = mDatabase->CurrentPartitionTag(0, 0);
    cLoadRawAlgorithmCommand load(0, tag, kPentaSheet);
    ASSERT_EQ(Send(load), 0) << ReadLog();
    cSaveProgramCommand save(0, tag, 2048, kSlot, "Wide Sheet", "factory", REGISTER_USER, true);
    ASSERT_EQ(Send(save), 0) << ReadLog();
    mDrav->DeleteDRAV();
    namespace fs = std::filesystem;
    fs::path saved;
    for (const auto& entry : fs::recursive_directory_iterator(mRoot + "/F/Orvex/DriveD/UserPresets")) {
      if (entry.path().filename() == "003.pre" && entry.path().parent_path().extension() == ".bnk")
        saved = entry.path();
    }
    ASSERT_FALSE(saved.empty());
    const fs::path factory = mRoot + "/D/Orvex/FactoryPresets/5Chan/001.bnk";
    fs::create_directories(factory);
    fs::copy_file(saved, factory / "003.pre", fs::copy_options::overwrite_existing);
    fs::remove(saved);
  }

  REMOTE_ON_CORE remote;
  std::unique_ptr<cRemotePeer>& peer = remote.peer;
};

TEST_F(ProgramModeCoreTest, TheRemoteBrowsesToAFactoryBankAndLoadsAProgramTheMachineRuns) {
  ASSERT_NO_FATAL_FAILURE(MakeFactoryProgram());
  mDrav = MakeCore(1);
  ASSERT_EQ(mDrav->Startup(), 0) << ReadLog();
  ASSERT_EQ(mDrav->RestorePowerupState(), 0);
  mDatabase = mDrav->GetSystemDatabase();
  ASSERT_NO_FATAL_FAILURE(Partition(1));
  ASSERT_NE(mDatabase->CurrentBank(0, 0), static_cast<s32>(kFactoryBank));

  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mDrav, kWaitMs));

  ASSERT_TRUE(Eventually([&] { return BrowserShows("Preset Bank 2"); }));

  // The link-up enters Program mode; the last-mode key moves to the bank browser, where two
  // digits pick the second factory bank; the program list follows when browsing ends.
  ASSERT_TRUE(Press(KEY_LAST_MODE));
  ASSERT_TRUE(Eventually([&] { return Status() == "Banks"; })) << Status();
  ASSERT_TRUE(Press(KEY_DIGIT_0));
  ASSERT_TRUE(Press(KEY_DIGIT_0 + 2));
  ASSERT_TRUE(Eventually([&] { return Status() == "02 - Preset Bank 2"; })) << Status();
  ASSERT_TRUE(Eventually([&] { return ListRow(kSlot - 1) == "Wide Sheet"; })) << ListRow(kSlot - 1);

  // The Program key moves to the list, where the slot's digit loads the program.
  ASSERT_TRUE(Press(KEY_PROGRAM));
  ASSERT_TRUE(Eventually([&] { return Status() == "Programs"; })) << Status();
  ASSERT_TRUE(Press(KEY_DIGIT_0 + kSlot));
  EXPECT_TRUE(Eventually([&] {
    return mDatabase->CurrentBank(0, 0) == static_cast<s32>(kFactoryBank) &&
           mDatabase->CurrentPreset(0, 0) == static_cast<s32>(kSlot);
  })) << mDatabase->CurrentBank(0, 0) << " " << mDatabase->CurrentPreset(0, 0) << "\n" << ReadLog();
  EXPECT_EQ(mDatabase->CurrentAlgorithmID(0, 0), static_cast<s32>(kPentaSheet));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
