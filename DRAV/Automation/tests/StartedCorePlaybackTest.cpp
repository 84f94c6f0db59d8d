// Sessions recorded against MIDI time code on a started core and played back: a pass
// records the program and mute the user set before it (a user's change during a pass is
// refused) at the pass's first frame; playback from before that time keeps the session's
// first program and loads the recorded one, muted, once the time code passes it.
#include "DRAV/Automation/tests/PlaybackCoreFixture.h"

namespace {

// Time-code program and mute items reach the playing machine within the session.
TEST_F(StartedCorePlaybackTest, APlayingSessionLoadsTheRecordedProgramAndMuteAtTheirTime) {
  ASSERT_NO_FATAL_FAILURE(StartWithUserInterface());
  s32 cueFrame = 0;
  ASSERT_NO_FATAL_FAILURE(RecordCuePass(&cueFrame));
  ASSERT_NO_FATAL_FAILURE(PlayThroughCue(cueFrame));
  ASSERT_EQ(0, mUi->ExitSession());
  ASSERT_EQ(0u, mUi->NextResult());
}

// The pass survives a save, an exit and an open: the reopened session plays it.
TEST_F(StartedCorePlaybackTest, AReopenedSessionLoadsTheRecordedProgramAtItsTime) {
  ASSERT_NO_FATAL_FAILURE(StartWithUserInterface());
  s32 cueFrame = 0;
  ASSERT_NO_FATAL_FAILURE(RecordCuePass(&cueFrame));
  ASSERT_EQ(0, mUi->SaveSession(1, 2, "Cue list", "Recorded from MTC"));
  ASSERT_EQ(0u, mUi->NextResult());
  ASSERT_EQ(0, mUi->ExitSession());
  ASSERT_EQ(0u, mUi->NextResult());
  EXPECT_EQ(0, mUi->SetPartitionMute(0, 0, false)) << "after the exit the user drives the machine";
  ASSERT_EQ(0, mUi->OpenSession(1, 2));
  ASSERT_EQ(0u, mUi->NextResult());
  EXPECT_EQ(mCommitted, WorkingFile());
  ASSERT_TRUE(Eventually([&] { return Plays(kStartProgram, false); }))
      << "the reopened session starts with its first program" << Describe();
  ASSERT_NO_FATAL_FAILURE(PlayThroughCue(cueFrame));
  ASSERT_EQ(0, mUi->ExitSession());
  ASSERT_EQ(0u, mUi->NextResult());
}

}  // namespace
