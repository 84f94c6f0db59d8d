/*
 * Loads algorithm plug-ins, groups their descriptions into families, generates each chip's Z80
 * image and builds the table of ids, speeds, partition types and names. Families lie in a list in
 * creation order, and each holds its modules in family order. Every lookup walks the families and
 * then their members in that order. LoadAlgorithms runs folder loading, image generation, the
 * image dump and the table filling in that sequence, and stops at the first error.
 */
#include "DRAV/Algorithm/cAlgorithmLibrary.h"

#include <cstring>
#include <new>
#include <string>

#include "DRAV/Algorithm/cAlgorithmFamily.h"
#include "DRAV/Z80/cZ80database.h"
#include "DRAV/interface/PresetRecords.h"
#include "platform/enums/Errval.h"

namespace {

constexpr const char* kAlgorithmFolder = "%SystemDrive%\\Orvex\\App\\Algorithms";

}  // namespace

cAlgorithmLibrary::~cAlgorithmLibrary() { mFamilies.ListDeleteList(); }

ERRVAL cAlgorithmLibrary::LoadAlgorithms() {
  // One builder serves every chip and is deleted on every path. The dump and the table are made
  // only when loading and generation both succeed.
  cZ80database* builder = new (std::nothrow) cZ80database;
  if (builder == nullptr) return ERRVAL_NO_MEMORY;
  ERRVAL result = mLoadFolder(kAlgorithmFolder);
  if (result == ERRVAL_OK) result = mGenerateChipPrograms(builder);
  if (result == ERRVAL_OK) {
    mDumpImages();
    mFillTable();
  }
  delete builder;
  return result;
}

ERRVAL cAlgorithmLibrary::AddAlgorithm(OS_MODULE module, ALG_INIT_STRUCT* description) {
  // If the node cannot be allocated, the plug-in's module handle is freed here. A node refused
  // later is deleted below.
  cAlgorithmModule* node = new (std::nothrow) cAlgorithmModule(module, description);
  if (node == nullptr) {
    OsFreeModule(module);
    return ERRVAL_NO_MEMORY;
  }
  // Ids are unique among all loaded plug-ins, whatever their family; a family's members
  // share one parameter layout version; the table holds what the database holds.
  cAlgorithmFamily* family = mFindFamily(description->family);
  ERRVAL refusal = ERRVAL_OK;
  // The checks run in order: a duplicate id or a version unlike the family's gives UNDEFINED, and
  // the count limit gives OUT_OF_RANGE. The family is created only after both pass, so a refused
  // algorithm leaves no empty family behind.
  if (FindAlgorithm(description->id) != nullptr ||
      (family != nullptr && family->GetVersion() != description->familyVersion)) {
    refusal = ERRVAL_UNDEFINED;
  } else if (mModuleCount() >= MAX_ALGORITHMS) {
    refusal = ERRVAL_OUT_OF_RANGE;
  } else if (family == nullptr) {
    family = new (std::nothrow) cAlgorithmFamily(description->family);
    if (family == nullptr) {
      refusal = ERRVAL_NO_MEMORY;
    } else {
      mFamilies.ListInsertLast(family);
    }
  }
  if (refusal != ERRVAL_OK) {
    delete node;
    return refusal;
  }
  family->Insert(node);
  return ERRVAL_OK;
}

ALG_INIT_STRUCT* cAlgorithmLibrary::FindAlgorithm(u32 algorithmId) const {
  for (cAlgorithmFamily* family = mFirstFamily(); family != nullptr; family = family->Next()) {
    for (cAlgorithmModule* m = family->FirstModule(); m != nullptr; m = m->Next()) {
      if (m->GetDescription()->id == algorithmId) return m->GetDescription();
    }
  }
  return nullptr;
}

s32 cAlgorithmLibrary::GetAlgorithmFamily(u32 algorithmId) const {
  const ALG_INIT_STRUCT* description = FindAlgorithm(algorithmId);
  return description != nullptr ? static_cast<s32>(description->family) : -1;
}

s32 cAlgorithmLibrary::FindFamilyMember(u32 familyId, u32 partitionType, u8 doubleSpeed) const {
  const cAlgorithmFamily* family = mFindFamily(familyId);
  if (family == nullptr) return -1;
  // Any non-zero doubleSpeed byte selects the double-speed availability flag.
  const u32 speed = doubleSpeed != 0 ? 1 : 0;
  for (cAlgorithmModule* m = family->FirstModule(); m != nullptr; m = m->Next()) {
    const ALG_INIT_STRUCT* description = m->GetDescription();
    // The first member with the partition type decides. If it lacks the speed the answer is -1,
    // even when a later member of that type has it.
    if (description->partitionType == partitionType) {
      return description->available[speed] != 0 ? static_cast<s32>(description->id) : -1;
    }
  }
  return -1;
}

bool cAlgorithmLibrary::FindPresetAlgorithm(const PresetInfoStructure* preset,
                                            u32 partitionType, u8 doubleSpeed) const {
  // A preset matches when it is marked valid and its family has a member for this partition type
  // and speed.
  return preset != nullptr && preset->valid != 0 &&
         FindFamilyMember(preset->info.algorithmFamily, partitionType, doubleSpeed) != -1;
}

void cAlgorithmLibrary::mFillTable() {
  const u32 count = mModuleCount();
  // The names are sized to the module count before any entry is added, because each table entry
  // keeps a pointer into the name slot indexed by the table's current size.
  mNames.assign(count, {});
  mTable.clear();
  mTable.reserve(count);
  for (cAlgorithmFamily* family = mFirstFamily(); family != nullptr; family = family->Next()) {
    for (cAlgorithmModule* m = family->FirstModule(); m != nullptr; m = m->Next()) {
      const ALG_INIT_STRUCT* description = m->GetDescription();
      char* name = mNames[mTable.size()].data();
      // At most NAME_LENGTH characters are copied and the terminator is set explicitly. A null
      // name leaves the slot as the assign zeroed it.
      if (description->name != nullptr) std::strncpy(name, description->name, NAME_LENGTH);
      name[NAME_LENGTH] = '\0';
      mTable.push_back({description->id, description->available[0], description->available[1],
                        static_cast<PARTITION_TYPE>(description->partitionType), name});
    }
  }
}

u32 cAlgorithmLibrary::mModuleCount() const {
  u32 count = 0;
  for (cAlgorithmFamily* family = mFirstFamily(); family != nullptr; family = family->Next()) {
    count += family->GetModuleCount();
  }
  return count;
}

// This returns the first family with the id. AddAlgorithm creates a family only when this finds
// none, so family ids do not repeat.
cAlgorithmFamily* cAlgorithmLibrary::mFindFamily(u32 familyId) const {
  for (cAlgorithmFamily* family = mFirstFamily(); family != nullptr; family = family->Next()) {
    if (family->GetId() == familyId) return family;
  }
  return nullptr;
}

cAlgorithmFamily* cAlgorithmLibrary::mFirstFamily() const {
  return static_cast<cAlgorithmFamily*>(mFamilies.ListFirst());
}
