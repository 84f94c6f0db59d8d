// Register mode end to end: the eight-channel machine of a started core runs EightwayPass,
// loaded raw by a user interface of the test's own; on the remote a comment typed on the INFO
// page for the browsed bank reaches the bank's "Bank.inf", and Store, Store saves the machine
// into the first free register under the name typed on the NAME page, which its program file
// carries. The Registers page's EDIT menu copies, pastes and clears register banks in the
// core, and the page follows the core's bank change; its FLOPPY menu's load, store and
// format run the core's floppy jobs, whose notices replace the question.
#include "remote/pages/tests/RegisterModeCoreFixture.h"

namespace {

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

// A program change the core made itself (automation playback) while the user browses another
// register bank with a register marked only moves the list's cursor: the marker stays, so
// the next step goes on from it. The same change asked for by another user interface shows
// the current program's bank again, and its refill drops the marker.
TEST_F(RegisterModeCoreTest, ProgramChangeByTheCoreKeepsTheBrowsingWhileCancelIsAvailable) {
  ASSERT_NO_FATAL_FAILURE(StartWithRegister({{2049, 1, "Late Pass"}, {2049, 2, "Dawn Pass"}}));
  ASSERT_EQ(mDatabase->CurrentBank(0, 0), 2048);
  const struct {
    bool byCore;
    const char* afterNext;  // the status of the list's next step after the change
  } cases[] = {
      {true, "2 - Dawn Pass"},
      {false, "3 - Empty"},
  };
  for (const auto& change : cases) {
    SCOPED_TRACE(change.byCore);
    ASSERT_TRUE(BrowseTo(2, "02 - User Bank 2", "Late Pass")) << Status();
    ASSERT_EQ(ListCursor(), 255);
    ASSERT_TRUE(Press(KEY_NEXT));
    ASSERT_TRUE(Eventually([&] { return Status() == "1 - Late Pass"; })) << Status();
    ASSERT_EQ(0, change.byCore ? CoreLoads(2049, 2) : ui->LoadProgram(0, 0, 2049, 2, REGISTER_CURRENT_SET)) << ReadLog();
    ASSERT_TRUE(Settles([&] { return ListCursor() == 1; })) << ListCursor();
    ASSERT_TRUE(Press(KEY_NEXT));
    EXPECT_TRUE(Eventually([&] { return Status() == change.afterNext; })) << Status();
    // Back to the first bank's register: the page shows its bank again.
    ASSERT_EQ(0, ui->LoadProgram(0, 0, 2048, 1, REGISTER_CURRENT_SET));
    ASSERT_TRUE(Settles([&] { return RegisterRow(0) == "Night Pass" && ListCursor() == 0; }))
        << RegisterRow(0) << " " << ListCursor();
  }
  ExpectCleanEnd();
}

// The core's bank changes, made by another user interface, reach the browsed bank on the
// remote: its deleted register in the list, its new comment on the browser's information
// line and its new name when the browser steps onto it.
TEST_F(RegisterModeCoreTest, BankChangeReloadsTheBrowsedBanksNamesAndList) {
  ASSERT_NO_FATAL_FAILURE(StartWithRegister({{2049, 1, "Late Pass"}}));
  ASSERT_TRUE(BrowseTo(2, "02 - User Bank 2", "Late Pass")) << Status();
  ASSERT_EQ(0, ui->DeleteProgram(2049, 1, REGISTER_USER, false)) << ReadLog();
  EXPECT_TRUE(Eventually([&] { return RegisterRow(0) == "Empty"; })) << RegisterRow(0);
  // The comment's change comes after the name's: once it shows, the names were read again.
  ASSERT_EQ(0, ui->NameBank(2049, "Late Bank", REGISTER_USER)) << ReadLog();
  ASSERT_EQ(0, ui->CommentBank(2049, "Dusk shows", REGISTER_USER)) << ReadLog();
  EXPECT_TRUE(Settles([&] { return BrowserInformation() == "Dusk shows"; })) << BrowserInformation();
  ASSERT_TRUE(Press(KEY_LAST_MODE) && Press(KEY_PREVIOUS));
  ASSERT_TRUE(Eventually([&] { return Status() == "01 - User Bank 1"; })) << Status();
  ASSERT_TRUE(Press(KEY_NEXT));
  EXPECT_TRUE(Eventually([&] { return Status() == "02 - Late Bank"; })) << Status();
  ExpectCleanEnd();
}

// A configuration change shows the first register bank with a program that runs on the
// machine as it now is: bank 2's eight-channel register on the eight-channel machine, bank 1
// when no register runs on the first machine of four stereo ones.
TEST_F(RegisterModeCoreTest, ConfigurationChangeShowsTheFirstBankThatRunsOnTheMachine) {
  ASSERT_NO_FATAL_FAILURE(StartWithSecondBankRunnable());
  const struct {
    PARTITION_GROUP group;
    const char* comment;  // of the bank shown
    const char* firstRegister;
  } cases[] = {
      {kFourStereoMachines, "Bank 1", "Empty"},
      {kOneEightChannelMachine, "Bank 2", "Late Pass"},
  };
  for (const auto& change : cases) {
    SCOPED_TRACE(change.group);
    ASSERT_NO_FATAL_FAILURE(Partition(change.group));
    EXPECT_TRUE(Settles([&] { return BrowserInformation() == change.comment && RegisterRow(0) == change.firstRegister; }))
        << BrowserInformation() << " / " << RegisterRow(0);
    ASSERT_TRUE(BrowseTo(3, "03 - User Bank 3", "Empty")) << Status();
  }
  ExpectCleanEnd();
}

// A session created by another user interface starts automation: the page shows the first
// register bank that runs on the machine, not the bank of the machine's program. Once the
// session writes, the core refuses to clear a register bank.
TEST_F(RegisterModeCoreTest, AutomationStartingShowsTheFirstBankThatRunsOnTheMachine) {
  ASSERT_NO_FATAL_FAILURE(StartWithSecondBankRunnable());
  ASSERT_EQ(0, ui->CreateSession()) << ReadLog();
  // The session's result (notification 30) ends the busy notice the session brought up.
  ASSERT_EQ(0u, ui->NextResult()) << ReadLog();
  EXPECT_TRUE(Settles([&] {
    return BrowserInformation() == "Bank 2" && RegisterRow(0) == "Late Pass" && !Shown(OBJECT_MESSAGE_BOX);
  })) << BrowserInformation() << " / " << RegisterRow(0) << " / " << BoxText();
  // While automation writes, the core refuses to clear the bank, and the page says why.
  ASSERT_EQ(0, ui->SetAutomationMasterState(AUTOMATION_WRITE)) << ReadLog();
  ASSERT_TRUE(Eventually([&] { return mDatabase->GetMasterState() == AUTOMATION_WRITE; }));
  ASSERT_TRUE(Settles([&] { return !Shown(OBJECT_MESSAGE_BOX); })) << BoxText();
  ASSERT_TRUE(Choose(kEditColumn, "3 - Delete Register", 2,
                     "WARNING: Operation Will Clear the Selected Register Bank!\nWould you like to continue?"))
      << PopupItem() << " / " << BoxText();
  ASSERT_TRUE(Press(KEY_SOFT_FIRST + kYesColumn));
  EXPECT_TRUE(Eventually([&] { return BoxText() == "Clear Bank Disabled When in WRITE\nPress OK to continue"; }))
      << BoxText();
  EXPECT_EQ(Register(2049, 1), "Late Pass");
  ExpectCleanEnd();
}

// Store mode ends when the machine's program changes: a load the core makes itself while
// the user marks a register of another bank ends it, and the page cancels, showing the bank
// of the program the machine now runs.
TEST_F(RegisterModeCoreTest, StoreModeEndingCancelsTheStoreBrowsing) {
  ASSERT_NO_FATAL_FAILURE(StartWithSecondBankRunnable());
  ASSERT_TRUE(Press(KEY_STORE));
  ASSERT_TRUE(Eventually([&] { return BrowserInformation() == "Bank 1"; })) << BrowserInformation();
  ASSERT_TRUE(BrowseTo(3, "03 - User Bank 3", "Empty")) << Status();
  ASSERT_TRUE(Press(KEY_DIGIT_0 + 5));  // in store mode a digit only marks its register
  ASSERT_TRUE(Eventually([&] { return ListMarker() == 4; })) << ListMarker();
  ASSERT_EQ(0, CoreLoads(2049, 1)) << ReadLog();
  EXPECT_TRUE(Eventually([&] { return BrowserInformation() == "Bank 2" && RegisterRow(0) == "Late Pass"; }))
      << BrowserInformation() << " / " << RegisterRow(0);
  ExpectCleanEnd();
}

}  // namespace
