#pragma once
// The base of everything that owns parameters (the partition, its input and output
// shells, the running algorithm): builds the parameters from a table, keeps them in
// order, runs, resets, saves and restores them, and routes parameter commands to them.
#include "DRAV/Files/FileObjectType.h"
#include "DRAV/Parameter/PARAMETER_AUTOMATION_SLOT.h"
#include "DRAV/Parameter/PARAMETER_INIT_STRUCT.h"
#include "foundation/CorvathList.h"
#include "platform/os/Types.h"

class cAlgorithm;
class cCorvathFileStruct;
class cParameter;
class cParameterCommand;
class iParameterPartition;
class iParameterSystem;

using SHORT_NAME = char[9];

class cParameterOwner : public cListHanger {
public:
  static constexpr u32 OWNER_CLASS_UNSET = 65535;

  cParameterOwner();
  ~cParameterOwner() override;  // deletes every parameter of the list
  cParameterOwner(const cParameterOwner&) = delete;
  cParameterOwner& operator=(const cParameterOwner&) = delete;

  // What every parameter's SystemInit receives: an algorithm returns itself, a shell its
  // shell data; the base none.
  virtual void* GetLocalData() { return nullptr; }

  // Row i uses automation slot i while i is below automationSlots; later rows (and every
  // row without slots) keep a slot of their own.
  ERRVAL BuildParameterList(u32 count, const PARAMETER_INIT_STRUCT* table,
                            PARAMETER_AUTOMATION_SLOT* automation, u8* changedFlag,
                            u32 automationSlots = 0xFFFFFFFF);
  ERRVAL InitParameterList();
  void DirtyAllParameters();
  ERRVAL SystemRunParameterList(bool force, bool* ran);
  void RunMidiParameters();
  void RunTimecodeParameters(bool force);
  void ResetGlobalParams(bool apply);
  void ResetParamRanges();
  void DetachParameterList();
  ERRVAL SaveParameterList(cCorvathFileStruct* file, FILE_OBJECT_TYPE type);
  ERRVAL RestoreParameterList(cCorvathFileStruct* file, FILE_OBJECT_TYPE type);
  // The parameter at the command's parameter index runs the command; 404 when none.
  ERRVAL ParameterCommand(cParameterCommand* command, bool compare);

  void FetchParameterNames(SHORT_NAME* names);
  u32 GetParameterCount() const { return mParameters.GetCount(); }
  cParameter* FetchParameterPointer(u32 n);

  u32 GetObjectTag() const { return mObjectTag; }
  u32 GetObjectIndex() const { return mObjectIndex; }
  void SetObjectIndex(u32 index) { mObjectIndex = index; }
  u32 GetOwnerTargetType() const { return mOwnerClass; }
  iParameterSystem* GetDRAV() const { return mDRAV; }
  iParameterPartition* GetPartition() const { return mPartition; }
  u32 GetPartitionTag() const { return mPartitionTag; }
  u32 GetPartitionIndex() const { return mPartitionIndex; }
  u32 GetAlgorithmTag() const { return mAlgorithmTag; }
  u32 GetUnitID() const { return mUnit; }
  cAlgorithm* GetAlgorithm() const { return mAlgorithm; }

  // Forwarders to the system object.
  double Sine(u32 degrees);
  double Cosine(u32 degrees);
  double GetCoefficientDB(s32 index);
  u8 GetShortCoefficientDB(s32 index);
  void GetDisplayDB(s32 index, char* text);
  bool GetDoublespeed();
  u32 CreateTag();  // 0 without a system object

protected:
  ERRVAL mBuildParameterList(u32 count, const PARAMETER_INIT_STRUCT* table,
                             PARAMETER_AUTOMATION_SLOT* automation, u8* changedFlag,
                             u32 automationSlots = 0xFFFFFFFF);
  ERRVAL mInitParameterList();
  void mDetachParameterList();
  ERRVAL mSaveParameterList(cCorvathFileStruct* file, FILE_OBJECT_TYPE type);
  ERRVAL mRestoreParameterList(cCorvathFileStruct* file, FILE_OBJECT_TYPE type);
  cParameter* mFirstParameter();

  u32 mOwnerClass;  // COMMAND_TARGET: 2 partition, 4 input shell, 5 output shell, 6 algorithm
  u32 mObjectTag;
  cList mParameters;
  iParameterSystem* mDRAV;
  iParameterPartition* mPartition;
  u32 mUnit;
  u32 mPartitionTag;
  u32 mPartitionIndex;
  u32 mAlgorithmTag;
  u32 mObjectIndex;
  cAlgorithm* mAlgorithm;  // the algorithm itself for an algorithm
  u8 mRunAll;
};
