// Parameter automation on a started core, driven as a sequencer drives it: MIDI time code on
// the loopback cable the core's MIDI input listens on, a plug-in program on machine 1 whose
// V-Page fader 1 carries MidRT, and the remote test peer linked up. A pass with machine 1 and
// the master writing records two moves of MidRT; read back against the same time code, the
// card's chips get MidRT's commands for each recorded value in turn and the remote's fader
// strip shows each value's text, without a touch; a locate between the moves applies the
// value in force there, and so does setting the machine to read again. An input level of the
// same machine, recorded and read back the same way, moves the card's mixer and the fader strip.
#include "DRAV/Algorithm/tests/StartedCoreCommands.h"
#include "DRAV/Automation/PartitionAutomationRecord.h"
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Automation/tests/CompletingUserInterface.h"
#include "DRAV/Automation/tests/MtcLoopbackSender.h"
#include "DRAV/IO/ShellLayouts.h"
#include "DRAV/Presets/PresetFiles.h"
#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "platform/midi/MidiDeviceMap.h"
#include "remote/pages/tests/RemoteOnCore.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

namespace {

constexpr u32 kWaitMs = 20000;
constexpr u32 kPentaSheet = 0x104;
constexpr PARTITION_GROUP kGroup = 1;
constexpr u32 kMidRt = 4;  // 0 to 100, 72 in the stored program
constexpr s16 kStored = 72, kFirstMove = 30, kSecondMove = 90;
constexpr u8 kFaderStrip = 1;  // high byte of a strip's label word
constexpr const char* kCable = "loop:parameter-playback-mtc";
constexpr u8 kCode30 = 3;
constexpr s32 kFramesPerSecond = 30;

s32 Second(s32 seconds) { return seconds * kFramesPerSecond; }

class ParameterPlaybackCoreTest : public PluginCoreTest {
 protected:
  void SetUp() override {
    PluginCoreTest::SetUp();
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, kCable);
  }
  void TearDown() override {
    if (mSource.joinable()) mSource.join();
    remote.Close();
    mUi.reset();
    PluginCoreTest::TearDown();
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, "");
  }

  u32 Tag() { return mDatabase->CurrentPartitionTag(0, 0); }

  // Machine 1 runs a stored PentaSheet program (register bank 1, program 1) whose V-Page
  // fader 1 is MidRT; the remote shows it, and the time-code cable is open.
  void StartOnStoredProgram() {
    ASSERT_NO_FATAL_FAILURE(StartWith({"PentaSheet"}));
    ASSERT_NO_FATAL_FAILURE(Partition(kGroup));
    cLoadRawAlgorithmCommand load(0, Tag(), kPentaSheet);
    ASSERT_EQ(Send(load), 0) << ReadLog();
    cSetSoftRowSlotCommand assign(0, Tag(), 0, SOFT_ROW_SLOT{TARGET_ALGORITHM, 0, kMidRt});
    ASSERT_EQ(Send(assign), 0);
    cSaveProgramCommand save(0, Tag(), FIRST_REGISTER_BANK, 1, "Hall", "playback", REGISTER_USER, true);
    ASSERT_EQ(Send(save), 0);
    mUi = std::make_unique<cCompletingUserInterface>(mDrav);
    ASSERT_EQ(0, mUi->Startup());
    ASSERT_TRUE(mUi->ConnectToCommandProcessor());
    ASSERT_EQ(0, mUi->LoadProgram(0, 0, FIRST_REGISTER_BANK, 1, REGISTER_CURRENT_SET));
    ASSERT_TRUE(Eventually([&] { return mDatabase->CurrentBank(0, 0) == static_cast<s32>(FIRST_REGISTER_BANK); }));
    ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mDrav, kWaitMs));
    ASSERT_TRUE(Shows([&] { return remote.Text(0, FIXED_SCREEN_FADER_UPPER_LABEL, {0, kFaderStrip}) == "MidRT"; }));
    ASSERT_TRUE(mMtc.Open(kCable));

    cGetSampleRateCommand rate;
    ASSERT_EQ(Send(rate), 0);
    mRig = std::make_unique<ModuleRig>("PentaSheet", rate.sampleRate);
    ASSERT_EQ(mRig->Start(), 0);
    const PARTITION_GROUP_ROW* row = FindPartitionGroup(kGroup, false);
    ASSERT_NE(row, nullptr);
    mDescriptor = row->machines[0];
  }

  // What the remote shows is waited for on the peer's changes; the core's state by polling.
  bool Shows(const std::function<bool()>& condition) { return remote.peer->WaitUntil(condition, kWaitMs); }

  // A parameter of machine 1's algorithm or shells (any owner and object tag).
  ERRVAL SetValue(COMMAND_TARGET target, u32 index, s16 value) {
    cParameterCommand set(CMD_SET_PARAMETER_VALUE, target, 0, Tag(), MATCH_ANY_TAG, MATCH_ANY_TAG, 0, index, value, 0);
    return Send(set);
  }
  ERRVAL SetMidRt(s16 value) { return SetValue(TARGET_ALGORITHM, kMidRt, value); }
  // The core's display text of a parameter's value: what the fader strip shows for it.
  std::string Display(s16 value, COMMAND_TARGET target = TARGET_ALGORITHM, u32 index = kMidRt) {
    cParameterCommand text(CMD_GET_PARAMETER_DISPLAY, target, 0, Tag(), MATCH_ANY_TAG, MATCH_ANY_TAG, 0, index, value, 0);
    EXPECT_EQ(Send(text), 0);
    return text.displayText;
  }
  // The chip commands a pass of the plug-in's algorithm sends for a MidRT value.
  std::vector<CHIP_CALL> CommandsFor(s16 value) {
    EXPECT_EQ(mRig->Set(kMidRt, static_cast<s16>(value == 0 ? 1 : value - 1)), 0);
    mRig->Pass();
    EXPECT_EQ(mRig->Set(kMidRt, value), 0);
    std::vector<CHIP_CALL> dsp;
    for (const CHIP_CALL& call : mRig->Pass()) {
      if (call.what == "dsp") dsp.push_back(call);
    }
    EXPECT_FALSE(dsp.empty()) << value;
    return dsp;
  }

  std::vector<std::vector<u8>> ChipCommands(u32 chip) const {
    return mCard->Z80Commands(0, mDescriptor[MD_CHIPS + 2 * chip], mDescriptor[MD_CHIPS + 2 * chip + 1]);
  }
  // How many commands each of the machine's chips has received so far.
  std::vector<size_t> CardMark() const {
    std::vector<size_t> mark;
    for (u32 chip = 0; chip < mDescriptor[MD_CHIP_COUNT]; ++chip) mark.push_back(ChipCommands(chip).size());
    return mark;
  }
  // Whether the chips got the commands of each value, one value after the other, since the
  // mark; the mark moves past what was found.
  bool CardFollowed(std::vector<size_t>* mark, const std::vector<s16>& values) {
    std::vector<size_t> at = *mark;
    for (s16 value : values) {
      std::vector<size_t> next = at;
      for (const CHIP_CALL& call : mCommands.at(value)) {
        const auto sent = ChipCommands(call.chip);
        const auto found = std::find(sent.begin() + static_cast<std::ptrdiff_t>(at[call.chip]), sent.end(), call.bytes);
        if (found == sent.end()) return false;
        next[call.chip] = std::max(next[call.chip], static_cast<size_t>(found - sent.begin()) + 1);
      }
      at = next;
    }
    *mark = at;
    return true;
  }

  // The texts fader strip 1's value label took since the mark, in order.
  std::vector<std::string> StripTexts(size_t mark) const {
    std::vector<std::string> texts;
    remote.peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      const std::vector<PEER_OBJECT_COMMAND>& commands = screen.FixedScreenCommands();
      for (size_t i = mark; i < commands.size(); ++i) {
        const PEER_OBJECT_COMMAND& command = commands[i];
        if (command.command != FIXED_SCREEN_FADER_LOWER_LABEL || command.part1 != std::vector<u8>{0, kFaderStrip}) continue;
        texts.emplace_back(command.part2.begin(), std::find(command.part2.begin(), command.part2.end(), 0));
      }
    });
    return texts;
  }
  size_t ScreenMark() const {
    size_t count = 0;
    remote.peer->InspectScreen([&](const cRemoteScreenModel& screen) { count = screen.FixedScreenCommands().size(); });
    return count;
  }
  // Whether the texts hold the wanted ones in this order (others may lie between).
  static bool InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
    auto at = texts.begin();
    for (const std::string& text : wanted) {
      at = std::find(at, texts.end(), text);
      if (at == texts.end()) return false;
      ++at;
    }
    return true;
  }

  // Time code from `first` to `last` on a thread of its own, as a running source sends it.
  void StartSource(s32 first, s32 last) {
    mSource = std::thread([this, first, last] { mSourceRan = mMtc.Run(first, last); });
  }
  // Waits for the source's end and for the axis' stop in the silence after it.
  void EndSource() {
    mSource.join();
    ASSERT_TRUE(mSourceRan.load()) << "nothing listens on the cable";
    TIMECODE_STATUS time = 0;
    TIMECODE_RATE rate{};
    ASSERT_TRUE(Eventually([&] { return !mDrav->GetAutomation()->FetchTimecode(&time, &rate); }));
  }

  // Where the time code of a recording pass starts.
  static s32 PassStart() { return Second(10); }
  // A session in which machine 1 and the master write: `move` makes two moves while time
  // code runs, and the pass is committed when the time code stops. The pass starts at the
  // standstill (its snapshots enabled) and takes every value at its first frame of running
  // time code (which disables them); the moves come after that. A move is recorded at the
  // first frame after it was made: the second waits a second past the time code reached
  // when the first was made.
  void RecordTwoMoves(const std::function<ERRVAL(s16)>& move, s16 firstValue, s16 secondValue) {
    ASSERT_EQ(0, mUi->CreateSession());
    ASSERT_EQ(0u, mUi->NextResult());
    ASSERT_EQ(0, mUi->SetCurrentSessionTimecodeRate(TIMECODE_RATE_30));
    ASSERT_EQ(0, mUi->SetAutomationPartitionState(0, 0, PARTITION_WRITE_PASS));
    ASSERT_EQ(0, mUi->SetAutomationMasterState(AUTOMATION_WRITE));
    const auto snapshots = [&] { return mDatabase->GetAutomationPartitionSnapEnable(0, 0); };
    ASSERT_TRUE(Eventually(snapshots));
    TIMECODE_STATUS now = 0;
    TIMECODE_RATE rate{};
    const auto frameAfter = [&](s32 frame) {
      return mDrav->GetAutomation()->FetchTimecode(&now, &rate) && TimecodeToFrames(now, ARITHMETIC_30) > frame;
    };
    const s32 start = PassStart();
    StartSource(start, start + Second(6));
    ASSERT_TRUE(Eventually([&] { return !snapshots() && frameAfter(start); }));
    ASSERT_EQ(0, move(firstValue));
    ASSERT_TRUE(frameAfter(start));
    const s32 firstMade = TimecodeToFrames(now, ARITHMETIC_30);
    ASSERT_TRUE(Eventually([&] { return frameAfter(firstMade + Second(1)); }));
    ASSERT_EQ(0, move(secondValue));
    ASSERT_NO_FATAL_FAILURE(EndSource());
    UNDO_STATUS undo = UNDO_NONE;
    ASSERT_TRUE(Eventually([&] { return mDatabase->GetAutomationUndoStatus(0, 0, &undo) == 0 && undo == UNDO_AVAILABLE; }));
  }

  // The committed pass holds the slot's values in order (the value at the pass start, then
  // the two moves, each at the frame it was made in); the frames of the moves.
  void ExpectRecorded(u32 slot, const std::vector<s16>& values, s32* first, s32* second) {
    const std::vector<std::pair<s32, s16>> moves = Recorded(slot);
    ASSERT_EQ(values.size(), moves.size()) << testing::PrintToString(moves);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], moves[i].second);
    *first = moves[1].first;
    *second = moves[2].first;
    ASSERT_LT(PassStart(), *first);
    ASSERT_LT(*first + Second(1) / 2, *second) << testing::PrintToString(moves);
  }
  // The times (frames) of the committed file's frames that hold an automation slot, with its
  // value.
  std::vector<std::pair<s32, s16>> Recorded(u32 slot) const {
    std::ifstream in(mRoot + "/F/Orvex/Drive" + mDrav->GetSystemDrive()[0] + "/Auto/Temp/Prog_00_00.mvx",
                     std::ios::binary);
    const std::vector<u8> file(std::istreambuf_iterator<char>(in), {});
    std::vector<std::pair<s32, s16>> moves;
    if (CheckProgramFile(file) != 0) return moves;
    PARAMETER_FRAME frame{};
    u32 next = 0;
    for (u32 at = GetHeader(file.data()).frameOffset; at < file.size() && GetFrame(file, at, &frame, &next) == 0; at = next) {
      for (u32 i = 0; i < frame.count; ++i) {
        if (frame.items[i].slot != slot) continue;
        const TIMECODE_STATUS time = TicksToTimecode(frame.time, 0, SessionConversion(TIMECODE_RATE_30));
        moves.emplace_back(TimecodeToFrames(time, ARITHMETIC_30), frame.items[i].value);
      }
    }
    return moves;
  }

  REMOTE_ON_CORE remote;
  std::unique_ptr<cCompletingUserInterface> mUi;
  cMtcLoopbackSender mMtc{kCode30, ARITHMETIC_30, kFramesPerSecond};
  std::thread mSource;
  std::atomic<bool> mSourceRan{false};
  std::unique_ptr<ModuleRig> mRig;
  MACHINE_DESCRIPTOR mDescriptor{};
  std::map<s16, std::vector<CHIP_CALL>> mCommands;
};

TEST_F(ParameterPlaybackCoreTest, ARecordedParameterMovePlaysBackToTheCardAndTheRemote) {
  ASSERT_NO_FATAL_FAILURE(StartOnStoredProgram());
  for (s16 value : {kStored, kFirstMove, kSecondMove}) mCommands[value] = CommandsFor(value);
  std::map<s16, std::string> text;
  for (s16 value : {kStored, kFirstMove, kSecondMove}) text[value] = Display(value);

  // Recording: machine 1 and the master write; MidRT is moved twice while time code runs.
  ASSERT_NO_FATAL_FAILURE(RecordTwoMoves([&](s16 value) { return SetMidRt(value); }, kFirstMove, kSecondMove));

  // The pass holds MidRT's value at its start, then each move at the frame it was made in.
  s32 first = 0, second = 0;
  ASSERT_NO_FATAL_FAILURE(ExpectRecorded(kMidRt, {kStored, kFirstMove, kSecondMove}, &first, &second));

  // Reading: the same time code from before the first move to past the second. Starting
  // behind the axis locates there first (the stored value); then each move follows as
  // the time code passes it, on the card and on the remote.
  ASSERT_EQ(0, mUi->SetAutomationPartitionState(0, 0, PARTITION_AUTOMATION_READ));
  ASSERT_EQ(AUTOMATION_READ, mDatabase->GetMasterState()) << "the stop ended writing";
  EXPECT_EQ(ERRVAL_AUTOMATION_ACTIVE, SetMidRt(kStored)) << "playback drives MidRT";
  std::vector<size_t> card = CardMark();
  const size_t screen = ScreenMark();
  StartSource(first - Second(2), second + Second(1));
  ASSERT_NO_FATAL_FAILURE(EndSource());
  EXPECT_TRUE(Eventually([&] { return CardFollowed(&card, {kStored, kFirstMove, kSecondMove}); }));
  EXPECT_TRUE(Shows([&] {
    return InOrder(StripTexts(screen), {text[kStored], text[kFirstMove], text[kSecondMove]});
  })) << testing::PrintToString(StripTexts(screen));

  // A locate between the moves (a full frame, then silence) applies the first move.
  const size_t located = ScreenMark();
  ASSERT_TRUE(mMtc.FullFrame((first + second) / 2));
  EXPECT_TRUE(Eventually([&] { return CardFollowed(&card, {kFirstMove}); }));
  EXPECT_TRUE(Shows([&] { return remote.Text(0, FIXED_SCREEN_FADER_LOWER_LABEL, {0, kFaderStrip}) == text[kFirstMove]; }))
      << testing::PrintToString(StripTexts(located));

  // Out of automation the machine is the user's; set to read again it takes up at once,
  // with no time code running, the mute and the value in force where the axis stands.
  ASSERT_EQ(0, mUi->SetAutomationPartitionState(0, 0, PARTITION_NOT_AUTOMATED));
  ASSERT_EQ(0, SetMidRt(kStored));
  ASSERT_EQ(0, mUi->SetPartitionMute(0, 0, true));
  ASSERT_TRUE(mDatabase->GetPartitionMute(0, 0));
  ASSERT_TRUE(Shows([&] { return remote.Text(0, FIXED_SCREEN_FADER_LOWER_LABEL, {0, kFaderStrip}) == text[kStored]; }));
  card = CardMark();
  ASSERT_EQ(0, mUi->SetAutomationPartitionState(0, 0, PARTITION_AUTOMATION_READ));
  EXPECT_TRUE(Eventually([&] { return !mDatabase->GetPartitionMute(0, 0) && CardFollowed(&card, {kFirstMove}); }));
  EXPECT_TRUE(Shows([&] { return remote.Text(0, FIXED_SCREEN_FADER_LOWER_LABEL, {0, kFaderStrip}) == text[kFirstMove]; }));
}

// An input level recorded and played back the same way: the input shell's parameters live
// in the record's list A (slots 128 on), so a pass records a level's moves and playback
// moves the level on the card's mixer and on the remote's fader strip.
TEST_F(ParameterPlaybackCoreTest, ARecordedInputLevelPlaysBackToTheMixerAndTheRemote) {
  ASSERT_NO_FATAL_FAILURE(StartOnStoredProgram());
  constexpr u32 kLevel = 0;  // the input shell's first channel's level
  constexpr s16 kFirstLevel = 20, kSecondLevel = 40;
  const PARAMETER_INIT_STRUCT& level = FindShellType(mDescriptor[MD_INPUT_SHELL_TYPE])->parameters[kLevel];
  const s16 stored = level.defaultValue;
  // Fader 1 carries the level in the stored program, which playback loads.
  cSetSoftRowSlotCommand assign(0, Tag(), 0, SOFT_ROW_SLOT{TARGET_INPUT_SHELL, 0, kLevel});
  ASSERT_EQ(Send(assign), 0);
  cSaveProgramCommand save(0, Tag(), FIRST_REGISTER_BANK, 1, "Hall", "level", REGISTER_USER, true);
  ASSERT_EQ(Send(save), 0);
  ASSERT_TRUE(Shows([&] { return remote.Text(0, FIXED_SCREEN_FADER_UPPER_LABEL, {0, kFaderStrip}) == level.shortName; }));
  // The first channel's coefficient on its first bus, for each level as a command sets it.
  const auto cell = [&] {
    return mCard->MixerCoefficient(0, 0, mDescriptor[MD_FIRST_UNIT_INPUT], mDescriptor[MD_INPUT_SHELL + SD_FIRST_COLUMN]);
  };
  std::map<s16, double> gain;
  std::map<s16, std::string> text;
  for (s16 value : {kFirstLevel, kSecondLevel, stored}) {
    const double before = cell();
    ASSERT_EQ(0, SetValue(TARGET_INPUT_SHELL, kLevel, value));
    ASSERT_TRUE(Eventually([&] { return cell() != before; }));
    gain[value] = cell();
    text[value] = Display(value, TARGET_INPUT_SHELL, kLevel);
  }

  // Recording: machine 1 and the master write; the level is moved twice while time code runs.
  ASSERT_NO_FATAL_FAILURE(RecordTwoMoves(
      [&](s16 value) { return SetValue(TARGET_INPUT_SHELL, kLevel, value); }, kFirstLevel, kSecondLevel));

  // The pass holds the level in list A's first slot: its value at the start, then each move.
  s32 first = 0, second = 0;
  ASSERT_NO_FATAL_FAILURE(
      ExpectRecorded(AUTOMATION_LIST_A_FIRST + kLevel, {stored, kFirstLevel, kSecondLevel}, &first, &second));

  // Reading the same time code from before the first move: the stored level, then each move
  // as the time code passes it, on the mixer and on the fader strip, without a touch.
  ASSERT_EQ(0, mUi->SetAutomationPartitionState(0, 0, PARTITION_AUTOMATION_READ));
  EXPECT_EQ(ERRVAL_AUTOMATION_ACTIVE, SetValue(TARGET_INPUT_SHELL, kLevel, stored)) << "playback drives the level";
  const size_t screen = ScreenMark();
  StartSource(first - Second(2), second + Second(1));
  for (s16 value : {stored, kFirstLevel, kSecondLevel}) {
    EXPECT_TRUE(Eventually([&] { return cell() == gain[value]; })) << "level " << value;
  }
  ASSERT_NO_FATAL_FAILURE(EndSource());
  EXPECT_TRUE(Shows([&] { return InOrder(StripTexts(screen), {text[stored], text[kFirstLevel], text[kSecondLevel]}); }))
      << testing::PrintToString(StripTexts(screen));
}

}  // namespace
