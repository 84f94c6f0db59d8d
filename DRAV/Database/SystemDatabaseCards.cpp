// The system database's I/O card and algorithm tables.
#include "DRAV/Database/SystemDatabaseInternals.h"

#include <algorithm>

using namespace system_database;

// ---------------------------------------------------------------- I/O cards

IO_CARD_IDENTIFIER cDRAVinternalSystemDatabase::DirectCardID() {
  // While no card table is set, every card lookup answers kNoCard, null, zero or a failure code.
  cLock lock(mMutex);
  return mIOCards ? mIOCards->directCard.id : kNoCard;
}

const char* cDRAVinternalSystemDatabase::DirectCardName() {
  cLock lock(mMutex);
  // The returned name points into the card table and lives only as long as that table.
  return mIOCards ? mIOCards->directCard.name : nullptr;
}

u32 cDRAVinternalSystemDatabase::InputCardCount(u32 unit) {
  cLock lock(mMutex);
  // The unit must pass both mValidUnit and the kMaxUnits bound. The stored count is clamped to
  // kMaxUnitChoices, which is 3 + 3 - 1 = 5, so a stored 9 reports 5.
  if (!mIOCards || !mValidUnit(unit) || unit >= IOCardTable::kMaxUnits) return 0;
  return std::min(mIOCards->unitChoiceCount[unit], IOCardTable::kMaxUnitChoices);
}

u32 cDRAVinternalSystemDatabase::InputCardCount() {
  cLock lock(mMutex);
  // Counts are clamped to the array sizes; for example, an inputCardCount of 4 reports 3.
  return mIOCards ? std::min(mIOCards->inputCardCount, IOCardTable::kMaxInputCards) : 0;
}

u32 cDRAVinternalSystemDatabase::OutputCardCount() {
  cLock lock(mMutex);
  return mIOCards ? std::min(mIOCards->outputCardCount, IOCardTable::kMaxOutputCards) : 0;
}

// The two overloads differ only in which list they index. A missing card hands CopyFound a null
// name.
ERRVAL cDRAVinternalSystemDatabase::InputCardName(u32 unit, u32 index, char* text, u32 size) {
  cLock lock(mMutex);
  const IOCardEntry* card = mUnitChoice(unit, index);
  return CopyFound(card ? card->name : nullptr, text, size);
}

ERRVAL cDRAVinternalSystemDatabase::InputCardName(u32 index, char* text, u32 size) {
  cLock lock(mMutex);
  const IOCardEntry* card = mInputCard(index);
  return CopyFound(card ? card->name : nullptr, text, size);
}

IO_CARD_IDENTIFIER cDRAVinternalSystemDatabase::InputCardID(u32 unit, u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mUnitChoice(unit, index);
  return card ? card->id : kNoCard;
}

IO_CARD_IDENTIFIER cDRAVinternalSystemDatabase::InputCardID(u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mInputCard(index);
  return card ? card->id : kNoCard;
}

const char* cDRAVinternalSystemDatabase::InputCardLongName(u32 unit, u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mUnitChoice(unit, index);
  return card ? card->longName : nullptr;
}

const char* cDRAVinternalSystemDatabase::OutputCardName(u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mOutputCard(index);
  return card ? card->name : nullptr;
}

const char* cDRAVinternalSystemDatabase::OutputCardLongName(u32 index) {
  cLock lock(mMutex);
  const IOCardEntry* card = mOutputCard(index);
  return card ? card->longName : nullptr;
}

// ---------------------------------------------------------------- algorithm table

u32 cDRAVinternalSystemDatabase::AlgorithmCount() { return mRead(mAlgorithmCount); }

// An index at or past mAlgorithmCount returns -1 and writes neither out value. Each out pointer
// may be null.
s32 cDRAVinternalSystemDatabase::AlgorithmID(u32 index, PARTITION_TYPE* type,
                                              const char** name) {
  cLock lock(mMutex);
  if (index >= mAlgorithmCount) return -1;
  const DatabaseAlgorithmEntry& entry = mAlgorithms[index];
  if (type) *type = entry.type;
  if (name) *name = entry.name;
  return static_cast<s32>(entry.id);
}

// The type must match, and the entry must be available at the current speed: doubleSpeed decides
// when mDoubleSpeed is set, normalSpeed otherwise.
bool cDRAVinternalSystemDatabase::AlgorithmWillRun(u32 index, PARTITION_TYPE type) {
  cLock lock(mMutex);
  if (index >= mAlgorithmCount) return false;
  const DatabaseAlgorithmEntry& entry = mAlgorithms[index];
  if (entry.type != type) return false;
  return (mDoubleSpeed ? entry.doubleSpeed : entry.normalSpeed) != 0;
}
