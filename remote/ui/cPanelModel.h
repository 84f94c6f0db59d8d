#pragma once
// The remote user interface's state on the mainframe and its road to the control core: the
// machine list with the current machine, the per-machine page records, the pool of parameter
// attachment records, the meter hold, store mode, the held key and fader touches, and the
// modal parts every page shares (message box, popup list, option rows, text editor, compare
// banner, refresh timer, automation controller). User actions reach the core through its
// wrappers of the user-interface base, which add the current machine.
#include "DRAV/interface/ParameterAttachmentStructure.h"
#include "remote/ui/PanelMachineRecord.h"
#include "remote/ui/cMeterHold.h"
#include "remote/ui/cMessageBox.h"
#include "remote/ui/iPanelParts.h"
#include "remote/ui/iPanelPoster.h"
#include "remote/ui/iScreenHost.h"
#include "remote/widgets/cFaderStrip.h"
#include "remote/widgets/cLedControl.h"
#include "remote/widgets/cNoticeBox.h"
#include "remote/widgets/cRefreshTimer.h"
#include "remote/widgets/cStatusLine.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cAsyncMsg;
class cAutomationController;
class cCompareBanner;
class cDRAVuserInterface;

// The pool of attachment records: 0 to 9 the V-Page slots, 0 to 127 the parameters of the
// current algorithm, 0 to 23 input or output parameters, 128 and 129 a voice page's extra
// pair, 130 the selected parameter.
constexpr u32 ATTACHMENT_POOL_SIZE = 131;
constexpr u32 ATTACHED_PARAMETERS_MAX = 128;
constexpr u32 RECORD_EXTRA_X = 128;
constexpr u32 RECORD_EXTRA_Y = 129;
constexpr u32 RECORD_SELECTED = 130;
constexpr u32 VPAGE_SLOTS = 10;
constexpr u32 SHELL_RECORDS = 24;
constexpr u32 FIRST_REGISTER_BANK = 2048;
constexpr u8 NO_TOUCHED_FADER = 255;
constexpr u32 MACHINES_MAX = PANEL_MACHINE_RECORDS;

// The joystick display's lock and initialisation, which the screen root owns.
class iJoystickDisplayControl {
 public:
  virtual ~iJoystickDisplayControl() = default;
  virtual void LockJoystickDisplay() = 0;
  virtual void InitJoystickDisplay() = 0;
};

struct PANEL_MACHINE {
  DSP_UNIT_ID unit;
  u32 partition;
};

class cPanelModel : public iScreenHost {
 public:
  cPanelModel(cDRAVuserInterface& core, iPanelPoster& poster, cLinkSender* sender);
  // Detaches every attached record first (see DetachAll).
  ~cPanelModel() override;
  cPanelModel(const cPanelModel&) = delete;
  cPanelModel& operator=(const cPanelModel&) = delete;

  // ---- link state ----
  // Clears the state of every machine and unit, store mode, the ready flag, touches and the
  // held key; zeroes the attachment pool once no record of it is attached.
  void Reset();
  // The model's objects on a freshly linked remote, in order, and the machine list; 0.
  int CreatePanelObjects();
  // At link-down: every record detached, then Reset.
  void LinkDown();
  bool IsReady() const { return mReady.load() != 0; }
  void SetReady(bool ready) { mReady = ready ? 1 : 0; }
  void StoreFirmwareVersion(u8 major, u8 minor, u8 letter);
  void ShowNotice(const char* text) { mNoticeBox.ShowNotice(text); }
  // The status line after a link-up: text mode, or with timecode automation the automation
  // fields with the drop-in and drop-out times.
  void InitStatusLine();
  void SetJoystickControl(iJoystickDisplayControl* control) { mJoystickControl = control; }

  // ---- machines ----
  void BuildMachineList();
  u32 MachineCount() const { return static_cast<u32>(mMachines.size()); }
  // The unit and partition of machine `index` (below MachineCount).
  PANEL_MACHINE Machine(u32 index) const { return mMachines[index]; }
  s32 CurrentMachineIndex() const { return mCurrent.load(); }
  s32 PreviousMachine() const { return mPrevious; }
  // -1 when the index is outside the list or already current, when a delayed selection waits
  // for the machine-selection timer (it becomes the pending machine), or when the machine is
  // already on its way (its change posted and not yet handled: the status line names it
  // again, nothing is posted); else 0.
  int SelectMachine(s32 index, u32 wait, bool delayed);
  s32 FindMachine(DSP_UNIT_ID unit, u32 partition) const;
  bool IsCurrentMachine(DSP_UNIT_ID unit, u32 partition) const;
  // The current machine's unit and partition; false without a current machine. Safe on
  // every thread.
  bool CurrentPair(DSP_UNIT_ID* unit, u32* partition) const;
  // f(unit, partition) for the current machine; `otherwise` without one.
  template <class R, class F>
  R ForCurrentMachine(R otherwise, F&& f) const {
    DSP_UNIT_ID unit;
    u32 partition;
    return CurrentPair(&unit, &partition) ? static_cast<R>(f(unit, partition)) : otherwise;
  }
  PANEL_MACHINE_RECORD* MachineRecord(DSP_UNIT_ID unit, u32 partition);
  PANEL_MACHINE_RECORD* CurrentMachineRecord();

  // ---- records from the remote ----
  // Every key record before anything else: held key, fader touches, the popup list and the
  // pending machine selection. Non-zero when the key was used up here.
  u32 PrepareKey(const LINK_RECEIVED_RECORD& record);
  u8 HeldKey() const { return mHeldKey; }
  void ClearHeldKey() { mHeldKey = 0; }
  u8 TouchedFader() const { return mTouchedFader; }
  // The refresh timer, the option rows' timer and the timers of machine selection and
  // program loads; non-zero when the record was one of them.
  u32 OnTimer(const LINK_RECEIVED_RECORD& record);

  // ---- notifications (display thread) ----
  void OnSignal(const cAsyncMsg& message);

  // ---- operations with logic of their own ----
  ERRVAL RequestProgramLoad(u32 bank, u32 program);
  // emptySlotOnly: the register was empty when the user chose it. ERRVAL_TRY_AGAIN (another
  // user interface stored there meanwhile) is left to the caller, which marks another
  // register and tells the user with StoreTargetTaken; other failures are told here.
  ERRVAL StoreRegister(u32 bank, u32 program, bool force, bool emptySlotOnly = false);
  // The notice after a store found its register taken: the next empty register is marked
  // (store mode stays on), or none is left (OK ends store mode).
  void StoreTargetTaken(bool nextMarked);
  // A notice "ERROR: <what> Failed (<reason>)" with OK, and the status "<what> Failed"; with
  // endStore OK also ends store mode.
  void ShowFailure(const char* what, ERRVAL result, bool endStore);
  // A floppy request that the core did not queue (the floppy busy with another job, its
  // thread not reached): no floppy notice follows, so the refusal is told here with OK,
  // which closes the box, or runs afterOk when one is given (a refused answer to a floppy
  // prompt asks it again, since the job still waits for it). False when the request was
  // queued (result 0).
  bool TellFloppyRefusal(ERRVAL result, std::function<void()> afterOk = nullptr);
  // A box that tells the end of this remote's floppy job, with OK: OK closes it as a notice's
  // does and marks the end seen, so that no later link-up tells it again.
  void AskFloppyEnd(const char* text);
  // This remote's floppy job has nothing left to show: its end was seen, or the job a
  // prompt was for no longer waits for it.
  void FloppyJobSeen() { mFloppyJobToShow = false; }
  void SetStoreMode(bool on);
  bool StoreMode() const { return mStoreMode; }
  ERRVAL ToggleMachineMute(s32 index);
  ERRVAL ToggleCurrentMachineMute() { return ToggleMachineMute(mCurrent.load()); }
  ERRVAL ToggleSystemMute();
  ERRVAL SetCompare(bool on);
  void SetFineAdjust(bool on);
  // The current program's name or comment of a machine; empty without a bank.
  std::string ProgramName(s32 machine);
  std::string ProgramComment(s32 machine);
  std::string FirmwareVersionText() const;
  std::string SystemVersionText();
  // The machine's name within its unit's partition group; empty and -1 when missing.
  int MachineConfigName(s32 machine, std::string* name);

  // ---- wrappers on the current machine (-1, or false, without one) ----
  s32 CurrentBank();
  s32 CurrentPreset();
  PARTITION_TYPE CurrentPartitionType();
  s32 CurrentAlgorithmID();
  bool CurrentPartitionMute();
  bool CurrentPartitionCompareMode();
  bool CurrentGlobalMix();
  bool CurrentGlobalIO();

  // ---- the attachment pool ----
  ParameterAttachmentStructure& Record(u32 index) { return (*mPool)[index]; }
  // Attaches the current algorithm's standard parameters into records 0 onward (at most
  // 128), soft-row slots 8 and 9 into 128 and 129 and the selected parameter into 130; the
  // number of parameters attached.
  u32 AttachAlgorithmParameters();
  // The voice form: the voice parameters whose number modulo 10 is below 5, each into its
  // own record, and the selected voice parameter into 130.
  u32 AttachVoiceParameters();
  // Parameters 10n+5 to 10n+7 into the records of voice n; those of the other voices are
  // detached.
  u32 AttachVoiceRow(u32 voice);
  // Parameters 10n+8 and 10n+9 into records 128 and 129.
  u32 AttachVoiceJoystick(u32 voice);
  ERRVAL SelectParameter(PARAMETER_TYPE type, u32 number);
  // The current machine's input or output shell parameters into records 0 onward (at most
  // SHELL_RECORDS); the shell's parameter count.
  u32 AttachShellParameters(bool output);
  // Detaches the first n records that are attached.
  void DetachAll(u32 count);
  ERRVAL AttachVPageSlot(bool force, DSP_UNIT_ID unit, u32 partition, u32 slot);

  // ---- meters (meter thread) ----
  // The current machine's meters with the channels it does not use zeroed; all zero without
  // a current machine. The hold of the machine's unit takes them in.
  METER_BUFFER FetchMachineMeters();
  // The hold of the current machine's unit, with the channels the machine does not use read
  // as zero: what another machine of the unit held stays with that machine.
  METER_HOLD CurrentMeterHold();
  // Clears the hold of the current machine's unit (nothing without a current machine).
  void ClearCurrentMeterHold();
  // The channels the current machine uses (bit 7 - i for channel i); 0 without one.
  u8 CurrentChannelMask();

  // ---- iScreenHost ----
  s32 CurrentMachine() const override { return mCurrent.load(); }
  void SetStatusText(const char* text) override { mStatusLine.SetText(text); }
  void SetRedrawNeeded() override { mRedrawNeeded = true; }
  void LockJoystickDisplay() override;
  void InitJoystickDisplay() override;
  bool TakeRedrawNeeded();

  // ---- owned parts ----
  cDRAVuserInterface& Core() { return mCore; }
  cMessageBox& MessageBox() { return mMessageBox; }
  cStatusLine& StatusLine() { return mStatusLine; }
  cFaderStrip& FaderStrip() { return mFaderStrip; }
  cRefreshTimer& RefreshTimer() { return mRefreshTimer; }
  cCompareBanner& CompareBanner() { return *mCompareBanner; }
  cLedControl& Leds() { return mLeds; }
  iPopupList& PopupList() { return *mPopupList; }
  iOptionRowSwitcher& OptionRows() { return *mOptionRows; }
  iTextEditor& TextEditor() { return *mTextEditor; }
  cAutomationController& Automation() { return *mAutomation; }
  ERRVAL PostAutomationStoreModeChange(bool on) { return mPoster.PostAutomationStoreModeChange(on); }
  // Tests and fuzz targets put doubles in place of the option rows and the popup list.
  void SetOptionRows(std::unique_ptr<iOptionRowSwitcher> rows) { mOptionRows = std::move(rows); }
  void SetPopupList(std::unique_ptr<iPopupList> popup) { mPopupList = std::move(popup); }
  u32 LastStoredBank() const { return mLastStoredBank; }
  void SetLastStoredBank(u32 bank) { mLastStoredBank = bank; }
  // The Registers page's browsed bank row (0 to 109) and whether its bank browser last had the
  // focus (the NAME and INFO pages then edit the bank).
  u32 BrowsedRegisterRow() const { return mBrowsedRegisterRow; }
  void SetBrowsedRegisterRow(u32 row) { mBrowsedRegisterRow = row; }
  bool RegisterBrowserFocused() const { return mRegisterBrowserFocused; }
  void SetRegisterBrowserFocused(bool focused) { mRegisterBrowserFocused = focused; }

 private:
  void mShowFailure(const char* what, ERRVAL result, std::unique_ptr<cConfirmCallback> onOk);
  void mSelectPendingMachine();
  ERRVAL mSendLoad(u32 bank, u32 program);
  void mSetCurrent(s32 index);
  void mClearUnit(u32 unit);
  void mOnProgramChange(const cAsyncMsg& message);
  void mOnTextMessage(const char* text);
  void mOnMachineChange(s32 index);
  void mOnFloppyResult(u32 signal, ERRVAL result);
  void mRecallFloppyJob();
  void mTouchFader(u8 fader, bool touched);
  ERRVAL mAttach(u32 record, PARAMETER_TYPE type, u32 number);
  ERRVAL mAttachSoftRow(u32 record, u32 slot);
  bool mAnyAttached() const;
  bool mReadBankProgram(s32 machine, PresetInfoStructure* program);
  // The unit inputs the unit's machine `partition` takes (bit 7 - i for channel i): the mask
  // of its position in the group; 0 without a group.
  u8 mChannelMask(DSP_UNIT_ID unit, u32 partition);

  cDRAVuserInterface& mCore;
  iPanelPoster& mPoster;
  cLinkSender* mSender;
  cMessageBox mMessageBox;
  std::unique_ptr<iPopupList> mPopupList;
  std::unique_ptr<iOptionRowSwitcher> mOptionRows;
  std::unique_ptr<iTextEditor> mTextEditor;
  cRefreshTimer mRefreshTimer;
  std::unique_ptr<cCompareBanner> mCompareBanner;
  std::unique_ptr<cAutomationController> mAutomation;
  cRemoteTimer mMachineTimer;
  cRemoteTimer mLoadTimer;
  s32 mPendingMachine = -1;
  s32 mPendingBank = -1;
  s32 mPendingProgram = -1;
  std::unique_ptr<std::array<ParameterAttachmentStructure, ATTACHMENT_POOL_SIZE>> mPool;
  std::array<bool, VPAGE_SLOTS> mVPageSlotAttached{};
  std::vector<PANEL_MACHINE> mMachines;
  std::atomic<s32> mCurrent{-1};
  std::atomic<u32> mCurrentPair{0};  // unit << 16 | partition, valid while mCurrent >= 0
  s32 mPrevious = -1;
  // The machine whose change is posted and not yet handled (-1 none): selecting it again would
  // only post a second change that arrives after the user has moved on.
  std::atomic<s32> mRequested{-1};
  std::array<PANEL_MACHINE_RECORD, PANEL_MACHINE_RECORDS> mMachineRecords;
  cLedControl mLeds;
  bool mStoreMode = false;
  std::atomic<u32> mReady{0};
  u8 mFirmware[3] = {};
  u8 mTouchedFader = NO_TOUCHED_FADER;
  std::array<bool, FADER_COUNT> mTouched{};
  cStatusLine mStatusLine;
  cFaderStrip mFaderStrip;
  cNoticeBox mNoticeBox;
  bool mRedrawNeeded = false;
  u32 mLastStoredBank = FIRST_REGISTER_BANK;
  u32 mBrowsedRegisterRow = 0;
  bool mRegisterBrowserFocused = false;
  cMeterHold mMeterHold;
  u8 mHeldKey = 0;
  iJoystickDisplayControl* mJoystickControl = nullptr;
  // A notice of this remote's floppy job came whose end the user has not seen (under the UI
  // lock; it outlives the link, so that the next link-up shows the job again).
  bool mFloppyJobToShow = false;
};
