/*
 * Mocks each getter of iDRAVsystemDatabase with gmock's MOCK_METHOD, so a test chooses what each
 * getter returns and checks the arguments it receives. A test installs it by pointing a fake
 * core's database field at it before connecting a user interface. Wrapped in StrictMock, any call
 * without a matching EXPECT_CALL fails the test, which proves an accessor never reached the
 * database. Wrapped in NiceMock, calls without an expectation return the return type's default
 * value without complaint, and ON_CALL can give a getter its own default action.
 */
#pragma once
// A system database that records its arguments: every getter is a mock.
#include <gmock/gmock.h>

#include "DRAV/interface/iDRAVsystemDatabase.h"

class MockSystemDatabase : public iDRAVsystemDatabase {
 public:
  // GatedCore gives this getter an ON_CALL default that passes its gate and then returns 1.
  MOCK_METHOD(u32, UnitCount, (), (override));
  MOCK_METHOD(u32, VersionMajor, (), (override));
  MOCK_METHOD(u32, VersionMinor, (), (override));
  MOCK_METHOD(u32, VersionBuild, (), (override));
  MOCK_METHOD(char, BootPartition, (), (override));
  MOCK_METHOD(const char*, VersionDate, (), (override));
  MOCK_METHOD(const char*, VersionTime, (), (override));
  MOCK_METHOD(char, VersionType, (), (override));
  MOCK_METHOD(IO_CARD_IDENTIFIER, DirectCardID, (), (override));
  MOCK_METHOD(const char*, DirectCardName, (), (override));
  // Overloads that share a name, as here and for InputCardName, InputCardID and
  // CurrentAlgorithmParameterCount, are told apart in EXPECT_CALL by the number of arguments
  // given.
  MOCK_METHOD(u32, InputCardCount, (u32), (override));
  MOCK_METHOD(u32, InputCardCount, (), (override));
  MOCK_METHOD(u32, OutputCardCount, (), (override));
  MOCK_METHOD(ERRVAL, InputCardName, (u32, u32, char*, u32), (override));
  MOCK_METHOD(ERRVAL, InputCardName, (u32, char*, u32), (override));
  MOCK_METHOD(IO_CARD_IDENTIFIER, InputCardID, (u32, u32), (override));
  MOCK_METHOD(IO_CARD_IDENTIFIER, InputCardID, (u32), (override));
  MOCK_METHOD(u32, AlgorithmCount, (), (override));
  MOCK_METHOD(s32, AlgorithmID, (u32, PARTITION_TYPE*, const char**), (override));
  // BuiltInAnswers queues two results for this getter, one for each sample-rate choice it asks
  // about.
  MOCK_METHOD(bool, CurrentDoubleSpeed, (), (override));
  MOCK_METHOD(WORD_CLOCK_SOURCE, CurrentWordclockSource, (), (override));
  MOCK_METHOD(SAMPLE_RATE, CurrentSampleRate, (), (override));
  MOCK_METHOD(bool, CurrentLockStatus, (), (override));
  MOCK_METHOD(bool, CurrentJitterStatus, (), (override));
  MOCK_METHOD(u8, CurrentAESValid, (u32), (override));
  MOCK_METHOD(ERRVAL, PartitionGroupInfo, (bool, u32, PARTITION_GROUP*, u32*, char*, u32, char*, u32, PartitionGroupInformation*, u8*, u8*, bool*), (override));
  MOCK_METHOD(ERRVAL, PartitionGroupMachineMask, (bool, u32, u32, u8*), (override));
  MOCK_METHOD(ERRVAL, GetSoftRowData, (u32, u32, u32, SOFT_ROW_SLOT*), (override));
  MOCK_METHOD(const char*, InputCardLongName, (u32, u32), (override));
  MOCK_METHOD(const char*, OutputCardName, (u32), (override));
  MOCK_METHOD(const char*, OutputCardLongName, (u32), (override));
  MOCK_METHOD(u32, CurrentPartitionCount, (u32), (override));
  MOCK_METHOD(PARTITION_GROUP, CurrentPartitionGroup, (u32), (override));
  MOCK_METHOD(PARTITION_TYPE, CurrentPartitionType, (u32, u32), (override));
  MOCK_METHOD(u32, CurrentPartitionTag, (u32, u32), (override));
  MOCK_METHOD(u32, CurrentAlgorithmTag, (u32, u32), (override));
  MOCK_METHOD(u32, CurrentUnitInput, (u32), (override));
  MOCK_METHOD(ERRVAL, CurrentUnitInputs, (u32, UNIT_INPUT_REQUEST*), (override));
  MOCK_METHOD(ERRVAL, CurrentUnitOutputs, (u32, UNIT_OUTPUT_REQUEST*), (override));
  MOCK_METHOD(u32, CurrentAlgorithmParameterCount, (u32, u32, PARAMETER_TYPE), (override));
  MOCK_METHOD(u32, CurrentAlgorithmParameterCount, (u32, u32), (override));
  // The last parameter receives the converted index; tests fill it with SetArgPointee<4> and
  // return 0 for a successful conversion.
  MOCK_METHOD(ERRVAL, ConvertAlgorithmParameterID, (u32, u32, PARAMETER_TYPE, u32, u32*), (override));
  MOCK_METHOD(ERRVAL, CurrentAlgorithmName, (u32, u32, char*, u32), (override));
  // Tests return string literals here, which live for the whole program, so the pointer the user
  // interface hands on stays valid after the mock returns.
  MOCK_METHOD(const char*, CurrentAlgorithmParameterName, (u32, u32, u32), (override));
  MOCK_METHOD(s32, CurrentAlgorithmID, (u32, u32), (override));
  MOCK_METHOD(u32, CurrentAlgorithmVersion, (u32, u32), (override));
  MOCK_METHOD(ERRVAL, CurrentInputParameterName, (u32, u32, u32, char*, u32), (override));
  MOCK_METHOD(ERRVAL, CurrentOutputParameterName, (u32, u32, u32, char*, u32), (override));
  MOCK_METHOD(u32, GetInputParameterID, (u32, u32, u32), (override));
  MOCK_METHOD(u32, GetOutputParameterID, (u32, u32, u32), (override));
  MOCK_METHOD(bool, CurrentPartitionCompareMode, (u32, u32), (override));
  // The user interface's CurrentPartitionMute is answered by this getter.
  MOCK_METHOD(bool, GetPartitionMute, (u32, u32), (override));
  MOCK_METHOD(bool, GetSystemMute, (), (override));
  MOCK_METHOD(bool, GetGlobalMix, (u32, u32), (override));
  MOCK_METHOD(bool, GetGlobalIO, (u32, u32), (override));
  MOCK_METHOD(s32, CurrentBank, (u32, u32), (override));
  MOCK_METHOD(bool, CompareEnabled, (u32, u32), (override));
  MOCK_METHOD(s32, CurrentPreset, (u32, u32), (override));
  MOCK_METHOD(u32, CurrentInputParameterCount, (u32, u32), (override));
  MOCK_METHOD(u32, CurrentOutputParameterCount, (u32, u32), (override));
  MOCK_METHOD(bool, AlgorithmWillRun, (u32, PARTITION_TYPE), (override));
  MOCK_METHOD(bool, TimecodeAutomationEnabled, (), (override));
  // Reports through its pointer argument, which tests fill with SetArgPointee<2>.
  MOCK_METHOD(ERRVAL, GetAutomationUndoStatus, (u32, u32, UNDO_STATUS*), (override));
  MOCK_METHOD(s32, GetAutomationFlywheelCompensation, (), (override));
  MOCK_METHOD(bool, GetAutomationSafeMode, (), (override));
  // A value-returning getter such as this one backs a user interface accessor that writes the
  // value into an out-argument and answers 0.
  MOCK_METHOD(TIMECODE_STATUS, GetSessionOffset, (), (override));
  MOCK_METHOD(TIMECODE_RATE, GetSessionRate, (), (override));
  MOCK_METHOD(AUTOMATION_MASTER_STATE, GetMasterState, (), (override));
  MOCK_METHOD(ERRVAL, GetAutomationPartitionState, (u32, u32, PARTITION_AUTOMATION_STATE*), (override));
  MOCK_METHOD(s32, CurrentSessionBank, (), (override));
  MOCK_METHOD(s32, CurrentSession, (), (override));
  MOCK_METHOD(ERRVAL, GetCurrentSessionName, (char*, u32), (override));
  MOCK_METHOD(ERRVAL, GetCurrentSessionNotes, (char*, u32), (override));
  MOCK_METHOD(ERRVAL, GetAutomationDropInTimes, (TIMECODE_STATUS*, TIMECODE_STATUS*), (override));
  MOCK_METHOD(ERRVAL, GetAutomationDropInEnable, (bool*), (override));
  MOCK_METHOD(u32, GetAutomationPartitionEventCount, (u32, u32), (override));
  MOCK_METHOD(bool, CurrentSessionDirty, (), (override));
  MOCK_METHOD(bool, GetAutomationPartitionSnapEnable, (u32, u32), (override));
  MOCK_METHOD(bool, GetFloppyJob, (u32, FLOPPY_JOB_RECORD*), (override));
};
