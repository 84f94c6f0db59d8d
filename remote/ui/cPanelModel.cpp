/*
 * Holds the remote panel's state on the mainframe and passes key and timer records through it. The
 * constructor builds the owned widgets on the link sender and calls Reset. CreatePanelObjects
 * sends their create records once the remote is linked, and LinkDown detaches and resets. The
 * current machine is an index into a list built from the core's unit and partition counts,
 * mirrored as a packed unit and partition pair that CurrentPair reads. The machine timer and the
 * load timer keep only the latest pending machine, or the latest pending bank and program, while
 * they run.
 */
#include "remote/ui/cPanelModel.h"

#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "remote/link/cFixedScreenSender.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"
#include "remote/widgets/cCompareBanner.h"
#include "remote/widgets/cOptionRowSwitcher.h"
#include "remote/widgets/cPopupList.h"
#include "remote/widgets/cTextEditor.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

// A touched fader gets this value through SetValue1 and TOUCH_MARK_RELEASED through SetValue2; a
// released fader gets them the other way round.
constexpr u32 TOUCH_MARK_TOUCHED = 0;

// Unit 2 with partition 5 packs to 0x00020005; only the partition's low 16 bits are kept, and
// CurrentPair splits the pair back apart.
u32 PackPair(DSP_UNIT_ID unit, u32 partition) { return (unit << 16) | (partition & 0xFFFF); }

}  // namespace

cPanelModel::cPanelModel(cDRAVuserInterface& core, iPanelPoster& poster, cLinkSender* sender)
    : mCore(core),
      mPoster(poster),
      mSender(sender),
      mMessageBox(sender, *this),
      mPopupList(std::make_unique<cPopupList>(sender)),
      mOptionRows(std::make_unique<cOptionRowSwitcher>(sender, *this)),
      mTextEditor(std::make_unique<cTextEditor>(sender, *this)),
      mRefreshTimer(sender),
      mCompareBanner(std::make_unique<cCompareBanner>(sender, *this)),
      mAutomation(std::make_unique<cAutomationController>(core, *this)),
      mMachineTimer(sender, TIMER_MACHINE_SELECTION),
      mLoadTimer(sender, TIMER_PROGRAM_LOAD),
      mPool(std::make_unique<std::array<ParameterAttachmentStructure, ATTACHMENT_POOL_SIZE>>()),
      mLeds(sender),
      mStatusLine(sender),
      mFaderStrip(sender),
      mNoticeBox(sender) {
  // The model starts in the same state a link-down leaves.
  Reset();
}

cPanelModel::~cPanelModel() {
  DetachAll(ATTACHMENT_POOL_SIZE);
  if (mAnyAttached()) {
    // The core may still write into records it holds: the pool outlives the model.
    ErrorMessage(ERRVAL_NOT_CONNECTED, "Remote panel: attachment records left to the core");
    // release gives up ownership without deleting, so the records stay in memory after the model
    // is gone.
    mPool.release();
  }
}

void cPanelModel::Reset() {
  mNoticeBox.Reset();
  // Clears each unit's machine records, its automation state and its meter hold.
  for (u32 unit = 0; unit < PANEL_UNITS; ++unit) mClearUnit(unit);
  mStoreMode = false;
  mReady = 0;
  mRedrawNeeded = false;
  mLastStoredBank = FIRST_REGISTER_BANK;
  if (mAnyAttached()) DetachAll(ATTACHMENT_POOL_SIZE);
  // When a record is still attached after DetachAll, the pool and the V-Page flags are left
  // untouched, because the core may still be writing into them.
  if (!mAnyAttached()) {
    mPool->fill(ParameterAttachmentStructure{});
    mVPageSlotAttached.fill(false);
  }
  mTouchedFader = NO_TOUCHED_FADER;
  mTouched.fill(false);
  mHeldKey = 0;
  mPendingMachine = -1;
  mPendingBank = mPendingProgram = -1;
}

// Sends the create records in this order; the machine list is rebuilt last, which leaves no
// current machine. The result is always 0.
int cPanelModel::CreatePanelObjects() {
  mOptionRows->Create();
  mMachineTimer.Create();
  mLoadTimer.Create();
  mFaderStrip.Reset();
  mStatusLine.Reset();
  mMessageBox.Create();
  mPopupList->Create();
  mAutomation->Create();
  mTextEditor->Create();
  mRefreshTimer.Create();
  mCompareBanner->Create();
  BuildMachineList();
  return 0;
}

void cPanelModel::LinkDown() {
  // Detaching first lets Reset find the pool free and zero it.
  DetachAll(ATTACHMENT_POOL_SIZE);
  Reset();
}

void cPanelModel::StoreFirmwareVersion(u8 major, u8 minor, u8 letter) {
  mFirmware[0] = major;
  mFirmware[1] = minor;
  mFirmware[2] = letter;
}

void cPanelModel::mClearUnit(u32 unit) {
  if (unit >= PANEL_UNITS) return;
  for (u32 partition = 0; partition < PANEL_MACHINES_PER_UNIT; ++partition) {
    mMachineRecords[unit * PANEL_MACHINES_PER_UNIT + partition] = PANEL_MACHINE_RECORD{};
  }
  mAutomation->ResetUnit(unit);
  mMeterHold.Clear(unit);
}

// ---- machines ----

void cPanelModel::BuildMachineList() {
  // Old indices could name other machines after the rebuild, so every stored index goes back to
  // -1. The list is ordered by unit, then by partition: units with 3 and 2 partitions give indices
  // 0 to 2 and 3 to 4.
  mSetCurrent(-1);
  mPrevious = -1;
  mRequested = -1;
  mPendingMachine = -1;
  mMachines.clear();
  const u32 units = std::min(mCore.UnitCount(), PANEL_UNITS);
  for (u32 unit = 0; unit < units; ++unit) {
    const u32 count = std::min(mCore.CurrentPartitionCount(unit), PANEL_MACHINES_PER_UNIT);
    for (u32 partition = 0; partition < count; ++partition) mMachines.push_back({unit, partition});
  }
}

void cPanelModel::mSetCurrent(s32 index) {
  if (index >= 0 && static_cast<u32>(index) < mMachines.size()) {
    // The pair is stored before the index, so a thread that sees mCurrent >= 0 reads a pair set
    // for a listed machine.
    mCurrentPair = PackPair(mMachines[index].unit, mMachines[index].partition);
    mCurrent = index;
  } else {
    // The pair is left as it was; CurrentPair checks mCurrent first.
    mCurrent = -1;
  }
}

bool cPanelModel::CurrentPair(DSP_UNIT_ID* unit, u32* partition) const {
  if (mCurrent.load() < 0) return false;
  const u32 pair = mCurrentPair.load();
  *unit = pair >> 16;
  *partition = pair & 0xFFFF;
  return true;
}

// A machine whose change is on its way (posted, not yet handled) is named on the status line
// again but not posted a second time: at link-up the machine page's list and then the link-up
// itself choose the first machine, and the link-up's "Machine 1" follows the mode's text.
int cPanelModel::SelectMachine(s32 index, u32 wait, bool delayed) {
  if (index < 0 || static_cast<u32>(index) >= mMachines.size() || index == mCurrent.load()) {
    return -1;
  }
  // While the timer runs, a delayed selection only replaces the pending machine. When the timer is
  // idle, the selection goes through at once and starts the timer, so rapid selections collapse to
  // the first one and the last one.
  if (delayed) {
    if (mMachineTimer.IsRunning()) {
      mPendingMachine = index;
      return -1;
    }
    mMachineTimer.Start();
  }
  char text[32];
  // Index 0 shows as "Machine 1".
  std::snprintf(text, sizeof text, "Machine %d", index + 1);
  SetStatusText(text);
  if (index == mRequested.load()) return -1;
  mRequested = index;
  // If posting fails, mRequested returns to -1 only while it still holds this index, so a newer
  // request is not wiped out; the result is still 0.
  if (mPoster.PostMachineChange(static_cast<u32>(index), wait) != 0) {
    s32 requested = index;
    mRequested.compare_exchange_strong(requested, -1);
  }
  return 0;
}

void cPanelModel::mSelectPendingMachine() {
  // SelectMachine with delayed set restarts the timer, so the pending machine opens a new wait.
  mMachineTimer.Stop();
  if (mPendingMachine < 0) return;
  const s32 index = mPendingMachine;
  mPendingMachine = -1;
  SelectMachine(index, 1, true);
}

s32 cPanelModel::FindMachine(DSP_UNIT_ID unit, u32 partition) const {
  for (u32 i = 0; i < mMachines.size(); ++i) {
    if (mMachines[i].unit == unit && mMachines[i].partition == partition) return static_cast<s32>(i);
  }
  return -1;
}

bool cPanelModel::IsCurrentMachine(DSP_UNIT_ID unit, u32 partition) const {
  DSP_UNIT_ID currentUnit;
  u32 currentPartition;
  return CurrentPair(&currentUnit, &currentPartition) && currentUnit == unit &&
         currentPartition == partition;
}

PANEL_MACHINE_RECORD* cPanelModel::MachineRecord(DSP_UNIT_ID unit, u32 partition) {
  if (unit >= PANEL_UNITS || partition >= PANEL_MACHINES_PER_UNIT) return nullptr;
  return &mMachineRecords[unit * PANEL_MACHINES_PER_UNIT + partition];
}

PANEL_MACHINE_RECORD* cPanelModel::CurrentMachineRecord() {
  DSP_UNIT_ID unit;
  u32 partition;
  return CurrentPair(&unit, &partition) ? MachineRecord(unit, partition) : nullptr;
}

// ---- records from the remote ----

void cPanelModel::mTouchFader(u8 fader, bool touched) {
  // The fader is not range-checked here; PrepareKey derives it only for keys that pass
  // IsFaderTouch.
  mTouched[fader] = touched;
  if (touched) {
    mTouchedFader = fader;
    mFaderStrip.SetValue1(fader, TOUCH_MARK_TOUCHED);
    mFaderStrip.SetValue2(fader, TOUCH_MARK_RELEASED);
    return;
  }
  mFaderStrip.SetValue1(fader, TOUCH_MARK_RELEASED);
  mFaderStrip.SetValue2(fader, TOUCH_MARK_TOUCHED);
  // When the current touched fader is released, the highest-numbered fader still touched takes its
  // place: with faders 1 and 4 touched, releasing 4 gives 1. When none is left, the value is
  // NO_TOUCHED_FADER.
  if (mTouchedFader != fader) return;
  mTouchedFader = NO_TOUCHED_FADER;
  for (u8 other = FADER_COUNT; other-- > 0;) {
    if (mTouched[other]) {
      mTouchedFader = other;
      break;
    }
  }
}

u32 cPanelModel::PrepareKey(const LINK_RECEIVED_RECORD& record) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  // The held key is the first key pressed while no key is held, and only that key's release clears
  // it.
  if (pressed && mHeldKey == 0) mHeldKey = key;
  if (!pressed && key == mHeldKey) mHeldKey = 0;
  if (IsFaderTouch(key)) {
    mTouchFader(static_cast<u8>(key - KEY_FADER_TOUCH_FIRST), pressed);
  }
  if (!pressed) return 0;
  if (mPopupList->IsShown()) {
    // While the popup list is shown, only the held key goes to it; any other press closes it and
    // is then handled as usual.
    if (key == mHeldKey) return mPopupList->OnMenuKey(record);
    mPopupList->Close();
  }
  // Any key other than a machine digit ends the wait and selects the pending machine at once.
  if (!IsMachineDigit(key) && mMachineTimer.IsRunning()) mSelectPendingMachine();
  return 0;
}

u32 cPanelModel::OnTimer(const LINK_RECEIVED_RECORD& record) {
  // The first timer that claims the record ends the search, with 1.
  if (mRefreshTimer.OnTimer(record) != 0) return 1;
  if (mOptionRows->OnTimer(record) != 0) return 1;
  if (mMachineTimer.IsExpiry(record)) {
    mSelectPendingMachine();
    return 1;
  }
  if (mLoadTimer.IsExpiry(record)) {
    mLoadTimer.Stop();
    if (mPendingBank >= 0) {
      const u32 bank = static_cast<u32>(mPendingBank);
      const u32 program = static_cast<u32>(mPendingProgram);
      mPendingBank = mPendingProgram = -1;
      // The timer restarts before the load is sent, so a load requested during the new wait
      // becomes pending; with nothing pending, the timer stays stopped.
      mLoadTimer.Start();
      mSendLoad(bank, program);
    }
    return 1;
  }
  return 0;
}

// ---- iScreenHost ----

void cPanelModel::LockJoystickDisplay() {
  if (mJoystickControl != nullptr) mJoystickControl->LockJoystickDisplay();
}

void cPanelModel::InitJoystickDisplay() {
  if (mJoystickControl != nullptr) {
    mJoystickControl->InitJoystickDisplay();
  } else {
    // Without a joystick control, the joystick initialisation goes straight to the remote through
    // a fixed-screen sender.
    cFixedScreenSender(mSender).JoystickInit();
  }
}

bool cPanelModel::TakeRedrawNeeded() {
  const bool needed = mRedrawNeeded;
  mRedrawNeeded = false;
  return needed;
}
