#pragma once
// A started core with a simulated card, a test plug-in's programs in the first stereo
// factory bank, a user interface and MIDI time code on the loopback cable the core's MIDI
// input listens on: a pass recorded on machine 0 and played back through its time.
#include "DRAV/Algorithm/tests/StartedCoreCommands.h"
#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Automation/tests/CompletingUserInterface.h"
#include "DRAV/Automation/tests/MtcLoopbackSender.h"
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/interface/PartitionCommands.h"
#include "platform/enums/Errval.h"
#include "platform/midi/MidiDeviceMap.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

class StartedCorePlaybackTest : public DRAVTest {
 protected:
  static constexpr u8 kCode30 = 3;
  static constexpr u32 kPlugin = 0x107;
  static constexpr u32 kFactoryBank = 0;
  static constexpr u32 kFirstProgram = 1;  // what a session falls back to
  static constexpr u32 kStartProgram = 2;  // in force when the session is created
  static constexpr u32 kCueProgram = 3;    // loaded before the pass, so the pass records it
  static constexpr const char* kCable = "loop:playback-mtc";
  static constexpr s32 kFramesPerSecond = 30;

  void SetUp() override {
    DRAVTest::SetUp();
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, kCable);
  }
  void TearDown() override {
    mUi.reset();
    DRAVTest::TearDown();
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, "");
  }

  // Unit 0 as four stereo machines.
  cDRAV* StartCore() {
    cDRAV* drav = MakeCore(1);
    EXPECT_EQ(drav->Startup(), 0);
    EXPECT_EQ(drav->RestorePowerupState(), 0);
    // A core that restores a stored System.cfg has its card divided already.
    if (drav->GetSystemDatabase()->CurrentPartitionGroup(0) != 0) {
      EXPECT_TRUE(SplitIntoStereoMachines(drav));
    }
    return drav;
  }

  // A first core stores three programs of the plug-in's algorithm in a register bank; the
  // files become the first stereo factory bank, which the next core reads at start-up.
  void MakeFactoryPrograms() {
    TestPluginFolder plugins(mRoot);
    plugins.Add("plugin_0107", "a.so");
    cDRAV* drav = StartCore();
    const u32 tag = drav->GetSystemDatabase()->CurrentPartitionTag(0, 0);
    cLoadRawAlgorithmCommand load(0, tag, kPlugin);
    ASSERT_EQ(Send(drav, &load), 0);
    for (u32 program : {kFirstProgram, kStartProgram, kCueProgram}) {
      cSaveProgramCommand save(0, tag, FIRST_REGISTER_BANK, program, "Room", "factory", REGISTER_USER, true);
      ASSERT_EQ(Send(drav, &save), 0);
    }
    const char drive = drav->GetSystemDrive()[0];
    drav->DeleteDRAV();
    mCard.reset();
    namespace fs = std::filesystem;
    const fs::path registers = mRoot + "/F/Orvex/Drive" + drive + "/UserPresets/000.bnk";
    const fs::path factory = mRoot + "/" + drive + "/Orvex/FactoryPresets/Stereo/000.bnk";
    fs::create_directories(factory);
    for (const char* name : {"001.pre", "002.pre", "003.pre"}) {
      fs::copy_file(registers / name, factory / name);
      fs::remove(registers / name);
    }
  }

  // Runs time code from `first` to `last` and waits for the silence after it to stop the
  // core's axis (which commits a pass); answers the frame it stopped at, which is the end of
  // the run when the axis followed it (-1 with a failure otherwise).
  s32 RunTimecode(s32 first, s32 last) {
    constexpr s32 kSlack = 4;
    cAutomationEngine* engine = mDrav->GetAutomation();
    if (!mMtc.Run(first, last + 2)) {
      ADD_FAILURE() << "nothing listens on the cable";
      return -1;
    }
    TIMECODE_STATUS time = 0;
    TIMECODE_RATE rate{};
    if (!Eventually([&] { return !engine->FetchTimecode(&time, &rate); })) {
      ADD_FAILURE() << "the axis did not stop";
      return -1;
    }
    const s32 stopped = TimecodeToFrames(time, ARITHMETIC_30);
    if (stopped < last - kSlack || stopped > last + kSlack) {
      ADD_FAILURE() << "the axis stopped at " << stopped << ", not at the run's end " << last;
      return -1;
    }
    return stopped;
  }

  std::vector<u8> WorkingFile() const {
    std::ifstream in(mRoot + "/F/Orvex/Drive" + mDrav->GetSystemDrive()[0] + "/Auto/Temp/Prog_00_00.mvx",
                     std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
  }

  static s32 Second(s32 seconds) { return seconds * kFramesPerSecond; }
  // The frame at which an event of the file starts.
  static s32 FrameOf(const AUTOMATION_EVENT& event) {
    return TimecodeToFrames(TicksToTimecode(event.start, 0, SessionConversion(TIMECODE_RATE_30)), ARITHMETIC_30);
  }

  // A started core, its card divided, the factory programs in place, a user interface and
  // the time-code cable; machine 0 plays the start program.
  void StartWithUserInterface() {
    ASSERT_NO_FATAL_FAILURE(MakeFactoryPrograms());
    mDrav = StartCore();
    mDatabase = mDrav->GetSystemDatabase();
    mUi = std::make_unique<cCompletingUserInterface>(mDrav);
    ASSERT_EQ(0, mUi->Startup());
    ASSERT_TRUE(mUi->ConnectToCommandProcessor());
    ASSERT_TRUE(mMtc.Open(kCable));
    ASSERT_EQ(0, mUi->LoadProgram(0, 0, kFactoryBank, kStartProgram, REGISTER_CURRENT_SET));
    ASSERT_TRUE(Eventually([&] { return Plays(kStartProgram, false); }));
  }

  // Creates a session and records a pass of about three seconds on machine 0 with the cue
  // program and the mute set before it; `cueFrame` is the frame the pass wrote them at (its
  // first), read from the committed file.
  void RecordCuePass(s32* cueFrame) {
    ASSERT_EQ(0, mUi->CreateSession());
    ASSERT_EQ(0u, mUi->NextResult());
    ASSERT_EQ(0, mUi->SetCurrentSessionTimecodeRate(TIMECODE_RATE_30));
    // Time code moves the axis away from the session's start, where the first program
    // change stands (a pass starting there would write that program again); then the
    // user's program and mute, set while nothing plays, are the ones in force when the
    // pass starts.
    const s32 stopped = RunTimecode(Second(5), Second(6));
    ASSERT_GE(stopped, 0);
    ASSERT_EQ(0, mUi->LoadProgram(0, 0, kFactoryBank, kCueProgram, REGISTER_CURRENT_SET));
    ASSERT_EQ(0, mUi->SetPartitionMute(0, 0, true));
    ASSERT_TRUE(Eventually([&] { return Plays(kCueProgram, true); }));
    ASSERT_EQ(0, mUi->SetAutomationPartitionState(0, 0, PARTITION_WRITE_PASS));
    ASSERT_EQ(0, mUi->SetAutomationMasterState(AUTOMATION_WRITE));
    const s32 start = stopped + Second(5);
    ASSERT_GE(RunTimecode(start, start + Second(3)), 0);
    UNDO_STATUS undo = UNDO_NONE;
    ASSERT_TRUE(Eventually([&] {
      return mDatabase->GetAutomationUndoStatus(0, 0, &undo) == 0 && undo == UNDO_AVAILABLE;
    }));

    // The committed file: the session's first program and mute at 0, the pass's at its
    // first frame, which lies in the time code the pass ran through.
    mCommitted = WorkingFile();
    ASSERT_EQ(0, CheckProgramFile(mCommitted));
    const PROGRAM_FILE_HEADER header = GetHeader(mCommitted.data());
    ASSERT_EQ(2u, header.programCount);
    ASSERT_EQ(2u, header.muteCount);
    const AUTOMATION_EVENT first = GetEvent(&mCommitted[PROGRAM_FILE_HEADER_SIZE]);
    const AUTOMATION_EVENT cue = GetEvent(&mCommitted[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE]);
    const AUTOMATION_EVENT firstMute = GetEvent(&mCommitted[header.muteOffset]);
    const AUTOMATION_EVENT cueMute = GetEvent(&mCommitted[header.muteOffset + AUTOMATION_EVENT_SIZE]);
    EXPECT_EQ(0u, first.start);
    EXPECT_EQ(kStartProgram, first.value);
    EXPECT_EQ(0u, firstMute.value);
    EXPECT_EQ(kCueProgram, cue.value);
    EXPECT_EQ(kFactoryBank, cue.bank);
    EXPECT_EQ(1u, cueMute.value);
    EXPECT_EQ(cue.start, cueMute.start);
    *cueFrame = FrameOf(cue);
    ASSERT_GE(*cueFrame, start);
  }

  // Machine 0 taken out of automation (at once: the master state reaches the machines only
  // at the axis' next step) takes the user's load and mute; then, reading again, it plays
  // its automation from five seconds before the cue: the session's first program, unmuted,
  // until the time code passes the cue, then the cue program, muted.
  void PlayThroughCue(s32 cueFrame) {
    ASSERT_EQ(0, mUi->SetAutomationPartitionState(0, 0, PARTITION_NOT_AUTOMATED));
    ASSERT_EQ(0, mUi->LoadProgram(0, 0, kFactoryBank, kFirstProgram, REGISTER_CURRENT_SET));
    ASSERT_EQ(0, mUi->SetPartitionMute(0, 0, false));
    ASSERT_TRUE(Eventually([&] { return Plays(kFirstProgram, false); }));
    ASSERT_EQ(0, mUi->SetAutomationMasterState(AUTOMATION_READ));
    ASSERT_EQ(0, mUi->SetAutomationPartitionState(0, 0, PARTITION_AUTOMATION_READ));

    ASSERT_GE(RunTimecode(cueFrame - Second(5), cueFrame - 10), 0);
    EXPECT_TRUE(Eventually([&] { return Plays(kStartProgram, false); }))
        << "before the recorded time the session's first program plays" << Describe();
    EXPECT_EQ(ERRVAL_AUTOMATION_DRIVEN,
              mUi->LoadProgram(0, 0, kFactoryBank, kFirstProgram, REGISTER_CURRENT_SET));
    ASSERT_GE(RunTimecode(cueFrame - Second(1), cueFrame + Second(1)), 0);
    EXPECT_TRUE(Eventually([&] { return Plays(kCueProgram, true); }))
        << "the recorded program and mute once the time code passed them" << Describe();
  }

  // Whether machine 0 runs the factory program, muted or not.
  bool Plays(u32 program, bool muted) const {
    return mDatabase->CurrentAlgorithmID(0, 0) == static_cast<s32>(kPlugin) &&
           mDatabase->CurrentBank(0, 0) == static_cast<s32>(kFactoryBank) &&
           mDatabase->CurrentPreset(0, 0) == static_cast<s32>(program) &&
           mDatabase->GetPartitionMute(0, 0) == muted;
  }
  // What machine 0 runs, for failure messages.
  std::string Describe() const {
    return " (algorithm " + std::to_string(mDatabase->CurrentAlgorithmID(0, 0)) + ", program " +
           std::to_string(mDatabase->CurrentBank(0, 0)) + "/" + std::to_string(mDatabase->CurrentPreset(0, 0)) +
           (mDatabase->GetPartitionMute(0, 0) ? ", muted)" : ", not muted)");
  }

  cDRAV* mDrav = nullptr;
  cDRAVinternalSystemDatabase* mDatabase = nullptr;
  std::unique_ptr<cCompletingUserInterface> mUi;
  cMtcLoopbackSender mMtc{kCode30, ARITHMETIC_30, kFramesPerSecond};
  std::vector<u8> mCommitted;

};
