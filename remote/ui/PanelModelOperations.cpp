// The panel model's operations with logic of their own: program loads and register stores
// with their timer and questions, store mode, mutes, compare, fine adjustment, texts, the
// wrappers on the current machine and the meters.
#include "remote/ui/cPanelModel.h"

#include "platform/enums/Errval.h"
#include "remote/widgets/cRoutingElement.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr const char* STORE_IN_WRITE = "Storing registers is not allowed when in WRITE";
constexpr const char* STORE_TARGET_TAKEN =
    "Register Already Stored by Another Remote. Next Empty Register Selected.\nPress OK to continue";
constexpr const char* STORE_NO_TARGET_LEFT =
    "Register Already Stored by Another Remote. No Empty Register Left.\nPress OK to continue";
constexpr const char* STORE_IN_SESSION =
    "Register is Being Used in Session. Do you wish to continue saving?\n"
    "Press YES to overwrite register, press NO to cancel";

// OK on a refusal: the action that follows it.
class cThenOnOkCallback : public cConfirmCallback {
 public:
  // Runs the stored action on OK and closes nothing itself.
  explicit cThenOnOkCallback(std::function<void()> then) : mThen(std::move(then)) {}
  void OnSoftKey3() override { mThen(); }

 private:
  std::function<void()> mThen;
};

// OK on the refusal while automation writes: store mode ends.
class cStoreRefusedCallback : public cConfirmCallback {
 public:
  explicit cStoreRefusedCallback(cPanelModel& panel) : mPanel(panel) {}
  void OnSoftKey3() override {
    mPanel.SetStoreMode(false);
    mPanel.MessageBox().Close(false);
  }

 private:
  cPanelModel& mPanel;
};

// YES stores again over the session's use of the register; NO ends store mode.
class cStoreOverSessionCallback : public cConfirmCallback {
 public:
  cStoreOverSessionCallback(cPanelModel& panel, u32 bank, u32 program)
      : mPanel(panel), mBank(bank), mProgram(program) {}
  // YES stores again with force set, so the session's use of the register no longer stops the
  // save.
  void OnSoftKey3() override {
    mPanel.StoreRegister(mBank, mProgram, true);
    mPanel.MessageBox().Close(false);
  }
  void OnSoftKey4() override {
    mPanel.SetStoreMode(false);
    mPanel.MessageBox().Close(false);
  }

 private:
  cPanelModel& mPanel;
  u32 mBank;
  u32 mProgram;
};

// Copies a text of a fixed-size field, never past the field.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  // strnlen stops at N, so a field filled to the end without a terminator gives N characters.
  return std::string(field, strnlen(field, N));
}

}  // namespace

// ---- loads and stores ----

ERRVAL cPanelModel::RequestProgramLoad(u32 bank, u32 program) {
  // The status is set before any check, so a request that fails still shows this text until it is
  // replaced.
  SetStatusText("Loading Program...");
  if (mCurrent.load() < 0) return ERRVAL_UNDEFINED;
  // While the load timer runs, a request is only remembered, with the latest request replacing
  // older ones. The timer restarts and ERRVAL_TRY_AGAIN reports the delay. A load sent at once
  // sets both pending fields to -1.
  if (mLoadTimer.IsRunning()) {
    mPendingBank = static_cast<s32>(bank);
    mPendingProgram = static_cast<s32>(program);
    mLoadTimer.Start();
    return ERRVAL_TRY_AGAIN;
  }
  mPendingBank = mPendingProgram = -1;
  mLoadTimer.Start();
  return mSendLoad(bank, program);
}

ERRVAL cPanelModel::mSendLoad(u32 bank, u32 program) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!CurrentPair(&unit, &partition)) return ERRVAL_UNDEFINED;
  const ERRVAL result = mCore.LoadProgram(unit, partition, bank, program, REGISTER_CURRENT_SET);
  if (result != 0) SetStatusText("Program Not Loadable");
  return result;
}

ERRVAL cPanelModel::StoreRegister(u32 bank, u32 program, bool force, bool emptySlotOnly) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!CurrentPair(&unit, &partition)) return ERRVAL_UNDEFINED;
  // The name and information texts come from the machine record that the register pages fill in.
  const PANEL_MACHINE_RECORD& record = *MachineRecord(unit, partition);
  const ERRVAL result =
      mCore.SaveProgram(unit, partition, bank, program, record.registerName,
                        record.registerInformation, REGISTER_CURRENT_SET, force, emptySlotOnly);
  // OK and TRY_AGAIN return with no box. Automation writing gives an OK box that ends store mode.
  // A referenced register gives a YES/NO question. Any other failure gives a failure box that also
  // ends store mode.
  if (result == ERRVAL_OK || result == ERRVAL_TRY_AGAIN) return result;
  if (result == ERRVAL_AUTOMATION_WRITING) {
    mMessageBox.Ask(STORE_IN_WRITE, {nullptr, nullptr, nullptr, "OK"},
                    std::make_unique<cStoreRefusedCallback>(*this), false);
  } else if (result == ERRVAL_AUTOMATION_REFERENCED) {
    mMessageBox.Ask(STORE_IN_SESSION, {nullptr, nullptr, nullptr, "YES", "NO"},
                    std::make_unique<cStoreOverSessionCallback>(*this, bank, program), false);
  } else {
    // A full or read-only drive: the register keeps what it held.
    ShowFailure("Register Store", result, true);
  }
  return result;
}

// With nextMarked, the next empty register was chosen and store mode stays on. Without it, the OK
// also ends store mode.
void cPanelModel::StoreTargetTaken(bool nextMarked) {
  if (nextMarked) {
    SetStatusText("Register Taken");
    mMessageBox.Ask(STORE_TARGET_TAKEN, {nullptr, nullptr, nullptr, "OK"},
                    std::make_unique<cCloseOnOkCallback>(mMessageBox), false);
  } else {
    SetStatusText("Register Not Stored");
    mMessageBox.Ask(STORE_NO_TARGET_LEFT, {nullptr, nullptr, nullptr, "OK"},
                    std::make_unique<cStoreRefusedCallback>(*this), false);
  }
}

// endStore decides whether OK ends store mode or only closes the box.
void cPanelModel::ShowFailure(const char* what, ERRVAL result, bool endStore) {
  std::unique_ptr<cConfirmCallback> onOk;
  if (endStore) {
    onOk = std::make_unique<cStoreRefusedCallback>(*this);
  } else {
    onOk = std::make_unique<cCloseOnOkCallback>(mMessageBox);
  }
  mShowFailure(what, result, std::move(onOk));
}

void cPanelModel::mShowFailure(const char* what, ERRVAL result, std::unique_ptr<cConfirmCallback> onOk) {
  char text[160];
  // For what = "Register Store", the status becomes "Register Store Failed" and the box shows
  // "ERROR: Register Store Failed (reason)". Long texts are cut at the buffer size.
  std::snprintf(text, sizeof text, "ERROR: %s Failed (%s)\nPress OK to continue", what,
                ErrvalReasonText(result).c_str());
  char status[64];
  std::snprintf(status, sizeof status, "%s Failed", what);
  SetStatusText(status);
  mMessageBox.Ask(text, {nullptr, nullptr, nullptr, "OK"}, std::move(onOk), false);
}

// Returns false only for ERRVAL_OK, and shows nothing then. Every other result shows a box and
// returns true. afterOk, when given, runs on OK in place of closing the box.
bool cPanelModel::TellFloppyRefusal(ERRVAL result, std::function<void()> afterOk) {
  static constexpr struct {
    ERRVAL result;
    const char* status;
    const char* box;
  } REFUSALS[] = {
      {ERRVAL_TIMED_OUT, "Floppy is Busy!", "ERROR: Floppy is Busy!\nPress OK to continue"},
      {ERRVAL_FLOPPY_QUEUE_FULL, "Floppy Not Responding!", "ERROR: Floppy Not Responding!\nPress OK to continue"},
  };
  if (result == ERRVAL_OK) return false;
  std::unique_ptr<cConfirmCallback> onOk;
  if (afterOk) {
    onOk = std::make_unique<cThenOnOkCallback>(std::move(afterOk));
  } else {
    onOk = std::make_unique<cCloseOnOkCallback>(mMessageBox);
  }
  // Busy and queue-full results get their own texts; any other result gets the generic failure
  // box.
  for (const auto& refusal : REFUSALS) {
    if (refusal.result != result) continue;
    SetStatusText(refusal.status);
    mMessageBox.Ask(refusal.box, {nullptr, nullptr, nullptr, "OK"}, std::move(onOk), false);
    return true;
  }
  mShowFailure("Floppy Request", result, std::move(onOk));
  return true;
}

void cPanelModel::SetStoreMode(bool on) {
  // Returning early means the LED and the posted change happen only on a real change.
  if (on == mStoreMode) return;
  mStoreMode = on;
  mLeds.SetLed(LED_STORE, on ? LAMP_ON : LED_OFF);
  mPoster.PostStoreModeChange(on ? 1 : 0);
}

void cPanelModel::InitStatusLine() {
  // The status line is reset first. Automation mode is set only with timecode automation on, and
  // drop-in and drop-out times only when they can be read.
  mStatusLine.Reset();
  if (!mCore.TimecodeAutomationEnabled()) return;
  mStatusLine.SetMode(STATUS_LINE_AUTOMATION);
  TIMECODE_STATUS in, out;
  if (mCore.GetAutomationDropInTimes(&in, &out) != 0) return;
  mStatusLine.SetDropIn(in);
  mStatusLine.SetDropOut(out);
}

// ---- mutes, compare, fine adjustment ----

ERRVAL cPanelModel::ToggleMachineMute(s32 index) {
  if (index < 0 || static_cast<u32>(index) >= mMachines.size()) return ERRVAL_UNDEFINED;
  const PANEL_MACHINE machine = mMachines[index];
  const bool muted = mCore.CurrentPartitionMute(machine.unit, machine.partition);
  const ERRVAL result = mCore.SetPartitionMute(machine.unit, machine.partition, !muted);
  if (result != 0) return result;
  char text[40];
  // muted is the state before the toggle, so the text tells the new state. Machine numbers start
  // at 1: index 0 muted gives "Machine 1 Muted".
  std::snprintf(text, sizeof text, muted ? "Machine %d Un-Muted" : "Machine %d Muted", index + 1);
  SetStatusText(text);
  return 0;
}

ERRVAL cPanelModel::ToggleSystemMute() {
  const bool muted = mCore.CurrentSystemMute();
  const ERRVAL result = mCore.SetSystemMute(!muted);
  if (result == 0) SetStatusText(muted ? "All Machines Un-Muted" : "All Machines Muted");
  return result;
}

ERRVAL cPanelModel::SetCompare(bool on) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!CurrentPair(&unit, &partition)) return ERRVAL_UNDEFINED;
  // A machine without compare gives ERRVAL_COMPARE_MODE, and no mode change is sent.
  if (!mCore.CompareEnabled(unit, partition)) return ERRVAL_COMPARE_MODE;
  return mCore.SetCompareMode(unit, partition, on);
}

void cPanelModel::SetFineAdjust(bool on) {
  // With no current machine nothing is remembered, but the LED is still set.
  if (PANEL_MACHINE_RECORD* record = CurrentMachineRecord()) record->fineAdjust = on ? 1 : 0;
  mLeds.SetLed(LED_FINE_ADJUST, on ? LED_ON : LED_OFF);
}

// ---- texts ----

bool cPanelModel::mReadBankProgram(s32 machine, PresetInfoStructure* program) {
  if (machine < 0 || static_cast<u32>(machine) >= mMachines.size()) return false;
  const PANEL_MACHINE m = mMachines[machine];
  const s32 bank = mCore.CurrentBank(m.unit, m.partition);
  const s32 preset = mCore.CurrentPreset(m.unit, m.partition);
  // The preset is checked against PROGRAMS_PER_BANK before it indexes presets.
  if (bank < 0 || preset < 0 || static_cast<u32>(preset) >= PROGRAMS_PER_BANK) return false;
  // The whole bank is read to get one preset. The unique_ptr frees it on each return.
  auto data = std::make_unique<BankDataStructure>();
  if (mCore.GetBankData(static_cast<u32>(bank), data.get(),
                        mCore.CurrentPartitionType(m.unit, m.partition),
                        REGISTER_CURRENT_SET) != 0) {
    return false;
  }
  *program = data->presets[preset];
  return true;
}

std::string cPanelModel::ProgramName(s32 machine) {
  PresetInfoStructure program;
  return mReadBankProgram(machine, &program) ? FieldText(program.info.name) : std::string();
}

std::string cPanelModel::ProgramComment(s32 machine) {
  PresetInfoStructure program;
  return mReadBankProgram(machine, &program) ? FieldText(program.info.comment) : std::string();
}

std::string cPanelModel::FirmwareVersionText() const {
  char text[32];
  // Firmware {2, 5, 'b'} gives "2.05b"; a third byte of 0 gives "2.05 ".
  std::snprintf(text, sizeof text, "%d.%02d%c", mFirmware[0], mFirmware[1],
                mFirmware[2] == 0 ? ' ' : static_cast<char>(mFirmware[2]));
  return text;
}

std::string cPanelModel::SystemVersionText() {
  char text[160];
  // The date and time are capped at 40 characters each so the text fits the buffer.
  std::snprintf(text, sizeof text, "%u.%02u%c  (Build %u)\n%.40s  %.40s", mCore.VersionMajor(),
                mCore.VersionMinor(), mCore.VersionType(), mCore.VersionBuild(),
                mCore.VersionDate(), mCore.VersionTime());
  return text;
}

int cPanelModel::MachineConfigName(s32 machine, std::string* name) {
  // The name is cleared first, so every failure leaves it empty.
  name->clear();
  if (machine < 0 || static_cast<u32>(machine) >= mMachines.size()) return -1;
  const PANEL_MACHINE m = mMachines[machine];
  bool doubleSpeed;
  u32 index;
  u32 machines = 0;
  PartitionGroupInformation information{};
  if (!FindCurrentGroup(mCore, m.unit, &doubleSpeed, &index) ||
      mCore.PartitionGroupInfo(doubleSpeed, index, nullptr, &machines, nullptr, 0, nullptr, 0,
                               &information, nullptr, nullptr, nullptr) != 0 ||
      m.partition >= machines || m.partition >= MAX_PARTITIONS_PER_UNIT) {
    return -1;
  }
  // Machine names are packed in fixed fields: partition 2's name starts at 2 *
  // PARTITION_GROUP_MACHINE_NAME_SIZE and may fill its field without a terminator.
  const char* field = information.text + m.partition * PARTITION_GROUP_MACHINE_NAME_SIZE;
  *name = std::string(field, strnlen(field, PARTITION_GROUP_MACHINE_NAME_SIZE));
  return 0;
}

// ---- wrappers on the current machine ----

s32 cPanelModel::CurrentBank() {
  // Each wrapper gives ForCurrentMachine a default of its own return type and a lambda that asks
  // the core about the current unit and partition.
  return ForCurrentMachine(s32{-1}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentBank(unit, partition);
  });
}

s32 cPanelModel::CurrentPreset() {
  return ForCurrentMachine(s32{-1}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentPreset(unit, partition);
  });
}

PARTITION_TYPE cPanelModel::CurrentPartitionType() {
  // -1 is cast so the default has the enum's type.
  return ForCurrentMachine(static_cast<PARTITION_TYPE>(-1), [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentPartitionType(unit, partition);
  });
}

s32 cPanelModel::CurrentAlgorithmID() {
  return ForCurrentMachine(s32{-1}, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentAlgorithmID(unit, partition);
  });
}

bool cPanelModel::CurrentPartitionMute() {
  return ForCurrentMachine(false, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentPartitionMute(unit, partition);
  });
}

bool cPanelModel::CurrentPartitionCompareMode() {
  return ForCurrentMachine(false, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentPartitionCompareMode(unit, partition);
  });
}

bool cPanelModel::CurrentGlobalMix() {
  return ForCurrentMachine(false, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentGlobalMix(unit, partition);
  });
}

bool cPanelModel::CurrentGlobalIO() {
  return ForCurrentMachine(false, [&](DSP_UNIT_ID unit, u32 partition) {
    return mCore.CurrentGlobalIO(unit, partition);
  });
}

// ---- meters ----

u8 cPanelModel::mChannelMask(DSP_UNIT_ID unit, u32 partition) {
  bool doubleSpeed;
  u32 index;
  u8 mask = 0;
  // Not finding the group and a failed query both give mask 0, which callers treat as no channels.
  if (!FindCurrentGroup(mCore, unit, &doubleSpeed, &index) ||
      mCore.PartitionGroupMachineMask(doubleSpeed, index, partition, &mask) != 0) {
    return 0;
  }
  return mask;
}

METER_BUFFER cPanelModel::FetchMachineMeters() {
  METER_BUFFER meters{};
  DSP_UNIT_ID unit;
  u32 partition;
  // With no current machine or a failed fetch, a zeroed buffer is returned and nothing is added to
  // the hold.
  if (!CurrentPair(&unit, &partition) || !mCore.FetchMeters(unit, &meters)) return METER_BUFFER{};
  const u8 mask = mChannelMask(unit, partition);
  if (mask == 0) return METER_BUFFER{};
  for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) {
    // Bit 7 stands for channel 0: mask 0xC0 keeps channels 0 and 1 and zeroes the rest.
    if ((mask & (0x80 >> i)) == 0) meters.channels[i] = METER_CHANNEL{};
  }
  // Only the machine's own channels are added to the unit's hold.
  mMeterHold.Accumulate(unit, meters);
  return meters;
}

void cPanelModel::ClearCurrentMeterHold() {
  DSP_UNIT_ID unit;
  u32 partition;
  // The hold is cleared for the whole unit, not just the current partition.
  if (CurrentPair(&unit, &partition)) mMeterHold.Clear(unit);
}

u8 cPanelModel::CurrentChannelMask() {
  DSP_UNIT_ID unit;
  u32 partition;
  return CurrentPair(&unit, &partition) ? mChannelMask(unit, partition) : 0;
}

METER_HOLD cPanelModel::CurrentMeterHold() {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!CurrentPair(&unit, &partition)) return METER_HOLD{};
  METER_HOLD hold = mMeterHold.Read(unit);
  // The mask is applied again on reading, because the hold is kept per unit; a mask of 0 clears
  // every channel.
  const u8 mask = mChannelMask(unit, partition);
  for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) {
    if ((mask & (0x80 >> i)) == 0) hold.channels[i] = {};
  }
  return hold;
}
