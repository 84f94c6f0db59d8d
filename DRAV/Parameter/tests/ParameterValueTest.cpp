// Setting, clipping and displaying values through the parameter commands, and following
// MIDI control, masters and global values.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "DRAV/Parameter/cStub.h"
#include "DRAV/Parameter/tests/ParameterDoubles.h"
#include "platform/enums/Errval.h"

namespace {

// Range -20..100: a value at the maximum is accepted and mirrored into the automation slot.
TEST(ParameterValue, RangeIsEnforcedAndTheAutomationRecordFollows) {
  Machine m({Row("Level", -20, 100, 10)});
  ASSERT_EQ(0, m.Build());
  PARAMETER_AUTOMATION_SLOT& slot = m.slots[0];

  s16 inForce = 0;
  EXPECT_EQ(0, m.SetValue(0, 100, 9, 0, false, &inForce));
  EXPECT_EQ(100, inForce);
  EXPECT_EQ(100, m.At(0)->GetValue());
  EXPECT_EQ(100, slot.currentValue);
  EXPECT_EQ(100, slot.recordValue);
  EXPECT_EQ(1, slot.changed);
  // The maximum of the range maps to MIDI 127.
  EXPECT_EQ(127, slot.midiImage);
  EXPECT_EQ(1, m.changed);
  // The automation record lock is not left held after the set.
  EXPECT_EQ(0, m.partition.held);

  slot.changed = 0;
  m.changed = 0;
  const int grabs = m.partition.grabs;
  for (s16 refused : {s16(101), s16(-21)}) {
    // The values one past each end are both refused, and the value in force stays 100.
    EXPECT_EQ(ERRVAL_PARAM_OUT_OF_RANGE, m.SetValue(0, refused, 9, 0, false, &inForce));
    EXPECT_EQ(100, inForce);
  }
  EXPECT_EQ(100, m.At(0)->GetValue());
  EXPECT_EQ(0, slot.changed);
  EXPECT_EQ(0, m.changed);
  // A refused value never takes the automation record lock.
  EXPECT_EQ(grabs, m.partition.grabs);

  // In compare mode a set is refused with its own code, and the value stays unchanged.
  EXPECT_EQ(ERRVAL_COMPARE_MODE, m.SetValue(0, 5, 9, 0, true));
  EXPECT_EQ(100, m.At(0)->GetValue());
}

TEST(ParameterValue, PlaybackRefusesTheMoveAndTellsTheMover) {
  ParameterAttachmentStructure mine{}, other{};
  Machine m({Row("Level", 0, 100, 10)});
  ASSERT_EQ(0, m.Build());
  ASSERT_EQ(0, m.Command(CMD_ATTACH_PARAMETER, 0, &other, 4));
  ASSERT_EQ(0, m.Command(CMD_ATTACH_PARAMETER, 0, &mine, 9));
  mine.changed = other.changed = 0;
  // With playback active, a move from a driver is refused.
  m.slots[0].playbackState = 1;

  // Only the mover's record hears of the refusal, marked as its own move by this driver; the other
  // record stays silent.
  EXPECT_EQ(ERRVAL_AUTOMATION_ACTIVE, m.SetValue(0, 50, 9, mine.driverTag));
  EXPECT_EQ(10, m.At(0)->GetValue());
  EXPECT_EQ(0, m.partition.held);
  EXPECT_EQ(1, mine.changed);
  EXPECT_EQ(1, mine.ownMove);
  EXPECT_EQ(1, mine.thisDriver);
  EXPECT_EQ(0, other.changed);
  m.owner.DetachParameterList();
}

TEST(ParameterValue, AChangeReachesEveryRecordWithWhoMadeIt) {
  ParameterAttachmentStructure mine{}, other{};
  Machine m({Row("Level", 0, 100, 10)});
  ASSERT_EQ(0, m.Build());
  ASSERT_EQ(0, m.Command(CMD_ATTACH_PARAMETER, 0, &mine, 9));
  ASSERT_EQ(0, m.Command(CMD_ATTACH_PARAMETER, 0, &other, 4));
  EXPECT_EQ(1, mine.attached);
  EXPECT_EQ(0, mine.changed);
  // Each attach gets its own driver tag. The owner class and tags come from TestOwner.
  EXPECT_NE(mine.driverTag, other.driverTag);
  EXPECT_EQ(6u, mine.ownerClass);
  EXPECT_EQ(77u, mine.partitionTag);
  EXPECT_EQ(55u, mine.algorithmTag);
  EXPECT_STREQ("Level", mine.info.shortName);
  EXPECT_EQ(100, mine.info.maximum);
  // A plain parameter shows Value= followed by the number. Without a master, the percent is 100
  // and the button increment is 1.
  EXPECT_STREQ("Value=10", mine.shortDisplay);
  EXPECT_EQ(100, mine.masterPercent);
  EXPECT_EQ(1, mine.buttonIncrement);

  ASSERT_EQ(0, m.SetValue(0, 40, 9, mine.driverTag));
  for (ParameterAttachmentStructure* r : {&mine, &other}) {
    EXPECT_EQ(1, r->changed);
    EXPECT_EQ(40, r->state.value);
    // The proportion 0.4 is 40 over the 0..100 span.
    EXPECT_DOUBLE_EQ(0.4, r->state.compositeValue);
    EXPECT_EQ(1, r->state.changedSinceStored);
    EXPECT_STREQ("Value=40", r->shortDisplay);
  }
  // Only the record whose driver tag came with the set is marked as the mover.
  EXPECT_EQ(1, mine.ownMove);
  EXPECT_EQ(1, mine.thisDriver);
  EXPECT_EQ(0, other.ownMove);
  EXPECT_EQ(0, other.thisDriver);
  m.owner.DetachParameterList();
  EXPECT_EQ(0, mine.attached);
}

TEST(ParameterValue, DisplayTextsStayInsideTheirFields) {
  Machine m({Row("Level", -32768, 32767, 0), Row("Slot", 0, 0, 0, 0, PARAMETER_NO_MASTER,
                                                CreateStub)});
  ASSERT_EQ(0, m.Build());
  cParameterCommand command(CMD_GET_PARAMETER_DISPLAY, TARGET_ALGORITHM, 1, 77, 55, 1, 0, 0,
                            s16(-32768), 0);
  ASSERT_EQ(0, m.owner.ParameterCommand(&command, false));
  // The lowest s16, -32768, displays in exactly 8 characters.
  EXPECT_EQ(8u, std::strlen(command.displayText));

  // The short display field is exactly 9 bytes; the sanitizer catches a longer write.
  auto field = std::make_unique<char[]>(cParameter::SHORT_DISPLAY_SIZE);
  ASSERT_EQ(0, m.SetValue(0, -1));
  m.At(0)->GetVexilDisplay(field.get());
  EXPECT_EQ(8u, std::strlen(field.get()));

  // The stub row displays as empty text.
  m.At(1)->GetVexilDisplay(field.get());
  EXPECT_STREQ("", field.get());

  cParameterCommand above(CMD_GET_PARAMETER_DISPLAY, TARGET_ALGORITHM, 1, 77, 55, 1, 0, 1,
                          s16(1), 0);
  // The stub's range is 0..0, so asking for the display of 1 is out of range.
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, m.owner.ParameterCommand(&above, false));
}

TEST(ParameterValue, CommandsForMissingOrUnknownThingsAreRefused) {
  Machine m({Row("Level", 0, 100, 10)});
  ASSERT_EQ(0, m.Build());
  // Index 1 lies past the end of a one-row list.
  EXPECT_EQ(ERRVAL_NO_PARAMETER, m.SetValue(1, 5));
  ParameterAttachmentStructure record{};
  cParameterCommand unknown(CMD_LOAD_PROGRAM, TARGET_ALGORITHM, 1, 77, 55, 1, 0, 0, &record);
  EXPECT_EQ(ERRVAL_UNDEFINED, m.owner.ParameterCommand(&unknown, false));

  // A parameter that was never built from a row refuses commands.
  cParameter unbuilt;
  EXPECT_EQ(ERRVAL_PARAM_INVALID, unbuilt.CommandProcessor(&unknown, false));
}

struct MidiCase {
  s16 minimum, maximum, midi, expected;
};

TEST(ParameterValue, MidiControlMapsTheFullControllerRange) {
  // MIDI 64 lands on 50 over 0..100. MIDI 0 and 127 give the two ends of each range, and a 0..0
  // range stays at 0.
  const MidiCase cases[] = {
      {0, 100, 127, 100}, {0, 100, 0, 0}, {0, 100, 64, 50},
      {-47, 47, 127, 47}, {-47, 47, 0, -47}, {0, 0, 127, 0},
  };
  for (const MidiCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " midi " << c.midi);
    // Starts at 0 for ranges that begin at 0 and at 1 for the signed range.
    Machine m({Row("Level", c.minimum, c.maximum, c.minimum == 0 ? 0 : 1)});
    ASSERT_EQ(0, m.Build());
    m.slots[0].deliveredValue = c.midi;
    m.slots[0].newValueWaiting = 1;
    // A MIDI run consumes the waiting value and clears its flag.
    m.owner.RunMidiParameters();
    EXPECT_EQ(c.expected, m.At(0)->GetValue());
    EXPECT_EQ(0, m.slots[0].newValueWaiting);
  }
}

TEST(ParameterValue, TimecodePlaybackTakesTheDeliveredValueOnlyWhilePlaying) {
  Machine m({Row("Level", 0, 100, 10)});
  ASSERT_EQ(0, m.Build());
  m.slots[0].deliveredValue = 70;
  m.slots[0].newValueWaiting = 1;
  // Without playback no delivered value is taken.
  m.owner.RunTimecodeParameters(false);
  EXPECT_EQ(10, m.At(0)->GetValue());
  m.owner.RunTimecodeParameters(true);
  EXPECT_EQ(10, m.At(0)->GetValue()) << "a forced run leaves a parameter playback does not drive";
  m.slots[0].playbackState = 1;
  m.owner.RunTimecodeParameters(false);
  EXPECT_EQ(70, m.At(0)->GetValue());
  m.slots[0].deliveredValue = 500;
  m.owner.RunTimecodeParameters(true);
  // The delivered 500 is held to the maximum of 100.
  EXPECT_EQ(100, m.At(0)->GetValue());
}

struct MasterCase {
  s16 master;
  double scale;
  u16 increment;
  u16 percent;
};

TEST(ParameterValue, AMasterScalesItsSlaves) {
  // A master at 50 halves the slave, at 100 leaves it whole, and at 0 zeroes it. The increment and
  // percent follow as 2 and 50, 1 and 100, then 0 and 0.
  const MasterCase cases[] = {{50, 0.5, 2, 50}, {100, 1.0, 1, 100}, {0, 0.0, 0, 0}};
  for (const MasterCase& c : cases) {
    SCOPED_TRACE(c.master);
    ParameterAttachmentStructure record{};
    // Master index 0 makes row 1 a slave of row 0.
    Machine m({Row("Master", 0, 100, 20), Row("Slave", 0, 100, 80, 0, 0)});
    ASSERT_EQ(0, m.Build());
    ASSERT_TRUE(m.At(1)->IsSlave());
    ASSERT_EQ(0, m.Command(CMD_ATTACH_PARAMETER, 1, &record));
    // Running the list first means the dirty and moved-by-master flags checked below come from the
    // master's change.
    ASSERT_EQ(0, m.owner.SystemRunParameterList(false, nullptr));
    record.changed = 0;

    m.SetValue(0, c.master);
    cParameter* slave = m.At(1);
    EXPECT_DOUBLE_EQ(c.scale, slave->GetMasterScale());
    EXPECT_TRUE(slave->IsDirty());
    EXPECT_TRUE(slave->MovedByMaster());
    EXPECT_EQ(c.increment, record.buttonIncrement);
    EXPECT_EQ(c.percent, record.masterPercent);
    EXPECT_EQ(1, record.changed);
    EXPECT_EQ(1, record.movedByMaster);
    m.owner.DetachParameterList();
  }
}

TEST(ParameterValue, AParameterWithoutRangeNeverDividesByZero) {
  // A 0..0 stub acts as master of a 0..100 slave.
  Machine m({Row("Stub", 0, 0, 0, 0, PARAMETER_NO_MASTER, CreateStub),
             Row("Slave", 0, 100, 50, 0, 0)});
  ASSERT_EQ(0, m.Build());
  EXPECT_DOUBLE_EQ(0.0, m.At(0)->GetCompositeValue());
  EXPECT_EQ(0, m.SetValue(0, 0));
  m.slots[0].deliveredValue = 127;
  m.slots[0].newValueWaiting = 1;
  m.owner.RunMidiParameters();
  // Full MIDI on a zero-span master gives ratio 0 and scale 0.
  EXPECT_DOUBLE_EQ(0.0, m.At(0)->GetMasterRatio());
  EXPECT_DOUBLE_EQ(0.0, m.At(1)->GetMasterScale());
}

TEST(ParameterValue, GlobalValuesAreFollowedAndLeft) {
  Machine m({Row("Mix", 0, 100, 30, 0, PARAMETER_NO_MASTER, CreateGlobalMix)});
  ASSERT_EQ(0, m.Build());
  cParameter* mix = m.At(0);

  // Switching the flag on and resetting makes the parameter global: its value 30 is copied into
  // global 0, and the slot is marked.
  m.partition.globalMix = true;
  m.owner.ResetGlobalParams(false);
  EXPECT_TRUE(mix->IsGlobalNow());
  EXPECT_EQ(30, m.partition.globals[0]);
  EXPECT_EQ(1, m.slots[0].globalMark);

  ASSERT_EQ(0, m.SetValue(0, 60));
  // A set made while global writes through to the global.
  EXPECT_EQ(60, m.partition.globals[0]);
  m.partition.globals[0] = 75;
  // A forced reset reads the global back into the parameter, giving 75 here.
  m.owner.ResetGlobalParams(true);
  EXPECT_EQ(75, mix->GetValue());

  m.partition.globalMix = false;
  m.owner.ResetGlobalParams(true);
  // Leaving global mode returns the value to 30, the value from before it went global, not the 60
  // set meanwhile. The slot's mark is cleared.
  EXPECT_EQ(30, mix->GetValue());
  EXPECT_EQ(0, m.slots[0].globalMark);
}

}  // namespace
