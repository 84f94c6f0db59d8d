/*
 * Tests cPanelModel against the fixture's fake core and screen recorder. They cover choosing
 * machines, including changes already posted and deferred second digits, and throttled program
 * loads. They also cover the texts and boxes for floppy and session results, store refusals, what
 * a program change clears, per-machine meter masks and holds, the attachment pool, mutes, notices,
 * the compare banner, the refresh timer and fader touches. Each test drives the panel with
 * signals, keys and hand-fired timer records, then checks the posts, the commands the core saw and
 * the last screen commands.
 */
#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cCompareBanner.h"

#include <cstring>

namespace {

// The fourth and fifth soft keys. KEY_OK also serves as the YES answer when the message box asks a
// question.
constexpr u8 KEY_OK = KEY_SOFT_FIRST + 3;
constexpr u8 KEY_NO = KEY_SOFT_FIRST + 4;

using PanelModel = PanelFixture;

TEST_F(PanelModel, BuildsTheMachineListInUnitAndPartitionOrder) {
  // Six machines are the four partitions of unit 0 followed by the two of unit 1. Unit 1,
  // partition 1 is therefore index 4 + 1 = 5, and unit 1 has no partition 2.
  EXPECT_EQ(panel.MachineCount(), 6u);
  EXPECT_EQ(panel.FindMachine(1, 1), 5);
  EXPECT_EQ(panel.FindMachine(1, 2), -1);
  // No machine is current until a machine-change signal arrives.
  EXPECT_EQ(panel.CurrentMachine(), -1);
  // The panel's objects are on the remote, hidden, and none was created twice.
  EXPECT_TRUE(screen.model.HasObject(OBJECT_MESSAGE_BOX));
  EXPECT_TRUE(screen.model.HasObject(OBJECT_COMPARE_BANNER));
  EXPECT_TRUE(screen.model.HasObject(TIMER_MACHINE_SELECTION));
  EXPECT_TRUE(screen.model.HasObject(TIMER_PROGRAM_LOAD));
  EXPECT_TRUE(screen.model.HasObject(TIMER_REFRESH));
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(screen.model.Errors(), 0u);
}

TEST_F(PanelModel, SelectMachineRefusesWhatIsNotAMachine) {
  // Any index outside 0 to 5 is refused with -1 and nothing is posted.
  for (s32 index : {-1, -5, 6, 100}) EXPECT_EQ(panel.SelectMachine(index, 0, false), -1) << index;
  MakeCurrent(2);
  EXPECT_EQ(panel.SelectMachine(2, 0, false), -1);  // already current
  EXPECT_TRUE(poster.machines.empty());
  // A timer expiry with no pending machine selects nothing.
  EXPECT_EQ(panel.OnTimer(TimerRecord(TIMER_MACHINE_SELECTION)), 1u);
  EXPECT_TRUE(poster.machines.empty());
}

// A machine whose change is on its way is not posted again (at link-up the machine list and the
// link-up itself both choose the first machine): a second change would arrive after the user's
// first keys and undo them. The status line names it again. Once handled, the machine is
// current; a new machine list forgets it.
TEST_F(PanelModel, AMachineAlreadyOnItsWayIsNotPostedAgain) {
  // The first selection posts machine 0 at once.
  EXPECT_EQ(panel.SelectMachine(0, 0, false), 0);
  panel.SetStatusText("Program Mode");
  EXPECT_EQ(panel.SelectMachine(0, 0, false), -1);
  // The refused selection still rewrites the status line, replacing "Program Mode" with the
  // 1-based machine name.
  EXPECT_EQ(LastStatusText(), "Machine 1");
  ASSERT_EQ(poster.machines.size(), 1u);
  MakeCurrent(0);
  EXPECT_EQ(panel.SelectMachine(0, 0, false), -1);
  EXPECT_EQ(panel.SelectMachine(2, 0, false), 0);
  EXPECT_EQ(panel.SelectMachine(4, 0, false), 0);
  MakeCurrent(2);  // the older change handled: the newer one is still on its way
  EXPECT_EQ(panel.SelectMachine(4, 0, false), -1);
  EXPECT_EQ(panel.SelectMachine(2, 0, false), -1);
  // Posts so far: machine 0, then 2, then 4. The repeats of 4 and 2 were refused because 4 was
  // pending and 2 was current.
  EXPECT_EQ(poster.machines.size(), 3u);
  panel.BuildMachineList();
  // Rebuilding the list forgets the pending 4, so it is posted a fourth time.
  EXPECT_EQ(panel.SelectMachine(4, 0, false), 0);
  EXPECT_EQ(poster.machines.size(), 4u);
}

TEST_F(PanelModel, SecondMachineDigitWaitsForTheTimerOrTheNextOtherKey) {
  // A first digit selection posts at once.
  EXPECT_EQ(panel.SelectMachine(1, 0, true), 0);
  EXPECT_EQ(LastStatusText(), "Machine 2");
  // A second digit selection is held instead of posted, and reports -1.
  EXPECT_EQ(panel.SelectMachine(3, 0, true), -1);
  EXPECT_EQ(poster.machines.size(), 1u);
  panel.PrepareKey(KeyRecord(KEY_DIGIT_1, KEY_PRESSED));  // a digit keeps it pending
  EXPECT_EQ(poster.machines.size(), 1u);
  panel.PrepareKey(KeyRecord(KEY_UP, KEY_PRESSED));
  ASSERT_EQ(poster.machines.size(), 2u);
  // The held selection is posted with wait 1 when a non-digit key arrives.
  EXPECT_EQ(poster.machines[1], (std::pair<u32, u32>{3, 1}));
  EXPECT_EQ(LastStatusText(), "Machine 4");

  // The same at the expiry of timer 2.
  screen.model.ExpireTimer(TIMER_MACHINE_SELECTION);
  panel.OnTimer(TimerRecord(TIMER_MACHINE_SELECTION));
  EXPECT_EQ(panel.SelectMachine(0, 0, true), 0);
  EXPECT_EQ(panel.SelectMachine(5, 0, true), -1);
  // This expiry posts the held machine 5, again with wait 1.
  EXPECT_EQ(panel.OnTimer(TimerRecord(TIMER_MACHINE_SELECTION)), 1u);
  EXPECT_EQ(poster.machines.back(), (std::pair<u32, u32>{5, 1}));
}

TEST_F(PanelModel, LoadsWithinASecondSendTheLastAtTheTimer) {
  MakeCurrent(0);
  // The first load goes out at once; later ones before the load timer fires are refused with
  // ERRVAL_TRY_AGAIN, and only the latest is kept.
  EXPECT_EQ(panel.RequestProgramLoad(1, 2), 0);
  EXPECT_EQ(panel.RequestProgramLoad(1, 3), ERRVAL_TRY_AGAIN);
  EXPECT_EQ(panel.RequestProgramLoad(1, 4), ERRVAL_TRY_AGAIN);
  ASSERT_EQ(Commands(CMD_LOAD_PROGRAM).size(), 1u);
  EXPECT_EQ(LastStatusText(), "Loading Program...");
  panel.OnTimer(TimerRecord(TIMER_PROGRAM_LOAD));
  auto loads = Commands(CMD_LOAD_PROGRAM);
  ASSERT_EQ(loads.size(), 2u);
  // Of programs 3 and 4 held back, only 4 is sent, and the timer is started again.
  EXPECT_EQ(loads[1].program, 4u);
  EXPECT_TRUE(screen.model.IsTimerRunning(TIMER_PROGRAM_LOAD));
  panel.OnTimer(TimerRecord(TIMER_PROGRAM_LOAD));  // nothing pending
  EXPECT_EQ(Commands(CMD_LOAD_PROGRAM).size(), 2u);

  // The core's error is returned unchanged and turned into its own status text.
  answers[CMD_LOAD_PROGRAM] = ERRVAL_NOT_FOUND;
  EXPECT_EQ(panel.RequestProgramLoad(3, 0), ERRVAL_NOT_FOUND);
  EXPECT_EQ(LastStatusText(), "Program Not Loadable");
}

// One floppy or session result: the signal and the result it carries, the status and box texts
// expected (status null means nothing changes), and whether OK closes the box.
struct FLOPPY_CASE {
  ASYNC_MSG_TYPE signal;
  ERRVAL result;
  const char* status;  // null: nothing shown
  const char* box;
  bool ok;
};

TEST_F(PanelModel, FloppyResultsShowTheirTextsAndBoxes) {
  const FLOPPY_CASE cases[] = {
      {ASYNC_FLOPPY_FORMAT, ERRVAL_OK, "Floppy Format Complete",
       "Floppy Format Complete.\nPress OK to continue", true},
      {ASYNC_FLOPPY_FORMAT, ERRVAL_FLOPPY_WRITE_PROTECTED, "Floppy is Write Protected!",
       "ERROR: Floppy is Write Protected!\nPress OK to continue", true},
      {ASYNC_FLOPPY_FORMAT, ERRVAL_FLOPPY_FORMATTING, "Formatting Floppy...",
       "Formatting Floppy. Please wait...", false},
      {ASYNC_FLOPPY_FLUSH, ERRVAL_FLOPPY_FLUSH, "ERROR: Writing Floppy!",
       "ERROR: Writing Floppy!\nPress OK to continue", true},
      {ASYNC_FLOPPY_LOAD, ERRVAL_FLOPPY_LOADING, "Loading Floppy...",
       "Loading Floppy. Please wait...", false},
      {ASYNC_FLOPPY_LOAD, ERRVAL_FLOPPY_LOAD, "ERROR: Loading Floppy!",
       "ERROR: Loading Floppy!\nPress OK and try again", true},
      {ASYNC_FLOPPY_LOAD, ERRVAL_NO_FLOPPY, nullptr, nullptr, false},
      {ASYNC_FLOPPY_FLUSH, ERRVAL_FLOPPY_LOADING, nullptr, nullptr, false},
  };
  MakeCurrent(1);
  for (const FLOPPY_CASE& item : cases) {
    // Closes any box a previous case left open, such as a "please wait" box, so each case starts
    // with none shown.
    panel.MessageBox().Close(true);
    panel.SetStatusText("before");
    panel.OnSignal(cAsyncValueMsg(item.signal, nullptr, static_cast<u32>(item.result)));
    // Labels failures with the signal and result numbers.
    const std::string what = std::to_string(item.signal) + "/" + std::to_string(item.result);
    if (item.status == nullptr) {
      EXPECT_EQ(LastStatusText(), "before") << what;
      EXPECT_FALSE(BoxShown()) << what;
      continue;
    }
    EXPECT_EQ(LastStatusText(), item.status) << what;
    EXPECT_TRUE(BoxShown()) << what;
    EXPECT_EQ(BoxText(), item.box) << what;
    // Boxes that wait for the job stay open on OK. The others close, and the status line goes back
    // to the current machine's name, "Machine 2" for index 1.
    panel.MessageBox().OnKey(KeyRecord(KEY_OK, KEY_PRESSED));
    EXPECT_EQ(BoxShown(), !item.ok) << what;
    if (item.ok) {
      EXPECT_EQ(LastStatusText(), "Machine 2") << what;
    }
  }
}

// At a link-up the remote's floppy job is told again as the core keeps it (the prompt that
// waits, the end it missed) while a notice of it came and its end was not seen: OK on the
// end, or an answer whose job no longer waits for it, makes later link-ups tell nothing.
// Another client's record, or a link-up that failed, tells nothing.
TEST_F(PanelModel, ALinkUpTellsTheRemotesFloppyJobAgainUntilItsEndIsSeen) {
  const cAsyncValueMsg linkUp(ASYNC_LINK_STATE, nullptr, 1);
  const u32 own = ui.GetClientTag();
  ASSERT_NE(own, 0u);
  MakeCurrent(0);
  panel.SetReady(true);
  // Though the core keeps a waiting job for this client, no notice of it has reached the panel
  // yet, so the link-up tells nothing.
  database.floppyJob = {own, RESPONSE_BACKUP_STATE, static_cast<u32>(ERRVAL_NEXT_FLOPPY), FLOPPY_JOB_WAITING};
  panel.OnSignal(linkUp);
  EXPECT_TRUE(poster.floppyNotices.empty()) << "no notice of a job came";

  // The backup prompt arrives, so its job is now one the remote has heard of.
  panel.OnSignal(cAsyncValueMsg(ASYNC_AUTOMATION_BACKUP, nullptr, static_cast<u32>(ERRVAL_NEXT_FLOPPY)));
  // A link-up while the panel is not ready counts as failed.
  panel.SetReady(false);
  panel.OnSignal(linkUp);
  EXPECT_TRUE(poster.floppyNotices.empty()) << "a failed link-up";
  panel.SetReady(true);
  // Each of the two link-ups tells the prompt again, giving two identical notices.
  for (u32 relink = 0; relink < 2; ++relink) panel.OnSignal(linkUp);
  const std::pair<ASYNC_MSG_TYPE, u32> prompt{ASYNC_AUTOMATION_BACKUP, ERRVAL_NEXT_FLOPPY};
  EXPECT_EQ(poster.floppyNotices, (std::vector<std::pair<ASYNC_MSG_TYPE, u32>>{prompt, prompt}));

  // The core now reports the job ended with result 0, which the next link-up tells as the backup
  // signal with value 0.
  database.floppyJob = {own, RESPONSE_BACKUP_STATE, 0, FLOPPY_JOB_ENDED};
  poster.floppyNotices.clear();
  panel.OnSignal(linkUp);
  ASSERT_EQ(poster.floppyNotices, (std::vector<std::pair<ASYNC_MSG_TYPE, u32>>{{ASYNC_AUTOMATION_BACKUP, 0}}));
  panel.OnSignal(cAsyncValueMsg(ASYNC_AUTOMATION_BACKUP, nullptr, 0));
  EXPECT_EQ(BoxText(), "Session Backup Complete...\nPress OK to continue");
  panel.MessageBox().OnKey(KeyRecord(KEY_OK, KEY_PRESSED));
  EXPECT_FALSE(BoxShown());
  poster.floppyNotices.clear();
  panel.OnSignal(linkUp);
  EXPECT_TRUE(poster.floppyNotices.empty()) << "an end seen";

  // A progress notice, then a waiting job tagged with another client's tag (own + 1).
  panel.OnSignal(cAsyncValueMsg(ASYNC_AUTOMATION_FLOPPY_PROGRESS, nullptr, 40));
  database.floppyJob = {own + 1, RESPONSE_RESTORE_STATE, static_cast<u32>(ERRVAL_NEXT_FLOPPY), FLOPPY_JOB_WAITING};
  panel.OnSignal(linkUp);
  EXPECT_TRUE(poster.floppyNotices.empty()) << "another client's job";

  // A restore start's prompt whose job another remote's start has ended: OK only closes it.
  answers[CMD_CONTINUE_AUTOMATION_RESTORE] = ERRVAL_NOT_FOUND;
  panel.OnSignal(cAsyncValueMsg(ASYNC_AUTOMATION_RESTORE, nullptr, static_cast<u32>(ERRVAL_FILE_FORMAT)));
  ASSERT_TRUE(BoxShown());
  panel.MessageBox().OnKey(KeyRecord(KEY_OK, KEY_PRESSED));
  EXPECT_FALSE(BoxShown()) << BoxText();
  // OK sent exactly one continue command; its ERRVAL_NOT_FOUND answer closed the box without a new
  // one.
  EXPECT_EQ(Commands(CMD_CONTINUE_AUTOMATION_RESTORE).size(), 1u);
  // The same prompt's job back under this client's tag is still not told, because that prompt was
  // answered.
  database.floppyJob = {own, RESPONSE_RESTORE_STATE, static_cast<u32>(ERRVAL_FILE_FORMAT), FLOPPY_JOB_WAITING};
  panel.OnSignal(linkUp);
  EXPECT_TRUE(poster.floppyNotices.empty()) << "the stale prompt's job is not told again";
}

TEST_F(PanelModel, StoreAnswersEndStoreModeOrStoreWithForce) {
  MakeCurrent(0);
  std::strcpy(panel.CurrentMachineRecord()->registerName, "Hall");

  panel.SetStoreMode(true);
  // The store LED's command bytes change from {3, 0} in store mode to {0, 0} once store mode ends.
  EXPECT_EQ(Led(LED_STORE), (std::vector<u8>{3, 0}));
  answers[CMD_SAVE_PROGRAM] = ERRVAL_AUTOMATION_WRITING;
  EXPECT_EQ(panel.StoreRegister(2048, 1, false), ERRVAL_AUTOMATION_WRITING);
  // ERRVAL_AUTOMATION_WRITING gives a box that only informs; OK ends store mode and posts store
  // mode off, after the earlier on.
  EXPECT_EQ(BoxText(), "Storing registers is not allowed when in WRITE");
  panel.MessageBox().OnKey(KeyRecord(KEY_OK, KEY_PRESSED));
  EXPECT_FALSE(BoxShown());
  EXPECT_FALSE(panel.StoreMode());
  EXPECT_EQ(Led(LED_STORE), (std::vector<u8>{0, 0}));
  EXPECT_EQ(poster.storeModes, (std::vector<u32>{1, 0}));

  // Used by the session: YES stores again with force.
  panel.SetStoreMode(true);
  answers.clear();
  // Only the first save is refused; the forced resend falls back to the default answer 0.
  scriptedAnswers = {{CMD_SAVE_PROGRAM, ERRVAL_AUTOMATION_REFERENCED}};
  panel.StoreRegister(2048, 2, false);
  EXPECT_TRUE(BoxShown());
  panel.MessageBox().OnKey(KeyRecord(KEY_OK, KEY_PRESSED));
  auto saves = Commands(CMD_SAVE_PROGRAM);
  // Saves so far: the refused one, the refused second one, and the forced resend with flag 1 for
  // the same program 2.
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(saves[2].flag, 1);
  EXPECT_EQ(saves[2].program, 2u);
  EXPECT_FALSE(BoxShown());

  // Refused again after YES: the new question stays; NO ends store mode.
  scriptedAnswers = {{CMD_SAVE_PROGRAM, ERRVAL_AUTOMATION_REFERENCED},
                     {CMD_SAVE_PROGRAM, ERRVAL_AUTOMATION_REFERENCED}};
  panel.StoreRegister(2048, 3, false);
  panel.MessageBox().OnKey(KeyRecord(KEY_OK, KEY_PRESSED));
  EXPECT_TRUE(BoxShown());
  // The second question stays after OK. NO closes it and ends store mode.
  panel.MessageBox().OnKey(KeyRecord(KEY_NO, KEY_PRESSED));
  EXPECT_FALSE(BoxShown());
  EXPECT_FALSE(panel.StoreMode());
  EXPECT_EQ(Led(LED_STORE), (std::vector<u8>{0, 0}));
}

// core and third are passed straight to the program-change signal; the other three fields say
// which parts of the machine record that signal should zero.
struct PROGRAM_CHANGE_CASE {
  bool core, third;
  bool positionsCleared, parametersCleared, channelsCleared;
};

TEST_F(PanelModel, ProgramChangeClearsWhatItsOriginCalls) {
  // Per row: neither flag clears everything, third alone clears everything, core alone keeps only
  // the input channel, and both together clear nothing.
  const PROGRAM_CHANGE_CASE cases[] = {
      {false, false, true, true, true},
      {false, true, true, true, true},
      {true, false, true, true, false},
      {true, true, false, false, false},
  };
  for (const PROGRAM_CHANGE_CASE& item : cases) {
    // Machine 0 of unit 1, set to non-zero values afresh for each case.
    PANEL_MACHINE_RECORD& record = *panel.MachineRecord(1, 0);
    record.faderRow = 3;
    record.standardParameter = 4;
    record.vpageCell = 2;
    record.inputChannel = 5;
    // The own-change flag is never read.
    panel.OnSignal(cAsyncProgramChangeMsg(nullptr, 1, 0, PROGRAM_CHANGE_LOAD, true, item.core,
                                          item.third));
    EXPECT_EQ(record.faderRow == 0, item.positionsCleared) << item.core << item.third;
    EXPECT_EQ(record.standardParameter == 0 && record.vpageCell == 0, item.parametersCleared);
    EXPECT_EQ(record.inputChannel == 0, item.channelsCleared);
  }
  // Compare changes leave the record alone.
  panel.MachineRecord(1, 0)->faderRow = 3;
  panel.OnSignal(cAsyncProgramChangeMsg(nullptr, 1, 0, PROGRAM_CHANGE_COMPARE_ON, false, false,
                                        false));
  EXPECT_EQ(panel.MachineRecord(1, 0)->faderRow, 3u);
}

TEST_F(PanelModel, ProgramChangeOfTheCurrentMachineNamesTheProgram) {
  // Partition 1 of unit 0 is machine index 1; its program is bank 4, preset 2.
  SCRIPTED_PARTITION& partition = *database.Partition(0, 1);
  partition.bank = 4;
  partition.preset = 2;
  BankDataStructure bank{};
  std::strcpy(bank.presets[2].info.name, "Big Hall  ");
  database.banks[4] = bank;
  MakeCurrent(1);
  // A load that failed names nothing: the machine runs no program.
  panel.OnSignal(cAsyncProgramChangeMsg(nullptr, 0, 1, PROGRAM_CHANGE_LOAD, false, false, false, true));
  EXPECT_NE(LastStatusText(), "Big Hall Loaded");
  panel.OnSignal(cAsyncProgramChangeMsg(nullptr, 0, 1, PROGRAM_CHANGE_LOAD, false, false, false));
  // The status trims the name's trailing spaces, while ProgramName below returns them as stored.
  EXPECT_EQ(LastStatusText(), "Big Hall Loaded");
  // A change on partition 2, which is not current, leaves the status as it was.
  panel.OnSignal(cAsyncProgramChangeMsg(nullptr, 0, 2, PROGRAM_CHANGE_LOAD, false, false, false));
  EXPECT_EQ(LastStatusText(), "Big Hall Loaded");
  EXPECT_EQ(panel.ProgramName(1), "Big Hall  ");
  EXPECT_EQ(panel.ProgramName(2), "");  // no bank
}

TEST_F(PanelModel, MeterHoldMasksAccumulatesAndStopsAt99) {
  MakeCurrent(0);
  METER_BUFFER meters{};
  meters.statusCount = 5;
  // Channel i reads 10 + i, so channel 1 reads 11.
  for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) meters.channels[i] = {static_cast<s32>(10 + i), 30};
  meters.channels[0].level = 400;  // clamped into the byte
  *ui.MeterRecord(0) = meters;
  const METER_BUFFER first = panel.FetchMachineMeters();
  // Machine 1 of "Four Stereo" takes channels 0 and 1 (bits 7 and 6) only.
  EXPECT_EQ(first.channels[1].level, 11);
  EXPECT_EQ(first.channels[2].level, 0);
  meters.channels[1].level = 3;
  *ui.MeterRecord(0) = meters;
  panel.FetchMachineMeters();
  panel.FetchMachineMeters();
  panel.FetchMachineMeters();
  const METER_HOLD hold = panel.CurrentMeterHold();
  EXPECT_EQ(hold.channels[0].peak, 255);
  // After channel 1 drops to 3, its peak stays at 11, the highest level seen.
  EXPECT_EQ(hold.channels[1].peak, 11);
  // After four fetches, channel 1's hold and the count both read 99, the cap the test name gives.
  EXPECT_EQ(hold.channels[1].hold, 99);
  EXPECT_EQ(hold.channels[2].hold, 0);
  EXPECT_EQ(hold.count, 99);

  // Without a group every channel reads zero.
  database.groups.clear();
  const METER_BUFFER none = panel.FetchMachineMeters();
  EXPECT_EQ(none.channels[0].level, 0);
  EXPECT_EQ(none.statusCount, 0u);
}

// Card 2 runs "5-in/5-out and 2-in/5-out": machine 5 takes channels 0 to 4, machine 6
// channels 5 and 6. Each meters and holds only its own; what one held stays its own.
TEST_F(PanelModel, EachMachineOfACardMetersAndHoldsItsOwnChannels) {
  METER_BUFFER meters{};
  meters.statusCount = 1;
  for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) meters.channels[i] = {static_cast<s32>(20 + i), 0};
  *ui.MeterRecord(1) = meters;
  MakeCurrent(4);
  // Channel n is bit 7 - n. Channels 0 to 4 give 0x80 + 0x40 + 0x20 + 0x10 + 0x08 = 0xF8.
  EXPECT_EQ(panel.CurrentChannelMask(), 0xF8);
  const METER_BUFFER five = panel.FetchMachineMeters();
  EXPECT_EQ(five.channels[4].level, 24);
  EXPECT_EQ(five.channels[5].level, 0);
  EXPECT_EQ(panel.CurrentMeterHold().channels[4].peak, 24);

  MakeCurrent(5);
  // Channels 5 and 6 give 0x04 + 0x02 = 0x06.
  EXPECT_EQ(panel.CurrentChannelMask(), 0x06);
  EXPECT_EQ(panel.CurrentMeterHold().channels[4].peak, 0) << "machine 5's channel";
  const METER_BUFFER two = panel.FetchMachineMeters();
  EXPECT_EQ(two.channels[4].level, 0);
  EXPECT_EQ(two.channels[6].level, 26);
  EXPECT_EQ(panel.CurrentMeterHold().channels[6].peak, 26);

  MakeCurrent(4);
  // Machine 5's hold is kept while machine 6 is current and is found again on return.
  EXPECT_EQ(panel.CurrentMeterHold().channels[4].peak, 24);
  EXPECT_EQ(panel.CurrentMeterHold().channels[6].peak, 0) << "machine 6's channel";
}

TEST_F(PanelModel, AttachesAtMost128ParametersAndDetachesAllAtLinkDown) {
  // 140 parameters, more than the 128 records the algorithm may take.
  for (int i = 0; i < 140; ++i) database.Partition(0, 0)->standardParameters.push_back("P");
  MakeCurrent(0);
  EXPECT_EQ(panel.AttachAlgorithmParameters(), 128u);
  const auto attaches = Commands(CMD_ATTACH_PARAMETER);
  // 131 attaches: 128 algorithm parameters plus the three extra records.
  ASSERT_EQ(attaches.size(), 131u);
  for (u32 i = 0; i < 128; ++i) {
    EXPECT_EQ(attaches[i].record, &panel.Record(i));
    EXPECT_EQ(attaches[i].parameterIndex, i);
  }
  // Records 128 and 129 take soft-row slots 8 and 9, record 130 the selected parameter.
  EXPECT_EQ(attaches[128].record, &panel.Record(RECORD_EXTRA_X));
  EXPECT_EQ(attaches[128].parameterIndex, 8u);
  EXPECT_EQ(attaches[130].record, &panel.Record(RECORD_SELECTED));
  EXPECT_EQ(attaches[130].parameterIndex, 0u);

  commands.clear();
  panel.Record(5).state.value = 77;
  panel.LinkDown();
  // Link-down detaches all 131 attached records, and every record in the pool is left unattached.
  EXPECT_EQ(Commands(CMD_DETACH_PARAMETER).size(), 131u);
  for (u32 i = 0; i < ATTACHMENT_POOL_SIZE; ++i) EXPECT_EQ(panel.Record(i).attached, 0) << i;
  EXPECT_EQ(panel.Record(5).state.value, 0);  // zeroed once nothing is attached
}

TEST_F(PanelModel, ARecordTheCoreStillHoldsIsNeverZeroed) {
  MakeCurrent(0);
  database.Partition(0, 0)->standardParameters = {"A", "B"};
  panel.AttachAlgorithmParameters();
  // The detach is refused, so the core still holds the record.
  answers[CMD_DETACH_PARAMETER] = ERRVAL_NOT_CONNECTED;
  panel.Record(1).state.value = 9;
  panel.Reset();
  // Reset keeps the record attached and its value as it was.
  EXPECT_EQ(panel.Record(1).attached, 1);
  EXPECT_EQ(panel.Record(1).state.value, 9);
  answers.clear();
}

TEST_F(PanelModel, MutesShowTheirTextOnlyWhenTheCoreTookThem) {
  MakeCurrent(2);
  // Machine 3 is index 2 in the list, partition 2 of unit 0. The text follows the database's mute
  // state: false gives "Muted", true gives "Un-Muted".
  EXPECT_EQ(panel.ToggleCurrentMachineMute(), 0);
  EXPECT_EQ(LastStatusText(), "Machine 3 Muted");
  database.Partition(0, 2)->mute = true;
  EXPECT_EQ(panel.ToggleCurrentMachineMute(), 0);
  EXPECT_EQ(LastStatusText(), "Machine 3 Un-Muted");

  EXPECT_EQ(panel.ToggleSystemMute(), 0);
  EXPECT_EQ(LastStatusText(), "All Machines Muted");
  panel.SetStatusText("");
  // Refused mutes return the core's error and leave the status line blank.
  answers[CMD_SET_SYSTEM_MUTE] = ERRVAL_TIMED_OUT;
  answers[CMD_SET_PARTITION_MUTE] = ERRVAL_TIMED_OUT;
  EXPECT_EQ(panel.ToggleSystemMute(), ERRVAL_TIMED_OUT);
  EXPECT_EQ(panel.ToggleCurrentMachineMute(), ERRVAL_TIMED_OUT);
  EXPECT_EQ(LastStatusText(), "");
}

TEST_F(PanelModel, ASecondNoticeReplacesTheFirst) {
  panel.ShowNotice("first");
  panel.ShowNotice("second");
  EXPECT_EQ(screen.model.Errors(), 0u);
  // The last notice text command carries only the second text, ending in a terminating zero.
  EXPECT_EQ(screen.model.LastCommand(OBJECT_NOTICE_BOX, 1029),
            (std::vector<u8>{'s', 'e', 'c', 'o', 'n', 'd', 0}));
  EXPECT_TRUE(screen.model.Object(OBJECT_NOTICE_BOX)->shown);
}

TEST_F(PanelModel, CompareBannerFollowsTheCurrentMachine) {
  database.Partition(0, 1)->compareMode = true;
  MakeCurrent(1);
  // Partition 1 has compare mode on, so the banner is shown when machine 1 becomes current.
  panel.CompareBanner().OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 1));
  EXPECT_TRUE(screen.model.Object(OBJECT_COMPARE_BANNER)->shown);
  // Another machine's program change leaves it alone; the current one's compare off hides it.
  panel.CompareBanner().OnSignal(
      cAsyncProgramChangeMsg(nullptr, 0, 2, PROGRAM_CHANGE_COMPARE_OFF, false, false, false));
  EXPECT_TRUE(screen.model.Object(OBJECT_COMPARE_BANNER)->shown);
  panel.CompareBanner().OnSignal(
      cAsyncProgramChangeMsg(nullptr, 0, 1, PROGRAM_CHANGE_COMPARE_OFF, false, false, false));
  EXPECT_FALSE(screen.model.Object(OBJECT_COMPARE_BANNER)->shown);
  MakeCurrent(0);
  panel.CompareBanner().OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  EXPECT_FALSE(screen.model.Object(OBJECT_COMPARE_BANNER)->shown);

  EXPECT_EQ(panel.CompareBanner().SetCompare(true), 0);
  EXPECT_EQ(Commands(CMD_SET_COMPARE_MODE).size(), 1u);
  database.Partition(0, 0)->compareEnabled = false;
  // With compare disabled, the request is refused without reaching the core, so the count stays 1.
  EXPECT_EQ(panel.CompareBanner().SetCompare(true), ERRVAL_COMPARE_MODE);
  EXPECT_EQ(Commands(CMD_SET_COMPARE_MODE).size(), 1u);
}

// Counts how many expiries reach it.
class cCountingListener : public iTimerListener {
 public:
  void OnTimerExpired(u8) override { ++calls; }
  int calls = 0;
};

TEST_F(PanelModel, ARefreshTimerStartedTwiceCallsOnlyTheSecondListener) {
  cCountingListener first, second;
  // Starting again swaps the listener, so only `second` is called.
  panel.RefreshTimer().Start(&first, 300);
  panel.RefreshTimer().Start(&second, 300);
  EXPECT_EQ(panel.OnTimer(TimerRecord(TIMER_REFRESH)), 1u);
  // One expiry stops the timer, so Stop finds nothing running and returns false.
  EXPECT_EQ(panel.OnTimer(TimerRecord(TIMER_REFRESH)), 1u);  // stopped: nobody called
  EXPECT_EQ(first.calls, 0);
  EXPECT_EQ(second.calls, 1);
  EXPECT_FALSE(panel.RefreshTimer().Stop());
}

TEST_F(PanelModel, FaderTouchesFollowTheHighestTouchedFader) {
  // Fader n is key 201 + n.
  panel.PrepareKey(KeyRecord(201 + 2, KEY_PRESSED));
  panel.PrepareKey(KeyRecord(201 + 5, KEY_PRESSED));
  EXPECT_EQ(panel.TouchedFader(), 5);
  // HeldKey stays the first key pressed, 203, while TouchedFader follows the highest touched
  // fader.
  EXPECT_EQ(panel.HeldKey(), 203);
  EXPECT_EQ(screen.model.LastCommandFor(0, 1031, {5, 1, 0, 0}), (std::vector<u8>{0, 0, 0, 0}));
  panel.PrepareKey(KeyRecord(201 + 5, KEY_RELEASED));
  // When fader 5 is released, the touch falls back to fader 2, still held, and fader 5's command
  // bytes change to {0xFF, 0xFF, 0, 0}.
  EXPECT_EQ(panel.TouchedFader(), 2);
  EXPECT_EQ(screen.model.LastCommandFor(0, 1031, {5, 1, 0, 0}),
            (std::vector<u8>{0xFF, 0xFF, 0, 0}));
  panel.PrepareKey(KeyRecord(201 + 2, KEY_RELEASED));
  EXPECT_EQ(panel.TouchedFader(), NO_TOUCHED_FADER);
  EXPECT_EQ(panel.HeldKey(), 0);
}

}  // namespace
