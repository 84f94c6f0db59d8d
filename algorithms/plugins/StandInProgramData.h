#pragma once
// Made-up DSP program data for the plug-in modules.
//
// The chips' microcode, the chip records' data (address patches, diffusor elements, the
// element tables with their taps and instructions), the routing codes and the extension
// kernel of a real algorithm are its DSP programs, and this system has none. What this
// generator makes in their place is invented: it satisfies the Z80 image builder and the
// program loader (every instruction index inside the 256-instruction planes, claimed
// resources an unbroken run from 0, the image and slot capacities kept, every element of
// the program set present on one chip, routing codes that the card mixer places), and it
// processes no audio. Real DSP programs replace it with data files that supply, per chip
// and speed, the five microcode planes, the element tables, address patches and diffusor
// elements, and per speed the routing record and the extension kernels.
//
// The rule: element i of each kind (delay, voice, filter, high-pass filter, voice filter,
// coefficient) lies on chip i modulo the speed's chip count, with DSP ids and instructions
// numbered from 1 in that order; every chip carries three diffusor elements (following
// the diffusion gain, the diffusion scale and the mid-RT gain) when the plan asks for
// them; address patches fill the resource indexes nothing else claims. Channel c enters
// chip c modulo the chip count and leaves it with output code 16 + c; with linked chips,
// chip c feeds chip c + 1 over link code 32 + c in slot 3.
#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "platform/os/Types.h"

// What a module's program sets hold; the counts are equal at both speeds.
struct STANDIN_PROGRAM_PLAN {
  double leadingValue;
  u32 filters;
  u32 hipassFilters;
  u32 voiceFilters;
  u32 delays;
  u32 voices;
  u32 coefficients;
  u32 chips[ALG_SPEEDS];
  bool diffusors;
  double splitGainAmplitude;
  bool kernelOnChip0;
  bool linkChips;
};

// The extension kernel handed to the card: a blob that names itself and holds no code.
struct STANDIN_EXTENSION_KERNEL {
  char magic[8];
  u32 size;
  u32 version;
  char text[48];
};
inline constexpr STANDIN_EXTENSION_KERNEL kStandInExtensionKernel = {
    "ORVXKRN", sizeof(STANDIN_EXTENSION_KERNEL), 1, "stand-in kernel without DSP code"};

// Every slot of every chip empty (255): a zero slot would read as input bus 0.
inline void ClearRouting(ALG_ROUTING_RECORD* routing) {
  for (auto& row : routing->inputs) std::fill(std::begin(row), std::end(row), ALG_ROUTING_EMPTY);
  for (auto& row : routing->outputs) std::fill(std::begin(row), std::end(row), ALG_ROUTING_EMPTY);
}

class cStandInProgramData {
 public:
  static constexpr u32 PLANES = 5;
  static constexpr u32 STRIDE = 256;
  static constexpr u32 LINK_SLOT = 3;

  // lines: the channels of the algorithm's layout.
  cStandInProgramData(const STANDIN_PROGRAM_PLAN& plan, u32 lines) {
    for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) {
      const u32 chips = plan.chips[speed];
      mChips[speed].resize(chips);
      mRecords[speed].resize(chips);
      mSourcePointers[speed].resize(chips);
      for (u32 c = 0; c < chips; ++c) {
        mFillChip(plan, chips, c, &mChips[speed][c], &mRecords[speed][c]);
        mSourcePointers[speed][c] = &mChips[speed][c].source;
      }
      mSourceSets[speed] = {chips, mSourcePointers[speed].data()};
      mSourceSetPointers[speed] = &mSourceSets[speed];
      mFillSet(plan, speed);
      mFillRouting(plan, lines, speed);
    }
  }
  cStandInProgramData(const cStandInProgramData&) = delete;
  cStandInProgramData& operator=(const cStandInProgramData&) = delete;

  ALG_PROGRAM_SET* ProgramSet(u32 speed) { return &mSets[speed]; }
  ALG_CHIP_SOURCE_SET** ChipSources() { return mSourceSetPointers.data(); }
  ALG_ROUTING_RECORD* Routing(u32 speed) { return &mRouting[speed]; }

 private:
  // Everything one chip record points to.
  struct CHIP_STORE {
    std::vector<u8> planes = std::vector<u8>(PLANES * STRIDE);
    ALG_CHIP_SOURCE source{};
    std::vector<ALG_ADDRESS_PATCH> patches;
    std::vector<ALG_DIFFUSOR_ELEMENT> diffusors;
    std::vector<ALG_DELAY_ELEMENT> delays;
    std::vector<ALG_DELAY_TAP> taps;
    std::vector<ALG_VOICE_ELEMENT> voices;
    std::vector<ALG_ELEMENT> filters, hipassFilters, voiceFilters, coefficients;
    std::vector<std::array<u8, 4>> filterItems, hipassItems, voiceFilterItems, coefficientItems;
  };
  // Numbering within one chip.
  struct COUNTERS {
    u32 instruction = 1;
    u32 dspId = 1;
    u32 resource = 0;
    std::array<bool, 128> claimed{};
    void Claim(u32 index) { claimed[index] = true; }
    u8 Next(u32* counter) { return static_cast<u8>((*counter)++); }
  };

  template <typename T>
  static ALG_TABLE<T> Table(std::vector<T>& entries) {
    return {static_cast<u32>(entries.size()), entries.empty() ? nullptr : entries.data()};
  }

  // One table of plain elements: each present one gets a DSP id and `instructions` items.
  static void mElements(u32 count, u32 chips, u32 chip, u32 instructions, COUNTERS* n,
                        std::vector<ALG_ELEMENT>* table, std::vector<std::array<u8, 4>>* items) {
    table->resize(count);
    items->resize(count);
    for (u32 i = 0; i < count; ++i) {
      if (i % chips != chip) continue;
      std::array<u8, 4>& bytes = (*items)[i];
      for (u32 k = 0; k < instructions; ++k) bytes[k] = n->Next(&n->instruction);
      (*table)[i] = {1, {}, n->Next(&n->dspId), {}, 1, bytes.data()};
    }
  }

  void mFillChip(const STANDIN_PROGRAM_PLAN& plan, u32 chips, u32 chip, CHIP_STORE* store,
                 ALG_CHIP_PROGRAM* record) {
    COUNTERS n;
    store->source = {0, STRIDE, store->planes.data()};

    store->delays.resize(plan.delays);
    store->taps.resize(plan.delays);
    for (u32 i = 0; i < plan.delays; ++i) {
      if (i % chips != chip) continue;
      const u32 resource = n.resource++;
      n.Claim(resource);
      store->taps[i] = {resource, 0, n.instruction++};
      store->delays[i] = {1, 1, {}, n.dspId++, &store->taps[i]};
    }
    store->voices.resize(plan.voices);
    for (u32 i = 0; i < plan.voices; ++i) {
      if (i % chips != chip) continue;
      ALG_VOICE_ELEMENT& voice = store->voices[i];
      voice.present = 1;
      u8* bytes = reinterpret_cast<u8*>(&voice);
      for (u32 k : {8u, 9u}) {
        bytes[k] = n.Next(&n.resource);
        n.Claim(bytes[k]);
      }
      bytes[16] = n.Next(&n.instruction);
      bytes[17] = n.Next(&n.instruction);
      bytes[20] = static_cast<u8>(4 * i);  // the voice's place in its address block
    }
    // A filter is one instruction pair, a high-pass filter one triple, a voice filter four
    // bytes of which the last two are instructions, a coefficient one instruction.
    mElements(plan.filters, chips, chip, 2, &n, &store->filters, &store->filterItems);
    mElements(plan.hipassFilters, chips, chip, 3, &n, &store->hipassFilters, &store->hipassItems);
    mElements(plan.voiceFilters, chips, chip, 4, &n, &store->voiceFilters, &store->voiceFilterItems);
    mElements(plan.coefficients, chips, chip, 1, &n, &store->coefficients, &store->coefficientItems);

    if (plan.diffusors) {
      // The flags byte doubles as the resource index the image builder claims.
      for (u8 flags : {DIFFUSOR_FOLLOWS_GAIN, DIFFUSOR_FOLLOWS_SCALE, DIFFUSOR_FOLLOWS_MID_RT}) {
        ALG_DIFFUSOR_ELEMENT element{};
        element.fullValue = 100.0;
        element.add = 0.0;
        element.multiply = 100.0;
        element.flags = flags;
        n.Claim(flags);
        store->diffusors.push_back(element);
      }
    }
    // Address patches take every resource index below the highest claim left unclaimed,
    // so the claims form one run from 0; a chip without claims still gets patch 0.
    u32 highest = 0;
    for (u32 k = 0; k < n.claimed.size(); ++k) {
      if (n.claimed[k]) highest = k;
    }
    for (u32 k = 0; k <= highest; ++k) {
      if (!n.claimed[k]) store->patches.push_back({static_cast<u8>(k), {}, 0x40 * k});
    }

    record->chipNumber = chip;
    record->splitGainAmplitude = plan.splitGainAmplitude;
    record->addressPatches = Table(store->patches);
    record->diffusors = Table(store->diffusors);
    record->delays = Table(store->delays);
    record->voices = Table(store->voices);
    record->coefficients = Table(store->coefficients);
    record->filters = Table(store->filters);
    record->hipassFilters = Table(store->hipassFilters);
    record->voiceFilters = Table(store->voiceFilters);
  }

  void mFillSet(const STANDIN_PROGRAM_PLAN& plan, u32 speed) {
    ALG_PROGRAM_SET& set = mSets[speed];
    set.leadingValue = plan.leadingValue;
    set.filterCount = plan.filters;
    set.hipassFilterCount = plan.hipassFilters;
    set.voiceFilterCount = plan.voiceFilters;
    set.delayCount = plan.delays;
    set.voiceCount = plan.voices;
    set.widthCount = 0;
    set.coefficientCount = plan.coefficients;
    set.totalCoefficientCount = plan.coefficients;
    set.doubleSpeedMark = speed;
    set.zero = 0;
    set.one = 1.0;
    set.chipCount = plan.chips[speed];
    set.chips = mRecords[speed].empty() ? nullptr : mRecords[speed].data();
  }

  void mFillRouting(const STANDIN_PROGRAM_PLAN& plan, u32 lines, u32 speed) {
    ALG_ROUTING_RECORD& routing = mRouting[speed];
    ClearRouting(&routing);
    const u32 chips = std::min(plan.chips[speed], ALG_ROUTING_CHIPS);
    for (u32 channel = 0; chips != 0 && channel < lines; ++channel) {
      routing.inputs[channel % chips][channel / chips] = channel;
      routing.outputs[channel % chips][channel / chips] = 16 + channel;
    }
    for (u32 c = 0; plan.linkChips && c + 1 < chips; ++c) {
      routing.outputs[c][LINK_SLOT] = 32 + c;
      routing.inputs[c + 1][LINK_SLOT] = 32 + c;
    }
    routing.extensionKernels[0] = plan.kernelOnChip0 ? &kStandInExtensionKernel : nullptr;
  }

  std::array<std::vector<CHIP_STORE>, ALG_SPEEDS> mChips;
  std::array<std::vector<ALG_CHIP_PROGRAM>, ALG_SPEEDS> mRecords;
  std::array<std::vector<ALG_CHIP_SOURCE*>, ALG_SPEEDS> mSourcePointers;
  std::array<ALG_CHIP_SOURCE_SET, ALG_SPEEDS> mSourceSets{};
  std::array<ALG_CHIP_SOURCE_SET*, ALG_SPEEDS> mSourceSetPointers{};
  std::array<ALG_PROGRAM_SET, ALG_SPEEDS> mSets{};
  std::array<ALG_ROUTING_RECORD, ALG_SPEEDS> mRouting{};
};
