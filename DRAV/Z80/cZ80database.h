#pragma once
// Builds the Z80 database image of one DSP chip: the 8192 bytes that tell the card's Z80
// program which routines to run for the chip, what each of its 32 DLMU slots serves and
// where the chip's delay, voice, filter, coefficient, element and group tables lie. The
// build also edits the chip's program source so that the instructions the chip record
// names refer to the slots allocated for them.
//
// A chip record that needs more room than the image layout has (a routine list, the slot
// table, the dynamic area, a table row, a one-byte count, an instruction index past the
// source's planes) is refused: Build answers ERRVAL_OUT_OF_RANGE and leaves the image
// zeroed and the program source as it was.
#include <vector>

#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

class cZ80database {
 public:
  cZ80database();
  cZ80database(const cZ80database&) = delete;
  cZ80database& operator=(const cZ80database&) = delete;

  // Zeroes the 8192-byte image, keeps the generator options and empties the dynamic area,
  // the slot table and the resource claims.
  ERRVAL Init(u8* image, ALG_CHIP_SOURCE* source, u32 option1, u32 option2);
  // Builds the image of chip chipIndex of the program set. claimsUnbroken (may be null)
  // tells whether the claimed resource indexes form an unbroken run from 0.
  ERRVAL Build(const ALG_PROGRAM_SET* set, u32 chipIndex, bool* claimsUnbroken);
  // The fixed part of the image plus every byte allocated from the dynamic area.
  u32 GetImageLength() const;
  u16 GetStartWord() const { return mZ80Base; }

  // The next free bytes of the dynamic area; 0 (host null) when the area has no room.
  u16 AllocateBlock(u16 size, u8** host = nullptr);
  // The next DLMU slot's entry; 0 (host null) when all 32 are in use.
  u16 AllocateSlot(u8** host = nullptr);
  bool ClaimResource(u32 index);
  // Appends a routine unless the list holds it already; false when the list is full.
  bool AddToRoutineList1(u16 routine);
  bool AddToRoutineList2(u16 routine);
  bool AddToRoutineList3(u16 routine);

  u8* ZToHost(u16 z80Address) const;
  u16 HostToZ(const u8* host) const;
  // Byte `plane` of instruction `instruction` of the program source; null when outside it.
  u8* InstructionByte(u32 instruction, u32 plane) const;

  // Entry i of count: amplitude * sin((i + 1) * 2pi / (4 * count)), rounded; the
  // antigain table uses cos. The sample rate does not change the tables.
  static void BuildZ80DlmuGainTable(u8* table, u8 amplitude, u32 count, SAMPLE_RATE rate);
  static void BuildZ80DlmuAntigainTable(u8* table, u8 amplitude, u32 count, SAMPLE_RATE rate);

 private:
  struct TAP_RECORD {
    u16 address;
    u8 group;
  };
  using SECTION = bool (cZ80database::*)();

  // Image access; every write is checked against the image and flags a failure outside it.
  void mPut8(u32 offset, u8 value);
  void mPut16(u32 offset, u16 value);
  u8 mGet8(u32 offset) const;
  u16 mZ80(u32 offset) const { return static_cast<u16>(mZ80Base + offset); }
  bool mBlock(u32 size, u32* offset);
  bool mSlot(u32* entry);
  bool mSlotWithBlock(u32 blockSize, u32* entry, u32* block);
  u8 mSlotNumber(u32 entry) const { return mGet8(entry); }
  bool mAddRoutine(u32 list, u32 capacity, u16 routine);
  // count within capacity, and entries present when count is not 0.
  bool mFits(u32 count, u32 capacity, const void* entries = "");
  bool mFail();

  // Instruction edits of the program source.
  bool mPatch(u32 instruction, u8 plane4Bits, u8 plane1Mask, u8 slotNumber);
  bool mMark(u32 instruction);
  bool mSetPlane(u32 instruction, u32 plane, u8 andMask, u8 orBits);

  // Rows of a table of present entries.
  template <typename T, typename F>
  bool mEachPresent(const ALG_TABLE<T>& table, u32 setCount, F&& fill);
  // A section's table of one row per entry, its count and address in the image.
  template <typename T>
  bool mRowTable(const ALG_TABLE<T>& entries, u16 routine, u32 countOffset, u32 tableOffset,
                 u32 rowSize, u32* table);
  // A row's slot with its block, the slot's address at slotAt in the row.
  bool mRowSlot(const ALG_ELEMENT& entry, u32 blockSize, u32 row, u32 slotAt, u32* slot,
                u32* block);

  // The sections, in build order.
  bool mSpeedAndSlots();
  bool mEntryRoutines();
  bool mAddressPatches();
  bool mLookupTables();
  bool mInstructionPairs();
  bool mDelays();
  bool mVoices();
  bool mFilters();
  bool mHipassFilters();
  bool mVoiceFilters();
  bool mCoefficients();
  bool mDiffusors();
  bool mReadBack();
  bool mSecondPairs();
  bool mElements();
  bool mElementTable();
  bool mKind0(u32 summary);
  bool mKind1(u32 summary);
  bool mSplit(u32 summary);
  bool mSplitHalf(u32 half, u32 summary, u32* processed);
  bool mSplitGainTables();
  bool mGroups();
  bool mSplitRoutines();
  bool mGroupTables();
  bool mPairedBlocks();
  bool mClaimsUnbroken() const;
  void mReset();
  u32 mElementCount() const;
  u32 mLayoutKind() const;

  static const SECTION kSections[];

  const ALG_PROGRAM_SET* mSet = nullptr;
  u32 mChipIndex = 0;
  const ALG_CHIP_PROGRAM* mChip = nullptr;
  u8* mNextFree = nullptr;
  u16 mNextFreeZ80 = 0;
  SAMPLE_RATE mSampleRate;
  u32 mOptions[2] = {};
  u16 mZ80Base;
  u32 mFree = 0;
  u8* mImage = nullptr;
  ALG_CHIP_SOURCE* mSource = nullptr;
  u8 mClaims[128] = {};
  bool mFailed = false;
  std::vector<u8> mSourceBackup;
  std::vector<TAP_RECORD> mTapRecords;
};
