#pragma once
// Register mode on a started core: the core's eight-channel machine runs EightwayPass, loaded
// raw by a user interface of the test's own, and the test peer is the remote on COM1. What
// that user interface or the core itself changes while the remote is linked reaches the
// remote as notifications; the test's next key waits until the remote has handled them.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DRAV/Automation/tests/CompletingUserInterface.h"
#include "DRAV/Presets/BankInfoFile.h"
#include "DRAV/interface/PartitionCommands.h"
#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "platform/os/Files.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/KeyboardCharacters.h"


constexpr u32 kWaitMs = 20000;
constexpr u32 kEightwayPass = 0x400;
constexpr PARTITION_GROUP kOneEightChannelMachine = 63;
constexpr PARTITION_GROUP kFourStereoMachines = 0;
constexpr u8 kNameTab = 1;
constexpr u8 kInfoTab = 2;
constexpr u8 kOptionsColumn = 6;
constexpr u8 kEditColumn = 0;
constexpr u8 kFloppyColumn = 1;
constexpr u8 kYesColumn = 3;
constexpr u16 kPopupItem = 1025;
constexpr u16 kBoxText = 1025;
constexpr u16 kListRow = 1028;
constexpr u16 kListCursor = 1029;
constexpr u16 kListMarker = 1030;
constexpr u16 kBrowserInformation = 1027;

class RegisterModeCoreTest : public PluginCoreTest {
 protected:
  void TearDown() override {
    remote.Close();
    ui.reset();
    PluginCoreTest::TearDown();
  }

  std::string Status() const { return remote.Status(); }
  bool Press(u8 key) { return remote.Press(key); }
  bool Eventually(const std::function<bool()>& condition) { return peer->WaitUntil(condition, kWaitMs); }
  // The condition holds and the remote has handled every notification queued so far.
  bool Settles(const std::function<bool()>& condition) {
    return Eventually([&] { return condition() && remote.Settled(); });
  }

  // Types letters and spaces on the PC keyboard plugged into the remote, capitals with shift.
  bool Type(const std::string& text) { return TypeOn(*peer, text); }
  static bool TypeOn(cRemotePeer& on, const std::string& text) {
    for (const char c : text) {
      const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
      const u8 key = c == ' ' ? static_cast<u8>(VK_SPACE) : static_cast<u8>(std::toupper(static_cast<unsigned char>(c)));
      if (capital && !on.SendKeyboardKey(VK_SHIFT, KEY_PRESSED)) return false;
      if (!on.SendKeyboardKey(key, KEY_PRESSED) || !on.SendKeyboardKey(key, KEY_RELEASED)) return false;
      if (capital && !on.SendKeyboardKey(VK_SHIFT, KEY_RELEASED)) return false;
    }
    return true;
  }
  bool TypeEnter() {
    return peer->SendKeyboardKey(VK_ENTER, KEY_PRESSED) && peer->SendKeyboardKey(VK_ENTER, KEY_RELEASED);
  }

  // The first user register bank's folder, as the core's drive mapping puts it on the host.
  std::string FirstRegisterBank() const { return mRoot + "/F/Orvex/DriveD/UserPresets/000.bnk"; }

  // The name in a program file's info block ("" while the file is missing or short).
  static std::string ProgramName(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "";
    u32 header[2] = {};
    PresetInfoBlock info{};
    const bool read = std::fread(header, sizeof header, 1, file) == 1 && std::fread(&info, sizeof info, 1, file) == 1;
    std::fclose(file);
    if (!read || header[0] != PRESET_FILE_MAGIC) return "";
    return std::string(info.name, strnlen(info.name, sizeof info.name));
  }

  // The core's one eight-channel machine runs EightwayPass, loaded raw by the test's own
  // user interface.
  void StartMachine() {
    ASSERT_NO_FATAL_FAILURE(StartWith({"EightwayPass"}));
    ASSERT_NO_FATAL_FAILURE(Partition(kOneEightChannelMachine));
    ui = std::make_unique<cCompletingUserInterface>(mDrav);
    ASSERT_EQ(0, ui->Startup());
    ASSERT_TRUE(ui->ConnectToCommandProcessor());
    ASSERT_EQ(0, ui->LoadRawAlgorithm(0, 0, kEightwayPass)) << ReadLog();
  }
  // The core's machine runs EightwayPass with the program "Night Pass" stored in register
  // bank 1, slot 1; the remote links up, Register mode shows that bank and the screen
  // options are on.
  // Registers saved before it, in the order given, stay in their banks.
  struct SAVED_REGISTER {
    u32 bank;
    u32 slot;
    const char* name;
  };
  void StartWithRegister(const std::vector<SAVED_REGISTER>& before = {}) {
    ASSERT_NO_FATAL_FAILURE(StartMachine());
    for (const SAVED_REGISTER& saved : before) {
      ASSERT_EQ(0, ui->SaveProgram(0, 0, saved.bank, saved.slot, saved.name, "", REGISTER_USER, true)) << ReadLog();
    }
    ASSERT_EQ(0, ui->SaveProgram(0, 0, 2048, 1, "Night Pass", "", REGISTER_USER, true)) << ReadLog();
    ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mDrav, kWaitMs, true));
    ASSERT_TRUE(Eventually([&] { return remote.TimerRunning(TIMER_MODE_SWITCH); }));
    ASSERT_TRUE(peer->FireTimer(TIMER_MODE_SWITCH));
    ASSERT_TRUE(Press(KEY_REGISTER));
    ASSERT_TRUE(Eventually([&] { return Status() == "Register Mode" && RegisterRow(0) == "Night Pass"; }))
        << Status() << " / " << RegisterRow(0);
    ASSERT_TRUE(SoftKey(kOptionsColumn));
    ASSERT_TRUE(Eventually([&] { return Status() == "Register Options Enabled"; })) << Status();
  }
  // The remote saw no faulty record, and the bridge stops cleanly.
  void ExpectCleanEnd() {
    peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
    EXPECT_EQ(0, remote.bridge->Stop());
  }
  bool SoftKey(u8 column) { return remote.SoftKey(column, kWaitMs); }
  // The newest item written into the popup menu.
  std::string PopupItem() const {
    const auto bytes = remote.Last(OBJECT_POPUP_LIST, kPopupItem);
    return bytes ? std::string(bytes->begin(), std::find(bytes->begin(), bytes->end(), 0)) : "";
  }
  bool Shown(u8 id) const {
    bool shown = false;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const std::optional<PEER_OBJECT> object = screen.Object(id);
      shown = object && object->shown;
    });
    return shown;
  }
  std::string BoxText() const {
    const auto bytes = remote.Last(OBJECT_MESSAGE_BOX, kBoxText);
    return bytes ? std::string(bytes->begin(), std::find(bytes->begin(), bytes->end(), 0)) : "";
  }
  // The newest text drawn into a row of the register list.
  std::string RegisterRow(u8 row) const {
    std::string text;
    peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const std::optional<PEER_OBJECT> list = screen.Object(OBJECT_REGISTER_LIST);
      if (!list) return;
      for (auto it = list->commands.rbegin(); it != list->commands.rend(); ++it) {
        if (it->command == kListRow && !it->part1.empty() && it->part1[0] == row && !it->part2.empty()) {
          text.assign(it->part2.begin(), std::find(it->part2.begin(), it->part2.end(), 0));
          return;
        }
      }
    });
    return text;
  }
  // Opens a menu of the screen options (EDIT or FLOPPY) and chooses its item by digit once
  // the menu shows lastItem as its last item; then the question the item asks shows.
  bool Choose(u8 column, const std::string& lastItem, u8 item, const std::string& question) {
    return SoftKey(column) && Eventually([&] { return Shown(OBJECT_POPUP_LIST) && PopupItem() == lastItem; }) &&
           Press(static_cast<u8>(KEY_DIGIT_0 + item)) &&
           Eventually([&] { return Shown(OBJECT_MESSAGE_BOX) && BoxText() == question; });
  }
  // The valid flag and name of a register in the core's bank.
  std::string Register(u32 bank, u32 slot) const {
    BankDataStructure data{};
    if (ui->GetBankData(bank, &data, PARTITION_TYPE_EIGHT_CHANNEL, REGISTER_CURRENT_SET) != 0) return "?";
    return data.presets[slot].valid != 0 ? data.presets[slot].info.name : "";
  }

  // A program load on the machine that the core makes itself, as automation playback does.
  ERRVAL CoreLoads(u32 bank, u32 slot) {
    cLoadProgramCommand load(0, 0, bank, slot, REGISTER_CURRENT_SET);
    void* done = CreateCorvathEvent();
    const bool answered = mDrav->QueuePartitionCommand(&load, 0, 0, done) && WaitForCorvathEvent(done, kWaitMs);
    DeleteCorvathEvent(done);
    return answered ? load.result : ERRVAL_TIMED_OUT;
  }
  std::string BrowserInformation() const {
    const auto bytes = remote.Last(OBJECT_REGISTER_BANK_BROWSER, kBrowserInformation);
    return bytes ? std::string(bytes->begin(), std::find(bytes->begin(), bytes->end(), 0)) : "";
  }
  // The register list's newest cursor row (255 none, -1 never sent).
  int ListCursor() const {
    const auto bytes = remote.Last(OBJECT_REGISTER_LIST, kListCursor);
    return bytes && !bytes->empty() ? (*bytes)[0] : -1;
  }
  // The register list's newest marker row (255 none, -1 never sent).
  int ListMarker() const {
    const auto bytes = remote.Last(OBJECT_REGISTER_LIST, kListMarker);
    return bytes && !bytes->empty() ? (*bytes)[0] : -1;
  }
  // With the register list focused, the browser goes to the bank of the digit, the list
  // follows when the browse timer expires (its first register is firstRegister), and the
  // focus returns to the list.
  bool BrowseTo(u8 digit, const std::string& bankStatus, const std::string& firstRegister) {
    return Press(KEY_LAST_MODE) && Eventually([&] { return Status() == "Banks"; }) &&
           Press(static_cast<u8>(KEY_DIGIT_0 + digit)) &&
           Eventually([&] { return Status() == bankStatus && remote.TimerRunning(TIMER_REGISTER_BROWSE); }) &&
           peer->FireTimer(TIMER_REGISTER_BROWSE) && Eventually([&] { return RegisterRow(0) == firstRegister; }) &&
           Press(KEY_REGISTER) && Eventually([&] { return Status() == "Registers"; });
  }
  // Register banks 1 to 3 carry the comments "Bank 1" to "Bank 3"; the one register that
  // runs on the machine is "Late Pass" in bank 2, while the machine's current program is the
  // register of bank 1, deleted from its bank; bank 3 is browsed.
  void StartWithSecondBankRunnable() {
    ASSERT_NO_FATAL_FAILURE(StartWithRegister({{2049, 1, "Late Pass"}}));
    for (const u32 bank : {1u, 2u, 3u}) {
      ASSERT_EQ(0, ui->CommentBank(2047 + bank, ("Bank " + std::to_string(bank)).c_str(), REGISTER_USER));
    }
    ASSERT_EQ(0, ui->DeleteProgram(2048, 1, REGISTER_USER, false));
    ASSERT_TRUE(Settles([&] { return RegisterRow(0) == "Empty"; }));
    ASSERT_TRUE(BrowseTo(3, "03 - User Bank 3", "Empty")) << Status();
    ASSERT_TRUE(Eventually([&] { return BrowserInformation() == "Bank 3"; })) << BrowserInformation();
  }

  // The test's own user interface on the core, beside the remote's.
  std::unique_ptr<cCompletingUserInterface> ui;
  REMOTE_ON_CORE remote;
  std::unique_ptr<cRemotePeer>& peer = remote.peer;
};
