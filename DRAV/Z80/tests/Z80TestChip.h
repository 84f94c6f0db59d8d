#pragma once
// One chip record with a 5 x 256 program source, the builder that turns it into an image,
// and an expected image written from the layout by hand: the fixed fields of an empty
// chip, to which each test adds the bytes its sections write.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "DRAV/Z80/cZ80database.h"

constexpr u16 kImageBase = 0xE008;
constexpr u32 kStride = 256;

inline u16 Z80(u32 offset) { return static_cast<u16>(kImageBase + offset); }
inline u16 SlotZ80(u32 k) { return static_cast<u16>(0xEC90 + 8 * k); }

// amplitude * wave((i + 1) * 2pi / (4 * count)) + 0.5, truncated.
inline u8 QuarterWave(double amplitude, u32 i, u32 count, bool cosine) {
  const double angle = (i + 1) * 2 * std::numbers::pi / (4.0 * count);
  return static_cast<u8>(static_cast<int>(amplitude * (cosine ? std::cos(angle) : std::sin(angle)) + 0.5));
}

class ExpectedImage {
 public:
  explicit ExpectedImage(bool doubleSpeed = false) : bytes(8192, 0) {
    Put16(78, 0x482B);
    Put16(80, 0x40AB);
    const u8 speed[2][3] = {{32, 8, 2}, {16, 4, 1}};
    for (u32 i = 0; i < 3; ++i) bytes[3137 + i] = speed[doubleSpeed][i];
    for (u32 k = 0; k < 32; ++k) bytes[3208 + 8 * k] = static_cast<u8>(k);
    for (u32 i = 0; i < 256; ++i) {
      bytes[3466 + i] = QuarterWave(255, i, 256, false);
      bytes[3722 + i] = QuarterWave(255, i, 256, true);
    }
    for (u32 k = 0; k <= 100; ++k) {
      bytes[3978 + k] = static_cast<u8>(static_cast<int>(255 * std::sin(k * std::numbers::pi / 200) + 0.5));
    }
  }
  void Put8(u32 offset, u8 value) { bytes[offset] = value; }
  void Put16(u32 offset, u16 value) {
    bytes[offset] = static_cast<u8>(value);
    bytes[offset + 1] = static_cast<u8>(value >> 8);
  }
  void Put(std::initializer_list<std::pair<u32, u8>> table) {
    for (auto [offset, value] : table) bytes[offset] = value;
  }
  void PutWords(std::initializer_list<std::pair<u32, u16>> table) {
    for (auto [offset, value] : table) Put16(offset, value);
  }
  // A routine list at 3140, 3158 or 3191.
  void Routines(u32 list, std::initializer_list<u16> routines) {
    bytes[list] = static_cast<u8>(routines.size());
    u32 at = list + 1;
    for (u16 r : routines) {
      Put16(at, r);
      at += 2;
    }
  }
  void SlotsInUse(u8 count) { bytes[3464] = count; }
  void SlotBlock(u32 k, u16 block) { Put16(3208 + 8 * k + 6, block); }
  void GainTable(u32 offset, double amplitude, u32 count) {
    for (u32 i = 0; i < count; ++i) bytes[offset + i] = QuarterWave(amplitude, i, count, false);
  }

  std::vector<u8> bytes;
};

struct Z80TestChip {
  Z80TestChip() {
    set.chipCount = 1;
    set.chips = &chip;
    source.planeStride = kStride;
    source.planes = planes.data();
    // Plane 0 0x40, planes 1 0x13, 4 0x10: a slot number, |= 0x20, &= 0xFE / 0xFC and
    // |= 6 / 7 all leave a mark that tells them apart.
    for (u32 i = 0; i < kStride; ++i) {
      planes[i] = 0x40;
      planes[kStride + i] = 0x13;
      planes[2 * kStride + i] = 0x55;
      planes[3 * kStride + i] = 0x66;
      planes[4 * kStride + i] = 0x10;
    }
    original = planes;
  }

  ERRVAL Build(u32 option1 = 0, u32 option2 = 0) {
    builder.Init(chip.code, &source, option1, option2);
    return builder.Build(&set, 0, &claimsUnbroken);
  }

  u8& Original(u32 plane, u32 instruction) { return original[plane * kStride + instruction]; }
  // The source as a test expects it: the original with the edits the sections make.
  void ExpectPatched(u32 instruction, u8 plane4Bits, u8 plane1Mask, u8 slot) {
    Original(4, instruction) |= plane4Bits;
    Original(1, instruction) &= plane1Mask;
    Original(0, instruction) = slot;
  }
  void ExpectMarked(u32 instruction) { Original(0, instruction) |= 0x20; }

  void ExpectImage(const ExpectedImage& expected) {
    std::string differences;
    for (u32 i = 0; i < 8192; ++i) {
      if (chip.code[i] != expected.bytes[i]) {
        differences += " [" + std::to_string(i) + "] " + std::to_string(chip.code[i]) +
                       " != " + std::to_string(expected.bytes[i]) + "\n";
      }
    }
    EXPECT_EQ(differences, "");
  }
  void ExpectSource() {
    std::string differences;
    for (u32 i = 0; i < planes.size(); ++i) {
      if (planes[i] != original[i]) {
        differences += " plane " + std::to_string(i / kStride) + " instruction " +
                       std::to_string(i % kStride) + ": " + std::to_string(planes[i]) +
                       " != " + std::to_string(original[i]) + "\n";
      }
    }
    EXPECT_EQ(differences, "");
  }

  ALG_PROGRAM_SET set{};
  ALG_CHIP_PROGRAM chip{};
  std::vector<u8> planes = std::vector<u8>(5 * kStride);
  std::vector<u8> original;
  ALG_CHIP_SOURCE source{};
  cZ80database builder;
  bool claimsUnbroken = false;
};
