/*
 * Holds the shared state and helpers of one chip's image build. Init stores the image and program
 * source and resets. Build backs up the source planes and runs the kSections member functions in
 * order; as soon as one returns false or leaves mFailed set, it restores the planes and resets.
 * Space comes from a bump pointer through the dynamic area and from a slot counter kept in the
 * image. Image writes go through mPut8, which drops and flags any offset past the image, so
 * overflows are caught between sections.
 */
#include "DRAV/Z80/cZ80database.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "DRAV/Z80/Z80ImageLayout.h"
#include "platform/enums/Errval.h"

using namespace z80image;

namespace {
constexpr SAMPLE_RATE NORMAL_RATE = 44100;
// Matches the size of mClaims; ClaimResource refuses indexes from 128 up without failing the
// build.
constexpr u32 CLAIM_COUNT = 128;

// Entry i of count: amplitude * wave((i + 1) * 2pi / (4 * count)), rounded down after + 0.5.
void FillQuarterWave(u8* table, u8 amplitude, u32 count, double (*wave)(double)) {
  // Example with count 255: entry 0 uses the angle 2pi/1020, about 0.0062, so amplitude 100 stores
  // 1. Entry 254 reaches pi/2, so the sine table ends at the amplitude and the cosine table at 0.
  for (u32 i = 0; i < count; ++i) {
    const double angle = (i + 1) * 2 * std::numbers::pi / (4.0 * count);
    table[i] = static_cast<u8>(static_cast<int>(amplitude * wave(angle) + 0.5));
  }
}
}  // namespace

// mGroupTables reads the tap records mElements collects, and mSplitRoutines writes into the halves
// mElements lays out, so both must stay after mElements.
const cZ80database::SECTION cZ80database::kSections[] = {
    &cZ80database::mSpeedAndSlots,    &cZ80database::mEntryRoutines,
    &cZ80database::mAddressPatches,   &cZ80database::mLookupTables,
    &cZ80database::mInstructionPairs, &cZ80database::mDelays,
    &cZ80database::mVoices,           &cZ80database::mFilters,
    &cZ80database::mHipassFilters,    &cZ80database::mVoiceFilters,
    &cZ80database::mCoefficients,     &cZ80database::mDiffusors,
    &cZ80database::mReadBack,         &cZ80database::mSecondPairs,
    &cZ80database::mElements,         &cZ80database::mGroups,
    &cZ80database::mSplitRoutines,    &cZ80database::mGroupTables,
    &cZ80database::mPairedBlocks,
};

cZ80database::cZ80database() : mSampleRate(NORMAL_RATE), mZ80Base(Z80_IMAGE_BASE) {}

ERRVAL cZ80database::Init(u8* image, ALG_CHIP_SOURCE* source, u32 option1, u32 option2) {
  mImage = image;
  mSource = source;
  mOptions[0] = option1;
  mOptions[1] = option2;
  mReset();
  return ERRVAL_OK;
}

// With no image, mNextFree stays null and every block allocation fails. The dynamic area restarts
// at offset 4081, Z80 address 0xEFF9, with 4111 bytes counted free. The slot count and the
// routine-list counts live in the zeroed image, so they restart at 0 too.
void cZ80database::mReset() {
  if (mImage != nullptr) std::memset(mImage, 0, IMAGE_SIZE);
  mNextFree = mImage == nullptr ? nullptr : mImage + DYNAMIC_START;
  mNextFreeZ80 = mZ80(DYNAMIC_START);
  mFree = DYNAMIC_FREE;
  std::memset(mClaims, 0, sizeof(mClaims));
  mTapRecords.clear();
  mFailed = false;
}

ERRVAL cZ80database::Build(const ALG_PROGRAM_SET* set, u32 chipIndex, bool* claimsUnbroken) {
  if (claimsUnbroken != nullptr) *claimsUnbroken = false;
  if (mImage == nullptr || set == nullptr || set->chips == nullptr ||
      chipIndex >= set->chipCount) {
    return ERRVAL_OUT_OF_RANGE;
  }
  mSet = set;
  mChipIndex = chipIndex;
  mChip = &set->chips[chipIndex];
  mSourceBackup.clear();
  if (mSource != nullptr && mSource->planes != nullptr) {
    const u8* planes = mSource->planes;
    mSourceBackup.assign(planes, planes + PLANE_COUNT * mSource->planeStride);
  }
  for (SECTION section : kSections) {
    // Both tests are needed: the bool helpers report failures directly, while mPut8 only sets
    // mFailed.
    if (!(this->*section)() || mFailed) {
      // Nothing of a refused chip stays: the image is empty again, the source unedited.
      if (!mSourceBackup.empty()) {
        std::memcpy(mSource->planes, mSourceBackup.data(), mSourceBackup.size());
      }
      mReset();
      return ERRVAL_OUT_OF_RANGE;
    }
  }
  if (claimsUnbroken != nullptr) *claimsUnbroken = mClaimsUnbroken();
  return ERRVAL_OK;
}

// Example: after 100 allocated bytes the length is 4181.
u32 cZ80database::GetImageLength() const { return IMAGE_SIZE - mFree; }

u16 cZ80database::AllocateBlock(u16 size, u8** host) {
  u32 offset = 0;
  const bool ok = mBlock(size, &offset);
  if (host != nullptr) *host = ok ? mImage + offset : nullptr;
  return ok ? mZ80(offset) : 0;
}

u16 cZ80database::AllocateSlot(u8** host) {
  u32 entry = 0;
  const bool ok = mSlot(&entry);
  if (host != nullptr) *host = ok ? mImage + entry : nullptr;
  return ok ? mZ80(entry) : 0;
}

bool cZ80database::mBlock(u32 size, u32* offset) {
  if (mNextFree == nullptr) return mFail();
  const u32 start = static_cast<u32>(mNextFree - mImage);
  // The subtraction keeps start + size from overflowing. Example: at start 8180, size 4 fits
  // exactly and size 5 fails; size 0 returns the start without moving it.
  if (size > DYNAMIC_END - start) return mFail();
  *offset = start;
  mNextFree += size;
  // Wraps to 0 once the area is full, since 0xE008 + 8184 is 0x10000.
  mNextFreeZ80 = static_cast<u16>(mNextFreeZ80 + size);
  mFree -= size;
  return true;
}

bool cZ80database::mSlot(u32* entry) {
  // The count byte at 3464 follows the 32 entries at 3208 + 8n, so entry 31 ends at 3463.
  const u8 inUse = mGet8(SLOTS_IN_USE);
  if (inUse >= SLOT_COUNT) return mFail();
  *entry = SLOT_TABLE + SLOT_SIZE * inUse;
  mPut8(SLOTS_IN_USE, static_cast<u8>(inUse + 1));
  return true;
}

bool cZ80database::mSlotWithBlock(u32 blockSize, u32* entry, u32* block) {
  if (!mSlot(entry) || !mBlock(blockSize, block)) return false;
  mPut16(*entry + SLOT_BLOCK, mZ80(*block));
  return true;
}

bool cZ80database::ClaimResource(u32 index) {
  // A duplicate or out-of-range index returns false without flagging a failure.
  if (index >= CLAIM_COUNT || mClaims[index] != 0) return false;
  mClaims[index] = 1;
  return true;
}

bool cZ80database::mClaimsUnbroken() const {
  // Example: claims at 0, 1 and 2 give true; claims at 0 and 2 stop the run at 1, then find 2 and
  // give false.
  u32 run = 0;
  while (run < CLAIM_COUNT && mClaims[run] != 0) ++run;
  for (u32 i = run; i < CLAIM_COUNT; ++i) {
    if (mClaims[i] != 0) return false;
  }
  return true;
}

bool cZ80database::AddToRoutineList1(u16 routine) {
  return mAddRoutine(ROUTINE_LIST_1, ROUTINE_LIST_1_SIZE, routine);
}
bool cZ80database::AddToRoutineList2(u16 routine) {
  return mAddRoutine(ROUTINE_LIST_2, ROUTINE_LIST_2_SIZE, routine);
}
bool cZ80database::AddToRoutineList3(u16 routine) {
  return mAddRoutine(ROUTINE_LIST_3, ROUTINE_LIST_3_SIZE, routine);
}

bool cZ80database::mAddRoutine(u32 list, u32 capacity, u16 routine) {
  // A list is a count byte followed by little-endian words: list 1 spans 3140 to 3156 and list 2
  // starts at 3158. A routine that is already listed returns true, even when the list is full.
  const u8 count = mGet8(list);
  for (u32 i = 0; i < count; ++i) {
    const u32 at = list + 1 + 2 * i;
    if ((mGet8(at) | (mGet8(at + 1) << 8)) == routine) return true;
  }
  if (count >= capacity) return mFail();
  mPut16(list + 1 + 2 * count, routine);
  mPut8(list, static_cast<u8>(count + 1));
  return true;
}

u8* cZ80database::ZToHost(u16 z80Address) const {
  // Addresses below 0xE008, or 8192 or more bytes past it, give null.
  if (mImage == nullptr || z80Address < mZ80Base) return nullptr;
  const u32 offset = z80Address - mZ80Base;
  return offset < IMAGE_SIZE ? mImage + offset : nullptr;
}

u16 cZ80database::HostToZ(const u8* host) const {
  return mZ80(static_cast<u32>(host - mImage));
}

u8* cZ80database::InstructionByte(u32 instruction, u32 plane) const {
  if (mSource == nullptr || mSource->planes == nullptr || plane >= PLANE_COUNT ||
      instruction >= mSource->planeStride) {
    return nullptr;
  }
  return mSource->planes + plane * mSource->planeStride + instruction;
}

// An andMask of 0 with orBits replaces the byte; an andMask of 0xFF ORs the bits in.
bool cZ80database::mSetPlane(u32 instruction, u32 plane, u8 andMask, u8 orBits) {
  u8* byte = InstructionByte(instruction, plane);
  if (byte == nullptr) return mFail();
  *byte = static_cast<u8>((*byte & andMask) | orBits);
  return true;
}

bool cZ80database::mPatch(u32 instruction, u8 plane4Bits, u8 plane1Mask, u8 slotNumber) {
  // Stops at the first plane that fails; Build's backup undoes the earlier edits.
  return mSetPlane(instruction, 4, 0xFF, plane4Bits) &&
         mSetPlane(instruction, 1, plane1Mask, 0) && mSetPlane(instruction, 0, 0, slotNumber);
}

bool cZ80database::mMark(u32 instruction) { return mSetPlane(instruction, 0, 0xFF, 0x20); }

void cZ80database::mPut8(u32 offset, u8 value) {
  if (mImage == nullptr || offset >= IMAGE_SIZE) {
    mFailed = true;
    return;
  }
  mImage[offset] = value;
}

void cZ80database::mPut16(u32 offset, u16 value) {
  mPut8(offset, static_cast<u8>(value));
  mPut8(offset + 1, static_cast<u8>(value >> 8));
}

u8 cZ80database::mGet8(u32 offset) const {
  return mImage != nullptr && offset < IMAGE_SIZE ? mImage[offset] : 0;
}

bool cZ80database::mFits(u32 count, u32 capacity, const void* entries) {
  // The default entries "" is non-null, so calls that give only a count check just the capacity; a
  // count of 0 fits even with null entries.
  return (count <= capacity && (count == 0 || entries != nullptr)) || mFail();
}

bool cZ80database::mFail() {
  mFailed = true;
  return false;
}

void cZ80database::BuildZ80DlmuGainTable(u8* table, u8 amplitude, u32 count, SAMPLE_RATE) {
  FillQuarterWave(table, amplitude, count, [](double angle) { return std::sin(angle); });
}

void cZ80database::BuildZ80DlmuAntigainTable(u8* table, u8 amplitude, u32 count, SAMPLE_RATE) {
  FillQuarterWave(table, amplitude, count, [](double angle) { return std::cos(angle); });
}
