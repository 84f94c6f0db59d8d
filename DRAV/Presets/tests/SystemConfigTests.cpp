// System.cfg: reading, writing in one step, checking at start and restoring defaults.
#include "DRAV/Presets/tests/PresetTestSupport.h"
#include "platform/enums/Errval.h"

#include <cerrno>

namespace {
// An 8-byte header (magic, then version) followed by a zero-filled record of the given size; sizes
// other than sizeof(SYSTEM_STATE) make the file's length wrong.
std::vector<u8> ConfigFile(u32 magic, u32 version, size_t recordBytes) {
  std::vector<u8> bytes;
  PutU32(&bytes, magic);
  PutU32(&bytes, version);
  bytes.resize(bytes.size() + recordBytes, 0);
  return bytes;
}
}  // namespace

TEST_F(PresetLibraryTest, SystemConfigIsWrittenWholeAndReadBack) {
  ASSERT_EQ(Start(), 0);
  auto state = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(state.get());
  state->wordclockSource = 3;
  state->normalGroup[2] = 7;
  ASSERT_EQ(mLibrary->WriteSystemConfig(state.get()), 0);
  const std::vector<u8> bytes = ReadBytes(UserPresets() + "/System.cfg");
  // An 8-byte header followed by the whole packed record of 32716 bytes.
  ASSERT_EQ(bytes.size(), 8u + 32716u);
  // Bytes 8 to 11 are wordclockSource 3 in little-endian order, right after the eight header
  // bytes.
  EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + 12),
            (std::vector<u8>{0x21, 0x18, 0x06, 0xEC, 0x02, 0x20, 0x06, 0x03, 3, 0, 0, 0}));
  auto read = std::make_unique<SYSTEM_STATE>();
  ASSERT_EQ(mLibrary->ReadSystemConfig(read.get()), 0);
  EXPECT_EQ(std::memcmp(read.get(), state.get(), sizeof *read), 0);
  EXPECT_EQ(mLibrary->VerifySystemConfig(), 0);
}

TEST_F(PresetLibraryTest, MissingOrDamagedSystemConfigIsReported) {
  ASSERT_EQ(Start(), 0);
  auto state = std::make_unique<SYSTEM_STATE>();
  // With no file, verifying reports ERRVAL_UNDEFINED and reading reports ERRVAL_NOT_FOUND, and
  // neither writes a "system config" entry to the log.
  EXPECT_EQ(mLibrary->VerifySystemConfig(), ERRVAL_UNDEFINED);
  EXPECT_EQ(mLibrary->ReadSystemConfig(state.get()), ERRVAL_NOT_FOUND);
  EXPECT_EQ(ReadLog().find("system config"), std::string::npos);

  // In order: a wrong magic, a wrong version, a record too short, and a record one byte too long.
  const std::vector<u8> damaged[] = {
      ConfigFile(0xEC061822, SYSTEM_CONFIG_VERSION, sizeof(SYSTEM_STATE)),
      ConfigFile(SYSTEM_CONFIG_MAGIC, 0x03062003, sizeof(SYSTEM_STATE)),
      ConfigFile(SYSTEM_CONFIG_MAGIC, SYSTEM_CONFIG_VERSION, 100),
      ConfigFile(SYSTEM_CONFIG_MAGIC, SYSTEM_CONFIG_VERSION, sizeof(SYSTEM_STATE) + 1),
  };
  // Every damage is kept under its own name; no copy replaces an earlier one.
  const char* const copies[] = {"/System.cfg.damaged", "/System.cfg.damaged.2", "/System.cfg.damaged.3",
                                "/System.cfg.damaged.4"};
  for (size_t i = 0; i < std::size(damaged); ++i) {
    WriteBytes(UserPresets() + "/System.cfg", damaged[i]);
    EXPECT_EQ(mLibrary->ReadSystemConfig(state.get()), ERRVAL_FILE_TRUNCATED);
    EXPECT_EQ(mLibrary->VerifySystemConfig(), ERRVAL_FILE_TRUNCATED);
    // After each damaged read and verify, System.cfg is gone, so the next damaged file is written
    // to an empty name.
    EXPECT_FALSE(Exists(UserPresets() + "/System.cfg"));
  }
  for (size_t i = 0; i < std::size(damaged); ++i) EXPECT_EQ(ReadBytes(UserPresets() + copies[i]), damaged[i]);
  EXPECT_NE(ReadLog().find("Testing system config file"), std::string::npos);
  EXPECT_NE(ReadLog().find("UserPresets\\System.cfg is damaged: kept as F:\\Orvex\\DriveD\\UserPresets\\System.cfg.damaged"),
            std::string::npos);
}

TEST_F(PresetLibraryTest, AWriteThatDiesLeavesThePreviousConfigLoadable) {
  ASSERT_EQ(Start(), 0);
  auto state = WriteMutedState();
  state->systemMute = 0;
  {
    // 4096 bytes is less than the 32724-byte file, so the write fails partway through.
    cFileSizeLimit full(4096);
    EXPECT_EQ(mLibrary->WriteSystemConfig(state.get()), ErrvalOfSystemError(EFBIG));
  }
  EXPECT_NE(ReadLog().find("Writing system config file (File too large): ERRVAL_SYSTEM_ERROR"), std::string::npos)
      << ReadLog();
  // A killed write leaves its temporary file behind; the next write is not hindered.
  WriteBytes(UserPresets() + "/System.cfg.new", {1, 2, 3});
  auto read = std::make_unique<SYSTEM_STATE>();
  ASSERT_EQ(mLibrary->ReadSystemConfig(read.get()), 0);
  // The muted config written earlier survives the failed write.
  EXPECT_EQ(read->systemMute, 1);
  ASSERT_EQ(mLibrary->WriteSystemConfig(state.get()), 0);
  ASSERT_EQ(mLibrary->ReadSystemConfig(read.get()), 0);
  EXPECT_EQ(read->systemMute, 0);
}

TEST_F(PresetLibraryTest, RestoreReplacesAMissingConfigWithTheDefaults) {
  ASSERT_EQ(Start(), 0);
  WriteBytes(UserPresets() + "/CMP01.pre", ProgramFile(ProgramPlan{}));
  auto state = std::make_unique<SYSTEM_STATE>();
  // Filling the state with 0xEE shows that the defaults overwrite every field when the file is
  // missing.
  std::memset(state.get(), 0xEE, sizeof *state);
  ASSERT_EQ(mLibrary->RestoreSystemConfig(state.get()), 0);
  EXPECT_EQ(mOwner.defaults, 1);
  EXPECT_EQ(mOwner.saves, 1);  // through the core's writer
  EXPECT_EQ(state->wordclockSource, 1u);
  // Restoring with a missing config also removes the stray program file from UserPresets.
  EXPECT_FALSE(Exists(UserPresets() + "/CMP01.pre"));
  EXPECT_EQ(ReadBytes(UserPresets() + "/System.cfg").size(), 8u + 32716u);
  // A valid file is read as it is.
  state->wordclockSource = 2;
  ASSERT_EQ(mLibrary->WriteSystemConfig(state.get()), 0);
  state->wordclockSource = 0;
  ASSERT_EQ(mLibrary->RestoreSystemConfig(state.get()), 0);
  EXPECT_EQ(state->wordclockSource, 2u);
  EXPECT_EQ(mOwner.defaults, 1);
  // The counters stay at 1, so a valid file is neither defaulted nor saved again.
  EXPECT_EQ(mOwner.saves, 1);
  EXPECT_FALSE(Exists(UserPresets() + "/System.cfg.damaged"));
  // A damaged one is kept beside the defaults that replace it.
  const std::vector<u8> damaged = ConfigFile(SYSTEM_CONFIG_MAGIC, SYSTEM_CONFIG_VERSION, 10);
  WriteBytes(UserPresets() + "/System.cfg", damaged);
  ASSERT_EQ(mLibrary->RestoreSystemConfig(state.get()), 0);
  // A damaged file brings back the defaults, as a missing one does.
  EXPECT_EQ(mOwner.defaults, 2);
  EXPECT_EQ(ReadBytes(UserPresets() + "/System.cfg.damaged"), damaged);
  EXPECT_EQ(ReadBytes(UserPresets() + "/System.cfg").size(), 8u + 32716u);
  EXPECT_NE(ReadLog().find("System.cfg is damaged: kept as"), std::string::npos);
}

TEST_F(PresetLibraryTest, TheCardCheckRewritesACorrectedConfig) {
  ASSERT_EQ(Start(), 0);
  auto state = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(state.get());
  ASSERT_EQ(mLibrary->WriteSystemConfig(state.get()), 0);
  mOwner.correctCards = true;
  // The double's card check changes the state, so verifying saves it through the owner once and
  // the new ioUnitCount reaches the file.
  EXPECT_EQ(mLibrary->VerifySystemConfig(), 0);
  EXPECT_EQ(mOwner.saves, 1);  // through the core's writer
  ASSERT_EQ(mLibrary->ReadSystemConfig(state.get()), 0);
  EXPECT_EQ(state->ioUnitCount, 2u);
}
