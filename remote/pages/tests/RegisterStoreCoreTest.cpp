// Register stores that meet another remote, a drive that refuses writes and damaged files,
// end to end on a started core: two remotes that store into the same empty register each
// end with their own program on disk; a store, a bank comment and a bank name on a full or
// read-only drive say so and leave the files as they were; damaged program files are kept
// aside and shown as empty registers, which a store fills without touching the kept copy;
// a program file damaged after start-up fails to load and is not told loaded.
#include "remote/pages/tests/RegisterModeCoreFixture.h"

#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/interface/iDRAVcommandInterface.h"
#include "platform/os/tests/RefusingDrive.h"
#include "platform/os/tests/TempRoot.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr u32 kPentaSheet = 0x104;
constexpr PARTITION_GROUP kTwoFiveChannelMachines = 1;
constexpr u8 kOkColumn = 3;

// The core as the remotes see it: everything goes to the started core; the program saves
// queued are counted, so a test knows that a remote's store is on its way.
class cSaveCountingCore final : public iDRAVcommandInterface {
 public:
  explicit cSaveCountingCore(cDRAV* core) : mCore(core) {}
  ERRVAL Startup() override { return mCore->Startup(); }
  void DeleteDRAV() override {}
  void StdoutServer(const char* text) override { mCore->StdoutServer(text); }
  ERRVAL GetRunnableStatus() override { return mCore->GetRunnableStatus(); }
  ERRVAL AddReverbCard(iFennocStandard* card) override { return mCore->AddReverbCard(card); }
  bool DetachUI(iDRAVuserInterface* userInterface) override { return mCore->DetachUI(userInterface); }
  bool AttachUI(iDRAVuserInterface* userInterface) override { return mCore->AttachUI(userInterface); }
  bool QueueCommand(cCommand* command, void* event, u32 tag) override {
    const bool save = command->code == CMD_SAVE_PROGRAM;
    const bool queued = mCore->QueueCommand(command, event, tag);
    if (queued && save) {
      std::lock_guard<std::mutex> guard(mLock);
      ++mSaves;
      mSaved.notify_all();
    }
    return queued;
  }
  // Waits until the count of saves queued reaches the number.
  bool WaitForSaves(u32 count, u32 waitMs) {
    std::unique_lock<std::mutex> lock(mLock);
    return mSaved.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return mSaves >= count; });
  }
  void BroadcastText(const char* text) override { mCore->BroadcastText(text); }
  u32 CreateTag() override { return mCore->CreateTag(); }
  iFennocStandard* GetFennoc() override { return mCore->GetFennoc(); }
  ERRVAL RestorePowerupState() override { return mCore->RestorePowerupState(); }
  bool FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) override {
    return mCore->FetchTimecode(time, rate);
  }
  const char* GetCommandString(COMMAND code) override { return mCore->GetCommandString(code); }


 private:
  cDRAV* mCore;
  std::mutex mLock;
  std::condition_variable mSaved;
  u32 mSaves = 0;
};

std::string BoxTextOf(const REMOTE_ON_CORE& on) {
  const auto bytes = on.Last(OBJECT_MESSAGE_BOX, kBoxText);
  return bytes ? std::string(bytes->begin(), std::find(bytes->begin(), bytes->end(), 0)) : "";
}

// The status bar's caption of the remote's current machine.
std::string CaptionOf(const REMOTE_ON_CORE& on) {
  constexpr u16 kMachineCaption = 1036;
  const auto caption = on.Last(OBJECT_MACHINE_STATUS, kMachineCaption);
  return caption ? std::string(caption->begin(), std::find(caption->begin(), caption->end(), 0)) : "";
}

int MarkerOf(const REMOTE_ON_CORE& on) {
  const auto bytes = on.Last(OBJECT_REGISTER_LIST, kListMarker);
  return bytes && !bytes->empty() ? (*bytes)[0] : -1;
}

class RegisterStoreCoreTest : public RegisterModeCoreTest {
 protected:
  void TearDown() override {
    OsSetMediaState('F', OsMediaState::Ready);
    OsSetMediaCapacity('F', 0);
    second.Close();
    RegisterModeCoreTest::TearDown();
  }

  // A remote in Register mode on its machine (0 or 1) with the register name typed on the
  // NAME page; its first Store marks the first empty register.
  void PrepareStoreOn(REMOTE_ON_CORE& on, u32 machine, const std::string& name) {
    ASSERT_TRUE(on.peer->WaitUntil([&] { return on.TimerRunning(TIMER_MODE_SWITCH); }, kWaitMs));
    ASSERT_TRUE(on.peer->FireTimer(TIMER_MODE_SWITCH));
    if (machine != 0) {
      // The held Control key and the machine's digit; the status bar's caption follows.
      ASSERT_TRUE(on.peer->WaitUntil([&] { return !CaptionOf(on).empty(); }, kWaitMs));
      const std::string before = CaptionOf(on);
      const u8 digit = static_cast<u8>(KEY_DIGIT_1 + machine);
      ASSERT_TRUE(on.peer->SendKey(KEY_CONTROL, KEY_PRESSED) && on.peer->SendKey(digit, KEY_PRESSED) &&
                  on.peer->SendKey(digit, KEY_RELEASED) && on.peer->SendKey(KEY_CONTROL, KEY_RELEASED));
      ASSERT_TRUE(on.peer->WaitUntil([&] { return CaptionOf(on) != before; }, kWaitMs)) << before;
    }
    ASSERT_TRUE(on.Press(KEY_REGISTER));
    ASSERT_TRUE(on.peer->WaitUntil([&] { return on.Status() == "Register Mode"; }, kWaitMs)) << on.Status();
    ASSERT_TRUE(on.SoftKey(kNameTab, kWaitMs));
    ASSERT_TRUE(on.peer->WaitUntil([&] { return on.Status() == "Name Options Enabled"; }, kWaitMs)) << on.Status();
    ASSERT_TRUE(TypeOn(*on.peer, name));
    ASSERT_TRUE(on.Press(KEY_STORE));
    ASSERT_TRUE(on.peer->WaitUntil([&] { return on.Status() == "Load/Save Registers"; }, kWaitMs)) << on.Status();
  }

  std::vector<std::string> StatusTexts() const { return remote.StatusTexts(); }

  std::string RegisterFile(u32 slot) const {
    return FirstRegisterBank() + "/00" + std::to_string(slot) + ".pre";
  }

  REMOTE_ON_CORE second;
  // Outlives the remotes, which TearDown closes.
  std::unique_ptr<cSaveCountingCore> counting;
};

// Both remotes mark register 1 of bank 1, the first empty one, and both press Store again
// before either store is done. The first store takes the register; the other finds it taken,
// says so, marks register 2, and the next Store there saves its own program.
TEST_F(RegisterStoreCoreTest, TwoRemotesStoreIntoOneEmptyRegisterEachKeepTheirProgram) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"PentaSheet"}));
  ASSERT_NO_FATAL_FAILURE(Partition(kTwoFiveChannelMachines));
  ui = std::make_unique<cCompletingUserInterface>(mDrav);
  ASSERT_EQ(0, ui->Startup());
  ASSERT_TRUE(ui->ConnectToCommandProcessor());
  for (const u32 machine : {0u, 1u}) ASSERT_EQ(0, ui->LoadRawAlgorithm(0, machine, kPentaSheet)) << ReadLog();

  counting = std::make_unique<cSaveCountingCore>(mDrav);
  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, counting.get(), kWaitMs, true, PELLORAN_COM1));
  ASSERT_NO_FATAL_FAILURE(second.Link(mRoot, counting.get(), kWaitMs, true, PELLORAN_COM2));
  REMOTE_ON_CORE* remotes[] = {&remote, &second};
  const std::string names[] = {"Alpha Hall", "Beta Hall"};
  for (u32 i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(PrepareStoreOn(*remotes[i], i, names[i]));
  for (REMOTE_ON_CORE* on : remotes) {
    EXPECT_TRUE(on->peer->WaitUntil([&] { return MarkerOf(*on) == 0; }, kWaitMs)) << MarkerOf(*on);
  }

  // The library lock held, neither store can end before both are on their way.
  cPresetLibrary& library = *mDrav->GetPresetLibrary();
  ASSERT_TRUE(library.Grab());
  bool queued = true;
  for (u32 i = 0; i < 2; ++i) queued = queued && remotes[i]->Press(KEY_STORE) && counting->WaitForSaves(i + 1, kWaitMs);
  library.Release();
  ASSERT_TRUE(queued);

  const std::string taken =
      "Register Already Stored by Another Remote. Next Empty Register Selected.\nPress OK to continue";
  // The store that came first took register 1; the other was refused and told so.
  auto refused = [&](REMOTE_ON_CORE& on) { return on.Status() == "Register Taken" && BoxTextOf(on) == taken; };
  ASSERT_TRUE(remote.peer->WaitUntil([&] { return refused(remote) || refused(second); }, kWaitMs))
      << remote.Status() << " / " << second.Status() << "\n" << ReadLog();
  const u32 loser = refused(remote) ? 0 : 1;
  REMOTE_ON_CORE& again = *remotes[loser];
  EXPECT_FALSE(refused(*remotes[1 - loser]));
  EXPECT_TRUE(Eventually([&] { return ProgramName(RegisterFile(1)) == names[1 - loser]; }));
  EXPECT_FALSE(OsFileExists(RegisterFile(2)));

  // The refused remote has register 2 marked; OK, then Store saves there.
  EXPECT_TRUE(again.peer->WaitUntil([&] { return MarkerOf(again) == 1; }, kWaitMs)) << MarkerOf(again);
  ASSERT_TRUE(again.Press(static_cast<u8>(KEY_SOFT_FIRST + kOkColumn)));
  ASSERT_TRUE(again.peer->WaitUntil([&] { return again.Status() != "Register Taken"; }, kWaitMs));
  ASSERT_TRUE(again.Press(KEY_STORE));
  ASSERT_TRUE(again.peer->WaitUntil([&] { return again.Status() == "Register Stored"; }, kWaitMs))
      << again.Status();
  EXPECT_EQ(ProgramName(RegisterFile(1)), names[1 - loser]);
  EXPECT_EQ(ProgramName(RegisterFile(2)), names[loser]);
  EXPECT_EQ(Register(2048, 1), names[1 - loser]);
  EXPECT_EQ(Register(2048, 2), names[loser]);
  ExpectCleanEnd();
  EXPECT_EQ(0, second.bridge->Stop());
}

// A full or read-only drive: the register store, a bank comment and the saved settings each
// say that they failed and the system's reason, and the files keep what they held.
TEST_F(RegisterStoreCoreTest, AFullOrReadOnlyDriveIsToldAndLeavesTheFilesAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(StartWithRegister());
  const std::string bank = FirstRegisterBank();
  const std::string settings = mRoot + "/F/Orvex/DriveD/UserPresets/System.cfg";
  const struct {
    DRIVE_FAULT fault;
    std::string reason;
  } faults[] = {{DRIVE_FAULT::READ_ONLY, "(Read-only file system)\n"}, {DRIVE_FAULT::FULL, "(No space left on device)\n"}};
  bool mute = false;
  // A notice shows, and nothing the remote has yet to handle can follow it under the OK key.
  auto notice = [&](const std::string& start) {
    return Settles([&] { return Shown(OBJECT_MESSAGE_BOX) && BoxText().rfind(start, 0) == 0; });
  };
  auto ok = [&] {
    return Press(static_cast<u8>(KEY_SOFT_FIRST + kOkColumn)) && Eventually([&] { return !Shown(OBJECT_MESSAGE_BOX); });
  };

  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.reason);
    const std::vector<u8> program = TempRoot::ReadBytes(bank + "/001.pre");
    const std::vector<u8> saved = TempRoot::ReadBytes(settings);
    ASSERT_FALSE(program.empty());
    cRefusingDrive refusing('F', fault.fault);

    // Store, Store over the current register: the notice, and OK ends store mode.
    ASSERT_TRUE(Press(KEY_STORE));
    ASSERT_TRUE(Eventually([&] { return ListMarker() == 0; })) << ListMarker();
    ASSERT_TRUE(Press(KEY_STORE));
    EXPECT_TRUE(notice("ERROR: Register Store Failed " + fault.reason)) << BoxText();
    EXPECT_EQ(Status(), "Register Store Failed");
    ASSERT_TRUE(ok());
    EXPECT_EQ(TempRoot::ReadBytes(bank + "/001.pre"), program);
    EXPECT_EQ(Register(2048, 1), "Night Pass");

    // The system mute is kept in System.cfg: the notice comes from the core.
    mute = !mute;
    ASSERT_EQ(0, ui->SetSystemMute(mute));
    EXPECT_TRUE(notice("ERROR: System Settings Not Saved " + fault.reason)) << BoxText();
    ASSERT_TRUE(ok());
    EXPECT_EQ(TempRoot::ReadBytes(settings), saved);
  }

  // The screen options off, the INFO tab is a soft key again.
  ASSERT_TRUE(SoftKey(kOptionsColumn));
  ASSERT_TRUE(Eventually([&] { return Status() == "Register Options Disabled"; })) << Status();
  const std::vector<u8> information = TempRoot::ReadBytes(bank + "/Bank.inf");
  cRefusingDrive readOnly('F', DRIVE_FAULT::READ_ONLY);

  // A comment for the bank on the INFO page: the notice, and the entry shows the stored text.
  ASSERT_TRUE(Press(KEY_LAST_MODE));
  ASSERT_TRUE(Eventually([&] { return Status() == "Banks"; })) << Status();
  ASSERT_TRUE(SoftKey(kInfoTab));
  ASSERT_TRUE(Eventually([&] { return Status() == "Info Options Enabled"; })) << Status();
  ASSERT_TRUE(Type("Lost words"));
  ASSERT_TRUE(TypeEnter() && TypeEnter());
  EXPECT_TRUE(notice("ERROR: Bank Information Update Failed (Read-only file system)\n")) << BoxText();
  ASSERT_TRUE(ok());
  EXPECT_EQ(TempRoot::ReadBytes(bank + "/Bank.inf"), information);
  BankDataStructure data{};
  ASSERT_EQ(0, ui->GetBankData(2048, &data, PARTITION_TYPE_EIGHT_CHANNEL, REGISTER_USER));
  EXPECT_STREQ(data.comment, "");
  ExpectCleanEnd();
}

// Damaged files at start-up: a program file that is no program and one cut after its info
// block are kept aside and listed as empty registers, and a store into one of them leaves the
// kept copy; a Bank.inf cut after its magic is kept aside and written whole with the default
// name.
TEST_F(RegisterStoreCoreTest, DamagedProgramFilesAreKeptAsideAndListedEmpty) {
  const std::string bank = FirstRegisterBank();
  const std::string second = mRoot + "/F/Orvex/DriveD/UserPresets/001.bnk";
  std::filesystem::create_directories(bank);
  std::filesystem::create_directories(second);
  const std::vector<u8> garbage(40, 0x5A);
  TempRoot::WriteBytes(bank + "/002.pre", garbage);
  std::vector<u8> cut(PRESET_OBJECT_OFFSET, 0);
  const u32 header[2] = {PRESET_FILE_MAGIC, PRESET_FILE_VERSION};
  std::memcpy(cut.data(), header, sizeof header);
  std::memcpy(cut.data() + sizeof header, "Cut Pass", 8);
  TempRoot::WriteBytes(bank + "/003.pre", cut);
  const u32 magic = BANK_INFO_MAGIC;
  const std::vector<u8> cutInformation(reinterpret_cast<const u8*>(&magic), reinterpret_cast<const u8*>(&magic) + 4);
  TempRoot::WriteBytes(second + "/Bank.inf", cutInformation);

  ASSERT_NO_FATAL_FAILURE(StartWithRegister());
  for (const u8 row : {1, 2}) EXPECT_TRUE(Eventually([&] { return RegisterRow(row) == "Empty"; })) << RegisterRow(row);
  EXPECT_EQ(TempRoot::ReadBytes(bank + "/002.pre.damaged"), garbage);
  EXPECT_EQ(TempRoot::ReadBytes(bank + "/003.pre.damaged"), cut);
  EXPECT_EQ(TempRoot::ReadBytes(second + "/Bank.inf.damaged"), cutInformation);
  EXPECT_EQ(TempRoot::ReadBytes(second + "/Bank.inf").size(), sizeof(BANK_INFO_FILE));
  BankDataStructure data{};
  ASSERT_EQ(0, ui->GetBankData(2049, &data, PARTITION_TYPE_EIGHT_CHANNEL, REGISTER_USER));
  EXPECT_STREQ(data.name, "User Bank 2");

  // Store marks the current register; the next one is the damaged one's slot.
  ASSERT_TRUE(Press(KEY_STORE));
  ASSERT_TRUE(Eventually([&] { return ListMarker() == 0; })) << ListMarker();
  ASSERT_TRUE(Press(KEY_NEXT));
  ASSERT_TRUE(Eventually([&] { return Status() == "2 - Empty"; })) << Status();
  ASSERT_TRUE(Press(KEY_STORE));
  ASSERT_TRUE(Eventually([&] { return ProgramName(bank + "/002.pre") == "Night Pass"; })) << ReadLog();
  EXPECT_EQ(TempRoot::ReadBytes(bank + "/002.pre.damaged"), garbage);
  ExpectCleanEnd();
}

// A register damaged after start-up is still listed; loading it from the remote says
// "Program Not Loadable" and never " Loaded". The load of another register by a second
// user interface follows through the same notifications, so once the remote shows it, the
// failed load's notification has been handled too.
TEST_F(RegisterStoreCoreTest, AFailedLoadIsNeverToldLoaded) {
  ASSERT_NO_FATAL_FAILURE(StartWithRegister({{2048, 2, "Dawn Pass"}}));
  const std::string file = RegisterFile(1);
  std::vector<u8> program = TempRoot::ReadBytes(file);
  ASSERT_GT(program.size(), PRESET_OBJECT_OFFSET);
  program.resize(PRESET_OBJECT_OFFSET);
  TempRoot::WriteBytes(file, program);
  EXPECT_EQ(Register(2048, 1), "Night Pass");

  const std::size_t before = StatusTexts().size();
  ASSERT_TRUE(Press(KEY_DIGIT_1));
  ASSERT_TRUE(Eventually([&] { return Status() == "Program Not Loadable"; })) << Status() << "\n" << ReadLog();
  ASSERT_EQ(0, ui->LoadProgram(0, 0, 2048, 2, REGISTER_CURRENT_SET)) << ReadLog();
  ASSERT_TRUE(Eventually([&] { return Status() == "Dawn Pass Loaded"; })) << Status();

  const std::vector<std::string> texts = StatusTexts();
  std::vector<std::string> loaded;
  for (std::size_t i = before; i < texts.size(); ++i) {
    const std::string& text = texts[i];
    if (text.size() >= 7 && text.compare(text.size() - 7, 7, " Loaded") == 0) loaded.push_back(text);
  }
  EXPECT_EQ(loaded, std::vector<std::string>{"Dawn Pass Loaded"}) << testing::PrintToString(texts);
  ExpectCleanEnd();
}

}  // namespace
