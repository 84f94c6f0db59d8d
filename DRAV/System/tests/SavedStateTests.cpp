// The saved power-up state of a started core: System.cfg written, read back, checked and
// replaced, the setters that save it, and commands 16 and 17.
#include "DRAV/Presets/PresetFiles.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/System/tests/RecordingUserInterface.h"
#include "DRAV/Unit/UnitRecord.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/enums/Errval.h"
#include "platform/os/tests/RefusingDrive.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {
// The file is an 8-byte header (two u32s: magic, then version, as WriteConfig writes them)
// followed by the raw record; ReadConfig treats any other size as not whole.
constexpr u32 kFileBytes = 8 + sizeof(SYSTEM_STATE);
// All bits set: what a stored selection or program holds when it is off or none;
// GoldenDefaultRecord writes it as four 0xFF bytes.
constexpr u32 kOff = 0xFFFFFFFF;

class SavedStateTest : public DRAVTest {
 protected:
  // Under the fixture's directory F, the drive the fixture names as writeable.
  std::string ConfigPath() const { return mRoot + "/F/Orvex/DriveD/UserPresets/System.cfg"; }

  // The version is always the current one; a test passes another magic to make a damaged file, and
  // the trunc flag replaces any earlier file.
  void WriteConfig(const SYSTEM_STATE& state, u32 magic = SYSTEM_CONFIG_MAGIC) {
    std::filesystem::create_directories(mRoot + "/F/Orvex/DriveD/UserPresets");
    std::ofstream out(ConfigPath(), std::ios::binary | std::ios::trunc);
    const u32 header[2] = {magic, SYSTEM_CONFIG_VERSION};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(&state), sizeof state);
  }
  // The saved record, or null when System.cfg is missing or not whole.
  std::unique_ptr<SYSTEM_STATE> ReadConfig() const {
    // A missing file reads as an empty vector, so the size check below returns null for it too.
    std::ifstream in(ConfigPath(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // Only the size is checked here, not the magic or version.
    if (bytes.size() != kFileBytes) return nullptr;
    auto state = std::make_unique<SYSTEM_STATE>();
    // Skips the 8-byte header and copies the record as it lies in the file.
    std::memcpy(state.get(), bytes.data() + 8, sizeof *state);
    return state;
  }
  // A backplane with the clock card alone: no input or output card to select.
  cDRAV* StartCore(u32 cards) {
    cDRAV* drav = MakeCore(cards);
    // Slot 0 keeps its card. The slots are emptied after MakeCore adds the card but before
    // Startup, so the start-up sees the emptied backplane.
    for (u32 slot = 1; slot < FENN_BACKPLANE_SLOTS; ++slot) mCard->SetSlotId(slot, FENN_EMPTY_SLOT_ID);
    EXPECT_EQ(drav->Startup(), 0);
    return drav;
  }
  // Waits until the saved file says so; false after 20 s.
  bool WaitForSaved(const std::function<bool(const SYSTEM_STATE&)>& condition) const {
    // Polls the file rather than waiting on an event, because the save comes from the core's own
    // work. A half-written file reads as null, and the loop tries again.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      auto saved = ReadConfig();
      if (saved != nullptr && condition(*saved)) return true;
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
  }
  // The result stays kNeverCompleted when the queue refuses the command or 20 s pass, so a timeout
  // never looks like a real result.
  static ERRVAL Send(cDRAV* drav, cCommand* command) {
    void* done = CreateCorvathEvent();
    ERRVAL result = kNeverCompleted;
    if (drav->QueueCommand(command, done, 2) && WaitForCorvathEvent(done, 20000)) result = command->result;
    DeleteCorvathEvent(done);
    return result;
  }
  static ERRVAL SetMute(cDRAV* drav, bool mute) {
    cSetSystemMuteCommand command(mute);
    return Send(drav, &command);
  }
};

// Unit 0's record of group 1 at normal speed in a fresh file: no backplane card, so every
// selection is off; machines 0 and 1 hold program (0, 1), the two slots beyond them none.
std::vector<u8> GoldenDefaultRecord() {
  std::vector<u8> bytes;
  // Least significant byte first: 1 becomes 01 00 00 00.
  auto put = [&](u32 value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<u8>(value >> (8 * i)));
  };
  // Each side is 24 u32s (96 bytes): eight positions off, channels 0 to 7, and eight entries with
  // no I/O card.
  for (int side = 0; side < 2; ++side) {
    for (u32 k = 0; k < 8; ++k) put(kOff);
    for (u32 k = 0; k < 8; ++k) put(k);
    for (u32 k = 0; k < 8; ++k) put(IO_CARD_NONE);
  }
  // Each machine is 8 bytes of program plus 104 zero bytes (112 in all); 2 × 96 + 4 × 112 = 640,
  // the record size the first test slices by.
  for (u32 machine = 0; machine < 4; ++machine) {
    put(machine < 2 ? 0 : kOff);
    put(machine < 2 ? 1 : kOff);
    bytes.resize(bytes.size() + 104, 0);
  }
  return bytes;
}
}  // namespace

TEST_F(SavedStateTest, AFreshRootRestoresTheDefaultsAndWritesThem) {
  cDRAV* drav = StartCore(2);
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  EXPECT_EQ(std::filesystem::file_size(ConfigPath()), kFileBytes);
  std::ifstream in(ConfigPath(), std::ios::binary);
  std::vector<u8> bytes((std::istreambuf_iterator<char>(in)), {});
  // Bytes 656 to 1295: after the 8-byte file header, 8 further bytes and one whole 640-byte
  // record, the next 640 bytes are compared with the golden record.
  const std::vector<u8> slot(bytes.begin() + 8 + 8 + 640, bytes.begin() + 8 + 8 + 2 * 640);
  EXPECT_EQ(slot, GoldenDefaultRecord());
  auto state = ReadConfig();
  ASSERT_NE(state, nullptr);
  // All three units' normal groups hold 1, although only two cards are present; ioUnitCount
  // follows the card count.
  for (u32 unit = 0; unit < 3; ++unit) EXPECT_EQ(state->normalGroup[unit], 1u);
  EXPECT_EQ(state->ioUnitCount, 2u);
  for (u32 unit = 0; unit < 2; ++unit) EXPECT_EQ(drav->FindUnit(unit)->GetPartitionGroup(), 1u);
}

// The defaults that replace a missing System.cfg are written by the core's one writer: on a
// read-only or full drive every user interface is told why they were not saved, and the
// restore goes on.
TEST_F(SavedStateTest, DefaultsThatCannotBeWrittenAreToldWithTheSystemsReason) {
  // The reasons are the system's standard texts for the read-only and no-space errors, which the
  // message must carry word for word.
  const struct {
    DRIVE_FAULT fault;
    const char* reason;
  } faults[] = {{DRIVE_FAULT::READ_ONLY, "Read-only file system"}, {DRIVE_FAULT::FULL, "No space left on device"}};
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.reason);
    std::filesystem::remove(ConfigPath());  // the core before this one saved its state
    cDRAV* drav = StartCore(1);
    {
      // The interface is scoped so that it disconnects before DeleteDRAV, while the core still
      // exists.
      cRecordingUserInterface ui(drav);
      ASSERT_TRUE(ui.ConnectToCommandProcessor());
      {
        // The drive refuses writes only inside this block, so only the restore meets the fault.
        cRefusingDrive refusing('F', fault.fault);
        EXPECT_EQ(drav->RestorePowerupState(), 0);
      }
      const std::string told = std::string("text ERROR: System Settings Not Saved (") + fault.reason +
                               ")\nPress OK to continue";
      const std::vector<std::string> lines = ui.Lines();
      // The reason must be told exactly once, not once per failed write.
      EXPECT_EQ(1, std::count(lines.begin(), lines.end(), told)) << ::testing::PrintToString(lines);
      EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
      EXPECT_EQ(drav->FindUnit(0)->GetPartitionGroup(), 1u);
    }
    drav->DeleteDRAV();
  }
}

TEST_F(SavedStateTest, StoredGroupsOutsideTheirTablesComeBackAsTheDefaults) {
  auto stored = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(stored.get());
  stored->ioUnitCount = 1;
  // Group 9 lies outside the normal-speed table and 70 outside the double-speed one; they come
  // back as 1 and 65.
  stored->normalGroup[0] = 9;
  stored->doubleGroup[0] = 70;
  WriteConfig(*stored);
  cDRAV* drav = StartCore(1);
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  EXPECT_EQ(drav->FindUnit(0)->GetPartitionGroup(), 1u);
  // Changing the mute after the restore makes the core save, so the file then shows the corrected
  // groups.
  ASSERT_EQ(SetMute(drav, true), 0);
  auto saved = ReadConfig();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->normalGroup[0], 1u);
  EXPECT_EQ(saved->doubleGroup[0], 65u);
  EXPECT_EQ(saved->systemMute, 1);
}

TEST_F(SavedStateTest, ADamagedFileIsReplacedAndTemporaryProgramsGo) {
  auto stored = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(stored.get());
  stored->systemMute = 1;
  // A magic other than SYSTEM_CONFIG_MAGIC marks the file as damaged; its stored mute of 1 must
  // not survive the replacement.
  WriteConfig(*stored, 0x12345678);
  const std::string temporary = mRoot + "/F/Orvex/DriveD/UserPresets/CMP01.pre";
  // A temporary program file beside System.cfg, which the replacement must delete.
  std::ofstream(temporary) << "program";
  cDRAV* drav = StartCore(1);
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  EXPECT_FALSE(std::filesystem::exists(temporary));
  auto saved = ReadConfig();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->systemMute, 0);
  EXPECT_EQ(saved->ioUnitCount, 1u);
}

TEST_F(SavedStateTest, DamagedValuesAreCheckedBeforeTheRestoreUsesThem) {
  auto stored = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(stored.get());
  stored->ioUnitCount = 1;
  // Every value below is out of its range: at start the input card count 7 becomes 0, word-clock
  // source 9 becomes 1, flywheel compensation 1000 becomes 0 and safe mode 3 becomes 0.
  stored->ioInputCardCount = 7;
  stored->ioOutputCardCount = 7;
  stored->wordclockSource = 9;
  stored->flywheelCompensation = 1000;
  stored->safeMode = 3;
  WriteConfig(*stored);
  cDRAV* drav = StartCore(1);
  // Corrected and saved at start, before the restore reads the file.
  auto checked = ReadConfig();
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(checked->wordclockSource, 1u);
  EXPECT_EQ(checked->flywheelCompensation, 0u);
  EXPECT_EQ(checked->safeMode, 0);
  EXPECT_EQ(checked->ioInputCardCount, 0u);
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  EXPECT_EQ(drav->FindUnit(0)->GetPartitionGroup(), 1u);
  EXPECT_EQ(drav->GetSystemDatabase()->GetAutomationFlywheelCompensation(), 0);
  EXPECT_FALSE(drav->GetSystemDatabase()->GetAutomationSafeMode());
}

// A file from a session open that stored its machine files' starts in the slots beyond a
// group's machines (a program event's "none" widened to 65535 and 255) holds none there
// again after the start; the machines' own programs stay.
TEST_F(SavedStateTest, ProgramsStoredWhereAGroupHasNoMachineAreClearedAtStart) {
  auto stored = std::make_unique<SYSTEM_STATE>();
  SetSystemStateDefaults(stored.get());
  struct SLOT {
    u32 unit;
    PARTITION_GROUP group;
    bool doubleSpeed;
    u32 machines;
  };
  // Unit 0 in group 1 at normal speed has two machines; unit 2 in group 65 at double speed has
  // one.
  const SLOT slots[] = {{0, 1, false, 2}, {2, 65, true, 1}};
  for (const SLOT& slot : slots) {
    UNIT_RECORD record{};
    ASSERT_EQ(0, LoadUnitRecord(stored.get(), slot.unit, &record, slot.group, slot.doubleSpeed));
    // Only the slots from the group's machine count up to UNIT_RECORD_PARTITIONS are overwritten;
    // the machines' own programs stay at their defaults of (0, 1).
    for (u32 p = slot.machines; p < UNIT_RECORD_PARTITIONS; ++p) {
      record.partitions[p].programFamily = 0xFFFF;
      record.partitions[p].programNumber = 0xFF;
    }
    ASSERT_EQ(0, StoreUnitRecord(stored.get(), slot.unit, record, slot.group, slot.doubleSpeed));
  }
  WriteConfig(*stored);

  cDRAV* drav = StartCore(1);
  auto checked = std::make_unique<SYSTEM_STATE>();
  // Read through the core's preset library after the start but before the restore, so it is the
  // start that cleared the slots.
  ASSERT_EQ(0, drav->GetPresetLibrary()->ReadSystemConfig(checked.get()));
  for (const SLOT& slot : slots) {
    UNIT_RECORD record{};
    ASSERT_EQ(0, LoadUnitRecord(checked.get(), slot.unit, &record, slot.group, slot.doubleSpeed));
    for (u32 p = 0; p < UNIT_RECORD_PARTITIONS; ++p) {
      const bool machine = p < slot.machines;
      EXPECT_EQ(machine ? 0u : kOff, record.partitions[p].programFamily) << slot.unit << "/" << p;
      EXPECT_EQ(machine ? 1u : kOff, record.partitions[p].programNumber) << slot.unit << "/" << p;
    }
  }
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  EXPECT_EQ(drav->FindUnit(0)->GetPartitionGroup(), 1u);
}

TEST_F(SavedStateTest, TheMuteIsSavedOnlyOnceReadyAndOnlyWhenItChanges) {
  cDRAV* drav = StartCore(1);
  // Muted before the restore: the file written by the restore must still hold 0.
  ASSERT_EQ(SetMute(drav, true), 0);  // before the restore: not kept
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  auto saved = ReadConfig();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->systemMute, 0);
  // The file is removed before each later step, so a save shows up as the file's presence.
  std::filesystem::remove(ConfigPath());
  // The mute changes from 0 to 1, so it is saved.
  ASSERT_EQ(SetMute(drav, true), 0);
  saved = ReadConfig();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->systemMute, 1);
  std::filesystem::remove(ConfigPath());
  // The mute is already 1: nothing changes, so nothing is saved.
  ASSERT_EQ(SetMute(drav, true), 0);
  EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
  ASSERT_EQ(SetMute(drav, false), 0);
  saved = ReadConfig();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->systemMute, 0);
}

TEST_F(SavedStateTest, StoredSelectionsAnswerForTheirSlotOrTheDefaults) {
  cDRAV* drav = StartCore(1);
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  UNIT_INPUT_REQUEST inputs{};
  cGetStoredInputsCommand stored(0, 1, false, &inputs);
  ASSERT_EQ(Send(drav, &stored), 0);
  EXPECT_EQ(inputs.cardPosition[3], kOff);  // the rebuilt file's: no input card present
  EXPECT_EQ(inputs.channel[3], 3u);
  UNIT_OUTPUT_REQUEST outputs{};
  // Group 200 has no stored record, so the defaults answer: card position 0, channel i.
  cGetStoredOutputsCommand unknown(0, 200, false, &outputs);
  ASSERT_EQ(Send(drav, &unknown), 0);
  EXPECT_EQ(outputs.cardPosition[3], 0u);
  EXPECT_EQ(outputs.channel[3], 3u);
  // Both a unit out of range and a null buffer give ERRVAL_OUT_OF_RANGE rather than an answer.
  cGetStoredOutputsCommand unit3(3, 1, false, &outputs);
  EXPECT_EQ(Send(drav, &unit3), ERRVAL_OUT_OF_RANGE);
  cGetStoredInputsCommand noBuffer(0, 1, false, nullptr);
  EXPECT_EQ(Send(drav, &noBuffer), ERRVAL_OUT_OF_RANGE);
}

TEST_F(SavedStateTest, ARestartBringsBackWhatWasLeft) {
  cDRAV* drav = StartCore(2);
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  // Puts unit 1 into group 2.
  cPartitionUnitCommand partition(1, 2);
  ASSERT_EQ(Send(drav, &partition), 0);
  // The unit partitions in the background and saves its group when it has done so.
  ASSERT_TRUE(WaitForSaved([](const SYSTEM_STATE& saved) { return saved.normalGroup[1] == 2; }));
  // Word-clock source 0 differs from the default of 1 that the checks restore, so finding it after
  // the restart shows it was saved.
  cSetWordclockSourceCommand clock(WORD_CLOCK_SOURCE{0}, false);
  ASSERT_EQ(Send(drav, &clock), 0);
  ASSERT_EQ(SetMute(drav, true), 0);
  // The next StartCore starts a second core on the same root and reads only what this one left in
  // System.cfg.
  drav->DeleteDRAV();

  drav = StartCore(2);
  ASSERT_EQ(drav->RestorePowerupState(), 0);
  // Unit 0 was never partitioned and keeps group 1.
  EXPECT_EQ(drav->FindUnit(0)->GetPartitionGroup(), 1u);
  EXPECT_EQ(drav->FindUnit(1)->GetPartitionGroup(), 2u);
  cGetSystemMuteCommand mute;
  ASSERT_EQ(Send(drav, &mute), 0);
  EXPECT_EQ(mute.mute, 1);
  auto saved = ReadConfig();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->wordclockSource, 0u);
  EXPECT_EQ(saved->normalGroup[1], 2u);
}
