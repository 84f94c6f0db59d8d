/*
 * Keeps an owner's parameters in one list in table order and drives them as a group.
 * BuildParameterList creates each parameter from its row's factory and binds it. InitParameterList
 * must come after the whole list is built, because a slave looks up its master there by index. The
 * run, MIDI, time-code, global, range and detach passes each walk the list from first to last.
 * Save and restore handle one header and then each parameter's image, and commands are routed to a
 * parameter by index.
 */
#include "DRAV/Parameter/cParameterOwner.h"

#include <cstring>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Parameter/iParameterSystem.h"
#include "DRAV/interface/cParameterCommand.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

// mUnit and mPartitionIndex start at all ones, and mOwnerClass at OWNER_CLASS_UNSET, until a
// derived owner sets them.
cParameterOwner::cParameterOwner()
    : mOwnerClass(OWNER_CLASS_UNSET), mObjectTag(0), mDRAV(nullptr), mPartition(nullptr),
      mUnit(0xFFFFFFFF), mPartitionTag(0), mPartitionIndex(0xFFFFFFFF), mAlgorithmTag(0),
      mObjectIndex(0), mAlgorithm(nullptr), mRunAll(0) {}

// The list's nodes are the parameters themselves, so deleting the list deletes them.
cParameterOwner::~cParameterOwner() { mParameters.ListDeleteList(); }

cParameter* cParameterOwner::mFirstParameter() {
  return static_cast<cParameter*>(mParameters.ListFirst());
}

// Lookup is by list position. Build gives each parameter its row index as list index, which is the
// index records carry back in commands.
cParameter* cParameterOwner::FetchParameterPointer(u32 n) {
  return static_cast<cParameter*>(mParameters.GetNumberedItem(n));
}

ERRVAL cParameterOwner::BuildParameterList(u32 count, const PARAMETER_INIT_STRUCT* table,
                                           PARAMETER_AUTOMATION_SLOT* automation,
                                           u8* changedFlag, u32 automationSlots) {
  return mBuildParameterList(count, table, automation, changedFlag, automationSlots);
}

ERRVAL cParameterOwner::mBuildParameterList(u32 count, const PARAMETER_INIT_STRUCT* table,
                                            PARAMETER_AUTOMATION_SLOT* automation,
                                            u8* changedFlag, u32 automationSlots) {
  for (u32 i = 0; i < count; ++i) {
    // A row without a factory is reported the same way as a factory that returns nothing.
    cParameter* parameter = table[i].factory != nullptr ? table[i].factory() : nullptr;
    if (parameter == nullptr) return ERRVAL_NO_MEMORY;
    PARAMETER_AUTOMATION_SLOT* record =
        automation != nullptr && i < automationSlots ? automation + i : nullptr;
    const ERRVAL err = parameter->Build(this, i, &table[i], record, changedFlag);
    // The parameter is inserted even when Build fails, so the list still owns it. Rows after the
    // failing one are never built.
    mParameters.ListInsertLast(parameter);
    if (err != 0) return err;
  }
  return 0;
}

ERRVAL cParameterOwner::InitParameterList() { return mInitParameterList(); }

ERRVAL cParameterOwner::mInitParameterList() {
  // One local-data pointer is fetched and handed to each parameter.
  void* localData = GetLocalData();
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter()) {
    const ERRVAL err = p->SystemInit(localData);
    if (err != 0) return err;
  }
  return 0;
}

void cParameterOwner::DirtyAllParameters() {
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter()) p->MarkDirty();
  // mRunAll forces the next list run once, on top of the dirty marks.
  mRunAll = 1;
}

ERRVAL cParameterOwner::SystemRunParameterList(bool force, bool* ran) {
  // The request is consumed before the walk, so only the first run after DirtyAllParameters is
  // forced.
  force = force || mRunAll != 0;
  mRunAll = 0;
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter()) {
    // The first error stops the walk, and later parameters keep their dirty marks for the next
    // pass.
    const ERRVAL err = p->SystemRunParam(force, ran);
    if (err != 0) return err;
  }
  return 0;
}

void cParameterOwner::RunMidiParameters() {
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter()) {
    p->SystemRunMidiParam();
  }
}

void cParameterOwner::RunTimecodeParameters(bool force) {
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter()) {
    p->SystemRunTimecodeParam(force);
  }
}

void cParameterOwner::ResetGlobalParams(bool apply) {
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter()) {
    p->ResetGlobal(apply);
  }
}

void cParameterOwner::ResetParamRanges() {
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter()) {
    // A parameter is marked dirty only when its range reset reports a change.
    if (p->ResetRange()) p->MarkDirty();
  }
}

void cParameterOwner::DetachParameterList() { mDetachParameterList(); }

void cParameterOwner::mDetachParameterList() {
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter()) p->DetachAll();
}

ERRVAL cParameterOwner::SaveParameterList(cCorvathFileStruct* file, FILE_OBJECT_TYPE type) {
  return mSaveParameterList(file, type);
}

ERRVAL cParameterOwner::mSaveParameterList(cCorvathFileStruct* file, FILE_OBJECT_TYPE type) {
  // WriteHeader is reached only after every image has been saved without error.
  cFileObjectHeader header(type, GetParameterCount(), 0);
  ERRVAL err = header.WritePlaceholder(file);
  for (cParameter* p = mFirstParameter(); err == 0 && p != nullptr; p = p->NextParameter()) {
    err = p->Save(file);
  }
  if (err == 0) err = header.WriteHeader(file);
  return err;
}

ERRVAL cParameterOwner::RestoreParameterList(cCorvathFileStruct* file, FILE_OBJECT_TYPE type) {
  return mRestoreParameterList(file, type);
}

ERRVAL cParameterOwner::mRestoreParameterList(cCorvathFileStruct* file,
                                              FILE_OBJECT_TYPE type) {
  cFileObjectHeader header;
  ERRVAL err = header.TestHeader(file, type);
  if (err != 0) return err;
  // The header's first field must equal the list size.
  if (header.GetA() != GetParameterCount()) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "cAlgorithm::Unpack - mismatch in parameter count!\n");
    return ERRVAL_FILE_TRUNCATED;
  }
  // Every stored image must be there before the first parameter changes, so a short list
  // leaves the whole list as it was.
  u32 needed = 0;
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter()) {
    // Flagged parameters add no bytes. For example, 10 parameters with 2 flagged need 32 bytes.
    if (!(p->GetInitStruct().flags & PARAMETER_FLAG_NEVER_STORED)) needed += cParameter::STORED_IMAGE_SIZE;
  }
  // The position is tested first so that the unsigned subtraction cannot wrap.
  if (file->GetPosition() > file->GetSize() || file->GetSize() - file->GetPosition() < needed) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "Restoring parameters: list is short\n");
    return ERRVAL_FILE_TRUNCATED;
  }
  for (cParameter* p = mFirstParameter(); err == 0 && p != nullptr; p = p->NextParameter()) {
    err = p->Restore(file);
  }
  return err;
}

ERRVAL cParameterOwner::ParameterCommand(cParameterCommand* command, bool compare) {
  // An index outside the list returns an error without running any command.
  cParameter* parameter = FetchParameterPointer(command->parameterIndex);
  if (parameter == nullptr) return ERRVAL_NO_PARAMETER;
  return parameter->CommandProcessor(command, compare);
}

void cParameterOwner::FetchParameterNames(SHORT_NAME* names) {
  // The output pointer advances with the list, so names must hold GetParameterCount entries.
  for (cParameter* p = mFirstParameter(); p != nullptr; p = p->NextParameter(), ++names) {
    std::memset(*names, 0, sizeof(SHORT_NAME));
    // At most 8 characters are copied into a zero-filled entry, so each entry is terminated.
    std::memcpy(*names, p->GetInitStruct().shortName, strnlen(p->GetInitStruct().shortName, sizeof(SHORT_NAME) - 1));
  }
}

double cParameterOwner::Sine(u32 degrees) { return mDRAV ? mDRAV->Sine(degrees) : 0.0; }

double cParameterOwner::Cosine(u32 degrees) { return mDRAV ? mDRAV->Cosine(degrees) : 0.0; }

double cParameterOwner::GetCoefficientDB(s32 index) {
  return mDRAV ? mDRAV->GetCoefficientDB(index) : 0.0;
}

u8 cParameterOwner::GetShortCoefficientDB(s32 index) {
  return mDRAV ? mDRAV->GetShortCoefficientDB(index) : 0;
}

void cParameterOwner::GetDisplayDB(s32 index, char* text) {
  if (mDRAV) mDRAV->GetDisplayDB(index, text);
}

bool cParameterOwner::GetDoublespeed() { return mDRAV && mDRAV->GetDoublespeed(); }

// Attached records receive this as their driver tag.
u32 cParameterOwner::CreateTag() { return mDRAV ? mDRAV->CreateParameterTag() : 0; }
