#pragma once
// The base of every editable value of a machine: one signed 16-bit value within a range.
// A parameter turns its value into DSP coefficients when it runs (mRun), formats it for
// display, follows automation, MIDI control and the partition's global values, scales its
// slaves when it is a master, reports every change to the user-interface records attached
// to it, and saves and restores itself in a file image.
#include <atomic>

#include "DRAV/Parameter/PARAMETER_AUTOMATION_SLOT.h"
#include "DRAV/Parameter/PARAMETER_INIT_STRUCT.h"
#include "foundation/CorvathList.h"
#include "platform/os/Types.h"

class cCorvathFileStruct;
class cParameterCommand;
class cParameterOwner;
class iParameterPartition;
class iParameterSystem;
struct ParameterAttachmentStructure;

class cParameter : public cListHanger {
public:
  static constexpr u32 MAX_ATTACHMENTS = 24;
  static constexpr u32 SHORT_DISPLAY_SIZE = 9;
  static constexpr u32 LONG_DISPLAY_SIZE = 39;
  static constexpr u32 STORED_IMAGE_SIZE = 4;
  // Originator of changes the core makes itself (MIDI, playback, globals).
  static constexpr u32 CORE_ORIGINATOR = 1;

  cParameter();
  ~cParameter() override;  // slot 0: detaches every record, deletes the slave list
  cParameter(const cParameter&) = delete;
  cParameter& operator=(const cParameter&) = delete;

  // Binds the parameter to its owner and its table row; current = initial = default.
  ERRVAL Build(cParameterOwner* owner, u32 index, const PARAMETER_INIT_STRUCT* row,
               PARAMETER_AUTOMATION_SLOT* automation, u8* changedFlag);
  // Binds the parameter to the owner's local data and its master, then runs InitHook.
  ERRVAL SystemInit(void* localData);
  void AttachSlave(cParameter* slave);

  ERRVAL SystemRunParam(bool force, bool* ran);
  void SystemRunMidiParam();
  void SystemRunTimecodeParam(bool force);
  void ResetGlobal(bool apply);
  bool ResetRange() { return mResetRange(); }

  ERRVAL Save(cCorvathFileStruct* file);
  ERRVAL Restore(cCorvathFileStruct* file);

  // Runs a parameter command (attach, detach, set value, display text).
  ERRVAL CommandProcessor(cParameterCommand* command, bool compare);
  void DetachAll();

  void GetVexilDisplay(char* text);           // short display of the current value
  void GetLongParameterDisplay(char* text);   // long display of the current value
  s16 SetParameterMax(s16 maximum);
  void UpdateAllDisplays();

  // State for owners, the partition and tests.
  cParameter* NextParameter() { return static_cast<cParameter*>(ListNext()); }
  bool IsBuilt() const { return mBuilt != 0; }
  bool IsDirty() const { return mDirty != 0; }
  void MarkDirty() { mDirty = 1; }
  bool IsSlave() const { return mIsSlave != 0; }
  bool HasSlaves() const { return mHasSlaves != 0; }
  bool IsGlobalCapable() const { return mGlobalCapable != 0; }
  bool IsGlobalNow() const { return mGlobalNow != 0; }
  bool MovedByMaster() const { return mMovedByMaster != 0; }
  s16 GetValue() const { return mCurrentValue; }
  s16 GetInitialValue() const { return mInitialValue; }
  s16 GetMaximum() const { return mMaximum; }
  s16 GetMinimum() const { return mMinimum; }
  double GetCompositeValue() const { return mCompositeValue; }
  double GetMasterScale() const { return mMasterScale; }
  double GetMasterRatio() const { return mMasterRatio; }
  u8 GetModeByte() const { return mModeByte; }
  u32 GetListIndex() const { return mListIndex; }
  u32 GetAttachmentCount() const { return mAttachmentCount; }
  const PARAMETER_INIT_STRUCT& GetInitStruct() const { return mInit; }
  cParameterOwner* GetOwner() const { return mOwner; }

  // Helpers for derived classes.
  u32 GetSampleRate();
  double GetSamplesPerMillisecond();
  double Sine(u32 degrees);
  double Cosine(u32 degrees);
  double GetCoefficientDB(s32 index);
  u8 GetShortCoefficientDB(s32 index);
  void GetDisplayDB(s32 index, char* text);
  void GetLongDisplayDB(s32 index, char* text);
  bool GetGlobalMix();
  bool GetGlobalIO();

protected:
  // Virtual operations derived parameter classes override.
  virtual bool InitHook() { return true; }
  virtual void FormatShortDisplay(char* text, s16 value);
  virtual void FormatLongDisplay(char* text, s16 value);
  virtual ERRVAL ExtendedRestore(cCorvathFileStruct* file);
  virtual ERRVAL mRun() { return 0; }
  virtual ERRVAL mSetValue(s16 value, u32 originator, u32 driverTag);
  virtual ERRVAL mClipValue(s16 value, u32 originator, u32 driverTag);
  virtual void mSetCompositeValue();
  virtual bool mResetGlobal() { return false; }
  virtual bool mResetRange() { return false; }

  iParameterPartition* mGetPartition() const { return mPartition; }
  void* GetLocalData() const { return mLocalData; }
  void mNotifyDrivers(u32 originator, u32 driverTag, bool changed);
  void mRejectMove(u32 originator);
  void mRescaleSlaves(u8 mark);

  u8 mGlobalCapable;
  u8 mGlobalNow;
  u32 mGlobalIndex;
  iParameterSystem* mDRAV;
  PARAMETER_INIT_STRUCT mInit;
  u32 mListIndex;
  double mMasterRatio;
  // Written with the value by the partition thread, read by the background thread's runs.
  std::atomic<double> mCompositeValue;
  // Set by the partition thread when the master moves, read by the background thread's runs.
  std::atomic<double> mMasterScale;
  u8 mBuilt;
  iParameterPartition* mPartition;
  // Set by the thread that changes the value, taken by the background thread's dirty pass.
  std::atomic<u8> mDirty;
  // Set by the partition thread when a master moves this slave, cleared by the background
  // thread after the run that sends the move: atomic like the dirty mark.
  std::atomic<u8> mMovedByMaster;
  cParameterOwner* mOwner;
  void* mLocalData;
  ParameterAttachmentStructure* mAttachments[MAX_ATTACHMENTS];
  u32 mAttachmentCount;
  // The stored image: these four bytes are what Save writes.
  u8 mModeByte;
  u8 mSpareByte;
  // Written by the partition thread, read by the background thread's runs.
  std::atomic<s16> mCurrentValue;
  s16 mInitialValue;
  u32 mUnit;
  u32 mPartitionTag;
  s16 mMaximum;
  s16 mMinimum;
  double mRange;
  u8 mHasSlaves;
  u8 mIsSlave;
  cList mSlaves;  // cListReferenceHanger nodes referring to the slave parameters
  PARAMETER_AUTOMATION_SLOT* mAutomation;
  u8* mOwnerChanged;

private:
  // Takes the delivered value when one waits (under playback only, with needPlayback) or
  // when forced; clears the waiting flag. False when nothing is taken.
  bool mTakeDeliveredValue(bool force, bool needPlayback, s16* value);
  ERRVAL mAttach(cParameterCommand* command);
  ERRVAL mDetach(cParameterCommand* command);
  void mFillRecord(ParameterAttachmentStructure* record);
  u16 mButtonIncrement() const;
  void mSetButtonIncrements();
  s16 mClamp(s32 value) const;
  u8 mMidiImage() const;

  // Stands in for an automation record when an owner gives none.
  PARAMETER_AUTOMATION_SLOT mOwnSlot;
};
