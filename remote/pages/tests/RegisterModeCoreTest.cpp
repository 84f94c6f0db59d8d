// Register mode end to end: the eight-channel machine of a started core runs EightwayPass,
// loaded raw by a user interface of the test's own; on the remote a comment typed on the INFO
// page for the browsed bank reaches the bank's "Bank.inf", and Store, Store saves the machine
// into the first free register under the name typed on the NAME page, which its program file
// carries.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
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

  std::unique_ptr<cLoaderInterface> ui;
  REMOTE_ON_CORE remote;
  std::unique_ptr<cRemotePeer>& peer = remote.peer;
};

TEST_F(RegisterModeCoreTest, StoreStoreSavesTheNamedRegisterAndInfoCommentsTheBank) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"EightwayPass"}));
  ASSERT_NO_FATAL_FAILURE(Partition(kOneEightChannelMachine));
  ui = std::make_unique<cLoaderInterface>(mDrav);
  ASSERT_EQ(0, ui->Startup());
  ASSERT_TRUE(ui->ConnectToCommandProcessor());
  ASSERT_EQ(0, ui->LoadRawAlgorithm(0, 0, kEightwayPass)) << ReadLog();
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

  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
