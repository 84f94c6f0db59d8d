// Program mode end to end: a factory bank of five-channel programs holds a PentaSheet program
// (saved by a first core and placed in the bank before a second core starts); the remote
// browses to the bank by its digits, the program list follows, a digit loads the program and
// the core's machine runs it. With the program loaded, the list keys browse the banks, the
// list follows at the browse timer's expiry, CANCEL returns to the machine's bank before it,
// and the copy menu marks the browsed bank, which the Registers page then offers to paste.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
constexpr u8 kOptionsColumn = 6;
constexpr u8 kEditColumn = 0;
constexpr u8 kCancelColumn = 7;
constexpr u16 kBrowserCursor = 1029;
constexpr u16 kPopupItem = 1025;
constexpr u16 kOptionLabel = 1025;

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
  // The bank browser's cursor row (the window's row of the browsed bank).
  std::optional<std::vector<u8>> BrowserCursor() const {
    return remote.Last(OBJECT_PROGRAM_BANK_BROWSER, kBrowserCursor);
  }
  static std::vector<u8> Row(u8 row) { return {row, 0}; }
  // The newest item written into the popup menu.
  std::string PopupItem() const {
    const auto bytes = remote.Last(OBJECT_POPUP_LIST, kPopupItem);
    return bytes ? std::string(bytes->begin(), std::find(bytes->begin(), bytes->end(), 0)) : "";
  }
  bool PopupShown() const {
    bool shown = false;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const std::optional<PEER_OBJECT> popup = screen.Object(OBJECT_POPUP_LIST);
      shown = popup && popup->shown;
    });
    return shown;
  }
  std::string EditLabel() const {
    return remote.Text(OBJECT_SCREEN_OPTIONS_ROW, kOptionLabel, {kEditColumn, 1});
  }
  std::string CancelLabel() const {
    return remote.Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kCancelColumn, 1});
  }
  std::string Status() const { return remote.Status(); }
  bool Press(u8 key) { return remote.Press(key); }
  bool SoftKey(u8 column) { return remote.SoftKey(column, kWaitMs); }
  // A step of the bank browser by a list key, shown on the status line, with the browse timer
  // running.
  bool Browse(u8 key, const std::string& status) {
    return Press(key) && Eventually([&] {
             return Status() == status && remote.TimerRunning(TIMER_PROGRAM_BROWSE);
           });
  }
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

  // A second core starts with the factory program in its bank; its five-channel machine
  // stands in no factory bank yet.
  void StartWithFactoryProgram() {
    ASSERT_NO_FATAL_FAILURE(MakeFactoryProgram());
    mDrav = MakeCore(1);
    ASSERT_EQ(mDrav->Startup(), 0) << ReadLog();
    ASSERT_EQ(mDrav->RestorePowerupState(), 0);
    mDatabase = mDrav->GetSystemDatabase();
    ASSERT_NO_FATAL_FAILURE(Partition(1));
    ASSERT_NE(mDatabase->CurrentBank(0, 0), static_cast<s32>(kFactoryBank));
  }

  // The remote links up in Program mode and its bank browser shows the factory banks. With
  // manual timers the link-up's mode switch timer is fired, so the next mode key switches at
  // once.
  void LinkRemote(bool manualTimers) {
    ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mDrav, kWaitMs, manualTimers));
    ASSERT_TRUE(Eventually([&] { return BrowserShows("Preset Bank 2"); }));
    if (!manualTimers) return;
    ASSERT_TRUE(Eventually([&] { return remote.TimerRunning(TIMER_MODE_SWITCH); }));
    ASSERT_TRUE(peer->FireTimer(TIMER_MODE_SWITCH));
  }

  REMOTE_ON_CORE remote;
  std::unique_ptr<cRemotePeer>& peer = remote.peer;
};

TEST_F(ProgramModeCoreTest, TheRemoteBrowsesToAFactoryBankAndLoadsAProgramTheMachineRuns) {
  ASSERT_NO_FATAL_FAILURE(StartWithFactoryProgram());
  ASSERT_NO_FATAL_FAILURE(LinkRemote(false));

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

TEST_F(ProgramModeCoreTest, ListKeysBrowseCancelReturnsToTheMachinesBankAndTheBrowsedBankIsCopied) {
  ASSERT_NO_FATAL_FAILURE(StartWithFactoryProgram());
  cLoadProgramCommand load(0, mDatabase->CurrentPartitionTag(0, 0), kFactoryBank, kSlot,
                           REGISTER_CURRENT_SET);
  ASSERT_EQ(Send(load), 0) << ReadLog();
  ASSERT_NO_FATAL_FAILURE(LinkRemote(true));

  // The page opens on the machine's bank (the second, window row 1) with its program.
  ASSERT_TRUE(Eventually([&] {
    return BrowserCursor() == Row(1) && ListRow(kSlot - 1) == "Wide Sheet";
  })) << ListRow(kSlot - 1);
  ASSERT_TRUE(Press(KEY_LAST_MODE));
  ASSERT_TRUE(Eventually([&] { return Status() == "Banks"; })) << Status();

  // The list keys step the browser both ways; the list shows the browsed bank only when the
  // browse timer expires, and CANCEL is offered while another bank than the machine's is
  // browsed.
  ASSERT_TRUE(Browse(KEY_NEXT, "03 - Preset Bank 3")) << Status();
  EXPECT_EQ(BrowserCursor(), Row(2));
  ASSERT_TRUE(Eventually([&] { return CancelLabel() == "CANCEL"; }));
  EXPECT_EQ(ListRow(kSlot - 1), "Wide Sheet");
  ASSERT_TRUE(peer->FireTimer(TIMER_PROGRAM_BROWSE));
  ASSERT_TRUE(Eventually([&] { return ListRow(kSlot - 1) == "Empty"; })) << ListRow(kSlot - 1);
  ASSERT_TRUE(Browse(KEY_PREVIOUS, "02 - Preset Bank 2")) << Status();
  EXPECT_EQ(ListRow(kSlot - 1), "Empty");
  ASSERT_TRUE(peer->FireTimer(TIMER_PROGRAM_BROWSE));
  ASSERT_TRUE(Eventually([&] { return ListRow(kSlot - 1) == "Wide Sheet"; })) << ListRow(kSlot - 1);
  EXPECT_EQ(CancelLabel(), "");

  // CANCEL before the timer expires: the browser is back on the machine's bank, the timer is
  // stopped, the list never followed and nothing is left to cancel.
  ASSERT_TRUE(Browse(KEY_NEXT, "03 - Preset Bank 3")) << Status();
  ASSERT_TRUE(Press(KEY_SOFT_CANCEL));
  ASSERT_TRUE(Eventually([&] { return Status() == "Canceled"; })) << Status();
  EXPECT_FALSE(remote.TimerRunning(TIMER_PROGRAM_BROWSE));
  EXPECT_EQ(BrowserCursor(), Row(1));
  EXPECT_EQ(CancelLabel(), "");
  EXPECT_EQ(ListRow(kSlot - 1), "Wide Sheet");

  // The copy menu of the screen options names the machine's bank again; choosing the same
  // option closes it.
  ASSERT_TRUE(SoftKey(kOptionsColumn));
  ASSERT_TRUE(Eventually([&] { return Status() == "Program Options Enabled"; })) << Status();
  ASSERT_TRUE(SoftKey(kEditColumn));
  ASSERT_TRUE(Eventually([&] { return PopupShown() && EditLabel() == "EDIT ^"; })) << EditLabel();
  EXPECT_EQ(PopupItem(), "1 - Copy Program Bank 2");
  ASSERT_TRUE(SoftKey(kEditColumn));
  ASSERT_TRUE(Eventually([&] { return !PopupShown() && EditLabel() == "EDIT v"; })) << EditLabel();

  // Browsed to the third bank, the menu offers that bank; its item closes the menu and marks
  // the bank as the machine's copied bank.
  ASSERT_TRUE(Browse(KEY_NEXT, "03 - Preset Bank 3")) << Status();
  ASSERT_TRUE(peer->FireTimer(TIMER_PROGRAM_BROWSE));
  ASSERT_TRUE(Eventually([&] { return ListRow(kSlot - 1) == "Empty"; })) << ListRow(kSlot - 1);
  ASSERT_TRUE(SoftKey(kEditColumn));
  ASSERT_TRUE(Eventually([&] { return PopupShown() && PopupItem() == "1 - Copy Program Bank 3"; }))
      << PopupItem();
  ASSERT_TRUE(Press(KEY_DIGIT_1));
  ASSERT_TRUE(Eventually([&] { return !PopupShown() && EditLabel() == "EDIT v"; })) << EditLabel();

  // The Registers page offers the machine's copied bank to paste.
  ASSERT_TRUE(Press(KEY_REGISTER));
  ASSERT_TRUE(Eventually([&] { return Status() == "Register Mode"; })) << Status();
  ASSERT_TRUE(SoftKey(kOptionsColumn));
  ASSERT_TRUE(Eventually([&] { return Status() == "Register Options Enabled"; })) << Status();
  ASSERT_TRUE(SoftKey(kEditColumn));
  EXPECT_TRUE(Eventually([&] {
    const std::string item = PopupItem();
    return PopupShown() && item.size() > 4 && item.substr(4) == "Paste Preset Bank 3";
  })) << PopupItem();

  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
