#pragma once
// The record of one DSP chip of an algorithm's program set, as a plug-in describes it.
// The core reads the address patches, the diffusor elements and the element tables, and
// the algorithm library writes the generated Z80 image, its start word and its length
// into the record. Fields without a reader in the core are kept as the plug-in stores
// them; their meaning belongs to the Z80 image builder and the outside libraries.
// These records live in loaded plug-ins only: they are never stored or sent as they lie.
#include "platform/os/Types.h"

constexpr u32 ALG_CODE_BUFFER_SIZE = 8192;
constexpr u32 ALG_MAX_DELAY_TAPS = 6;

// A place in the chip's program that takes the DSP base address plus an offset.
struct ALG_ADDRESS_PATCH {
  u8 patchNumber;  // also the resource index the image builder claims
  u8 spare[3];
  u32 offset;
};
static_assert(sizeof(ALG_ADDRESS_PATCH) == 8);

// Flag bits of a diffusor element: which of the algorithm's diffusion values it follows.
constexpr u8 DIFFUSOR_FOLLOWS_GAIN = 1;
constexpr u8 DIFFUSOR_FOLLOWS_SCALE = 2;
constexpr u8 DIFFUSOR_FOLLOWS_MID_RT = 4;

struct ALG_DIFFUSOR_ELEMENT {
  u32 word0;
  u32 word1;  // read by the image builder
  double fullValue;
  double add;
  double multiply;
  u32 word8;
  u32 word9;
  u8 flags;  // DIFFUSOR_FOLLOWS_*
  u8 builderBytes[4];
  u8 spare[11];
};
static_assert(sizeof(ALG_DIFFUSOR_ELEMENT) == 56);

struct ALG_DELAY_TAP {
  u32 word0;
  u32 offset;  // added to the delay length
  u32 word2;
};
static_assert(sizeof(ALG_DELAY_TAP) == 12);

struct ALG_DELAY_ELEMENT {
  u32 tapCount;  // at most ALG_MAX_DELAY_TAPS
  u8 present;
  u8 spare[3];
  u32 dspId;
  ALG_DELAY_TAP* taps;
};

// An entry of the coefficient, filter, high-pass and voice-filter tables. The image
// builder reads its items: instruction pairs of a filter, byte triples of a high-pass
// filter, the four instruction bytes of a voice filter, the instructions of a coefficient.
struct ALG_ELEMENT {
  u8 present;
  u8 spare[3];
  u8 dspId;
  u8 spare2[3];
  u32 count;  // pairs, triples or instructions; a voice filter's items are four bytes
  u8* items;
};

struct ALG_VOICE_ELEMENT {
  u8 present;
  u8 builderBytes[31];
};
static_assert(sizeof(ALG_VOICE_ELEMENT) == 32);

// A reverberation element: its taps and its detail bytes, read by the image builder.
struct ALG_REVERB_TAP {
  u8 bytes[24];
};
struct ALG_REVERB_ELEMENT {
  u16 tapCount;
  u8 builderBytes[14];
  u8* detail;  // 40 bytes
  ALG_REVERB_TAP* taps;
};

struct ALG_INSTRUCTION_PAIR {
  u8 first;
  u8 second;
};

struct ALG_READ_BACK_ENTRY {
  u8 bytes[24];
};
struct ALG_PAIRED_BLOCK_ENTRY {
  u8 bytes[20];
};
struct ALG_GROUP_ENTRY {
  u8 bytes[4];
};

// A table of entries, one per element index of the program set.
template <typename T>
struct ALG_TABLE {
  u32 count;
  T* entries;
};

struct ALG_CHIP_PROGRAM {
  u32 chipNumber;
  u32 word1;
  double double1;
  double splitGainAmplitude;
  u32 word2;
  u32 layoutWord;
  u32 sectionFlags;
  u32 word3;
  double double2;
  double double3;
  ALG_TABLE<ALG_ADDRESS_PATCH> addressPatches;
  ALG_TABLE<ALG_INSTRUCTION_PAIR> instructionPairs;
  ALG_TABLE<ALG_DIFFUSOR_ELEMENT> diffusors;
  ALG_TABLE<ALG_REVERB_ELEMENT> elements;
  ALG_TABLE<ALG_DELAY_ELEMENT> delays;
  ALG_TABLE<ALG_VOICE_ELEMENT> voices;
  ALG_TABLE<ALG_ELEMENT> coefficients;
  ALG_TABLE<ALG_ELEMENT> filters;
  ALG_TABLE<ALG_ELEMENT> hipassFilters;
  ALG_TABLE<ALG_ELEMENT> voiceFilters;
  u32 readBackCount;
  u32 readBackWord;
  ALG_READ_BACK_ENTRY* readBack;
  u32 pairedBlockCounts[2];
  ALG_PAIRED_BLOCK_ENTRY* pairedBlocks[2];
  ALG_TABLE<ALG_INSTRUCTION_PAIR> pairedBlockInstructions;
  ALG_TABLE<ALG_GROUP_ENTRY> groupEntries;
  u32 copiedWords[2];
  u32 secondPairCount;
  u32 secondPairFirst[4];
  u32 secondPairSecond[4];
  u16 startWord;   // written by the algorithm library
  u32 codeLength;  // written by the algorithm library
  u8 code[ALG_CODE_BUFFER_SIZE];
};
