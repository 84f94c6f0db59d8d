// Register mode end to end: the eight-channel machine of a started core runs EightwayPass,
// loaded raw by a user interface of the test's own; on the remote a comment typed on the INFO
// page for the browsed bank reaches the bank's "Bank.inf", and Store, Store saves the machine
// into the first free register under the name typed on the NAME page, which its program file
// carries. The Registers page's EDIT menu copies, pastes and clears register banks in the
// core, and the page follows the core's bank change; its FLOPPY menu's load, store and
// format run the core's floppy jobs, whose notices replace the question.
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

#include "DRAV/Presets/BankInfoFile.h"
#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "platform/os/Files.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/KeyboardCharacters.h"
#include "uisupport/cDRAVuserInterface.h"

namespace {

constexpr u32 kWaitMs = 20000;
constexpr u32 kEightwayPass = 0x400;
constexpr PARTITION_GROUP kOneEightChannelMachine = 63;
constexpr u8 kNameTab = 1;
constexpr u8 kInfoTab = 2;
constexpr u8 kOptionsColumn = 6;
constexpr u8 kEditColumn = 0;
constexpr u8 kFloppyColumn = 1;
constexpr u8 kYesColumn = 3;
constexpr u16 kPopupItem = 1025;
constexpr u16 kBoxText = 1025;
constexpr u16 kListRow = 1028;

// The test's own user interface on the core, beside the remote's: it loads the algorithm.
class cLoaderInterface final : public cDRAVuserInterface {
 public:
  using cDRAVuserInterface::cDRAVuserInterface;
  ~cLoaderInterface() override { DisconnectFromCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }
};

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

  // Types letters and spaces on the PC keyboard plugged into the remote, capitals with shift.
  bool Type(const std::string& text) {
    for (const char c : text) {
      const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
      const u8 key = c == ' ' ? static_cast<u8>(VK_SPACE) : static_cast<u8>(std::toupper(static_cast<unsigned char>(c)));
      if (capital && !peer->SendKeyboardKey(VK_SHIFT, KEY_PRESSED)) return false;
      if (!peer->SendKeyboardKey(key, KEY_PRESSED) || !peer->SendKeyboardKey(key, KEY_RELEASED)) return false;
      if (capital && !peer->SendKeyboardKey(VK_SHIFT, KEY_RELEASED)) return false;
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
    ui = std::make_unique<cLoaderInterface>(mDrav);
    ASSERT_EQ(0, ui->Startup());
    ASSERT_TRUE(ui->ConnectToCommandProcessor());
    ASSERT_EQ(0, ui->LoadRawAlgorithm(0, 0, kEightwayPass)) << ReadLog();
  }
  // The core's machine runs EightwayPass with the program "Night Pass" stored in register
  // bank 1, slot 1; the remote links up, Register mode shows that bank and the screen
  // options are on.
  void StartWithRegister() {
    ASSERT_NO_FATAL_FAILURE(StartMachine());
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

  std::unique_ptr<cLoaderInterface> ui;
  REMOTE_ON_CORE remote;
  std::unique_ptr<cRemotePeer>& peer = remote.peer;
};

TEST_F(RegisterModeCoreTest, StoreStoreSavesTheNamedRegisterAndInfoCommentsTheBank) {
  ASSERT_NO_FATAL_FAILURE(StartMachine());
  ASSERT_EQ(mDatabase->CurrentAlgorithmID(0, 0), static_cast<s32>(kEightwayPass));
  const std::string bank = FirstRegisterBank();
  ASSERT_TRUE(OsFileExists(bank + "/Bank.inf"));
  ASSERT_FALSE(OsFileExists(bank + "/001.pre"));

  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mDrav, kWaitMs));

  // Register mode: with the bank browser focused, the INFO page comments the browsed bank
  // (bank 1); Enter arms the save and Enter again saves.
  ASSERT_TRUE(Press(KEY_REGISTER));
  ASSERT_TRUE(Eventually([&] { return Status() == "Register Mode"; })) << Status();
  ASSERT_TRUE(Press(KEY_LAST_MODE));
  ASSERT_TRUE(Eventually([&] { return Status() == "Banks"; })) << Status();
  ASSERT_TRUE(Press(KEY_SOFT_FIRST + kInfoTab));
  ASSERT_TRUE(Eventually([&] { return Status() == "Info Options Enabled"; })) << Status();
  ASSERT_TRUE(Type("Passes for the late show"));
  ASSERT_TRUE(TypeEnter());
  ASSERT_TRUE(TypeEnter());
  // The core's bank change comes back while the entry is shown.
  ASSERT_TRUE(Eventually([&] { return Status() == "Bank Information Updated"; })) << Status();
  BANK_INFO_FILE info{};
  ASSERT_TRUE(ReadBankInfoFile(bank + "/Bank.inf", BANK_INFO_MAGIC, &info));
  EXPECT_STREQ(info.comment, "Passes for the late show");
  EXPECT_STREQ(info.name, "User Bank 1");

  // With the focus back on the register list, the NAME page names the register the next
  // store writes.
  ASSERT_TRUE(Press(KEY_REGISTER));
  ASSERT_TRUE(Eventually([&] { return Status() == "Registers"; })) << Status();
  ASSERT_TRUE(Press(KEY_SOFT_FIRST + kNameTab));
  ASSERT_TRUE(Eventually([&] { return Status() == "Name Options Enabled"; })) << Status();
  ASSERT_TRUE(Type("Night Pass"));

  // The first Store marks the first free register (bank 1, slot 1) and makes the Registers
  // page current; the second stores there, and the machine runs the register.
  ASSERT_TRUE(Press(KEY_STORE));
  ASSERT_TRUE(Eventually([&] { return Status() == "Load/Save Registers"; })) << Status();
  ASSERT_TRUE(Press(KEY_STORE));
  ASSERT_TRUE(Eventually([&] { return ProgramName(bank + "/001.pre") == "Night Pass"; }))
      << ProgramName(bank + "/001.pre") << "\n" << ReadLog();
  EXPECT_TRUE(Eventually([&] {
    return mDatabase->CurrentBank(0, 0) == 2048 && mDatabase->CurrentPreset(0, 0) == 1;
  })) << mDatabase->CurrentBank(0, 0) << " " << mDatabase->CurrentPreset(0, 0);
  BankDataStructure data{};
  ASSERT_EQ(0, ui->GetBankData(2048, &data, PARTITION_TYPE_EIGHT_CHANNEL, REGISTER_CURRENT_SET));
  EXPECT_EQ(data.presets[1].valid, 1);
  EXPECT_STREQ(data.presets[1].info.name, "Night Pass");
  EXPECT_EQ(data.presets[1].info.algorithmId, kEightwayPass);
  EXPECT_STREQ(data.comment, "Passes for the late show");
  for (const u32 slot : {0u, 2u, 9u}) EXPECT_EQ(data.presets[slot].valid, 0) << slot;

  ExpectCleanEnd();
}

// EDIT on the Registers page: Copy marks the browsed bank, Paste into the next bank copies
// it in the core after YES, and Clear empties that bank again; each time the core's bank
// change reloads the register list the remote shows.
TEST_F(RegisterModeCoreTest, EditMenuCopiesPastesAndClearsRegisterBanksInTheCore) {
  ASSERT_NO_FATAL_FAILURE(StartWithRegister());
  ASSERT_TRUE(SoftKey(kEditColumn));
  ASSERT_TRUE(Eventually([&] { return Shown(OBJECT_POPUP_LIST) && PopupItem() == "3 - Delete Register 1"; }))
      << PopupItem();
  ASSERT_TRUE(Press(KEY_DIGIT_1));  // Copy Register Bank 1
  ASSERT_TRUE(Eventually([&] { return !Shown(OBJECT_POPUP_LIST); }));
  ASSERT_TRUE(Press(KEY_LAST_MODE));
  ASSERT_TRUE(Eventually([&] { return Status() == "Banks"; })) << Status();
  ASSERT_TRUE(Press(KEY_NEXT));
  ASSERT_TRUE(Eventually([&] { return Status() == "02 - User Bank 2"; })) << Status();
  ASSERT_TRUE(Eventually([&] { return remote.TimerRunning(TIMER_REGISTER_BROWSE); }));
  ASSERT_TRUE(peer->FireTimer(TIMER_REGISTER_BROWSE));
  ASSERT_TRUE(Eventually([&] { return RegisterRow(0) == "Empty"; })) << RegisterRow(0);

  const struct {
    const char* lastItem;
    u8 item;
    const char* question;
    const char* slotOne;  // register 1 of bank 2 afterwards, in the core and on the list
  } steps[] = {
      {"4 - Paste Register Bank 1", 4,
       "WARNING: Operation Will Overwrite the Selected Register Bank!\nWould you like to continue?", "Night Pass"},
      {"4 - Paste Register Bank 1", 2,
       "WARNING: Operation Will Clear the Selected Register Bank!\nWould you like to continue?", ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.lastItem);
    ASSERT_TRUE(Choose(kEditColumn, step.lastItem, step.item, step.question)) << PopupItem() << " / " << BoxText();
    ASSERT_TRUE(Press(KEY_SOFT_FIRST + kYesColumn));  // YES: the box takes the key
    EXPECT_TRUE(Eventually([&] { return Register(2049, 1) == step.slotOne && !Shown(OBJECT_MESSAGE_BOX); }))
        << Register(2049, 1) << " / " << BoxText();
    const std::string shown = *step.slotOne != 0 ? step.slotOne : "Empty";
    EXPECT_TRUE(Eventually([&] { return RegisterRow(0) == shown; })) << RegisterRow(0);
  }
  EXPECT_EQ(Register(2048, 1), "Night Pass");
  ExpectCleanEnd();
}

// FLOPPY on the Registers page: after YES, store, load and format run as the core's floppy
// jobs, and their notices replace the question on the remote.
TEST_F(RegisterModeCoreTest, FloppyMenuRunsTheCoresFloppyJobsAndShowsTheirNotices) {
  ASSERT_TRUE(std::filesystem::create_directories(mRoot + "/A"));  // a floppy in the drive
  ASSERT_NO_FATAL_FAILURE(StartWithRegister());
  const struct {
    u8 item;
    const char* question;
    const char* notice;
  } steps[] = {
      {2, "WARNING: Operation Will Overwrite all Data on Floppy!\nWould you like to continue?",
       "Floppy Write Complete.\nPress OK to continue"},
      {1, "WARNING: Operation Will Overwrite Floppy Register Banks!\nWould you like to continue?",
       "Floppy Load Complete.\nPress OK to continue"},
      {3, "WARNING: Operation Will Erase all Data on Floppy!\nWould you like to continue?",
       "Floppy Format Complete.\nPress OK to continue"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.question);
    ASSERT_TRUE(Choose(kFloppyColumn, "4 - Clear Floppy Banks", step.item, step.question)) << BoxText();
    ASSERT_TRUE(Press(KEY_SOFT_FIRST + kYesColumn));  // YES: the box takes the key
    ASSERT_TRUE(Eventually([&] { return Shown(OBJECT_MESSAGE_BOX) && BoxText() == step.notice; }))
        << BoxText() << "\n" << ReadLog();
    ASSERT_TRUE(Press(KEY_SOFT_FIRST + kYesColumn));  // OK
    ASSERT_TRUE(Eventually([&] { return !Shown(OBJECT_MESSAGE_BOX); }));
  }
  ExpectCleanEnd();
}

}  // namespace
