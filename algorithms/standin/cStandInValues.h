#pragma once
// The values a stand-in of an outside algorithm library keeps for which the algorithm
// base has no place: each with a dirty flag, sent to chip 0 as one command of a fixed
// shape on the library's own opcode: {opcode, post, value number, s32 value
// little-endian}. A value marked as a fraction is sent in thousandths (rounded).
// Commands go through cAlgorithm::DSPcommand, so a latched error holds for them too.
#include <cmath>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Algorithm/cDSPcommand.h"
#include "platform/os/Types.h"

template <u32 COUNT>
class cStandInValues {
public:
  static constexpr u32 COMMAND_LENGTH = 7;
  static constexpr double THOUSANDTHS = 1000.0;

  explicit cStandInValues(u8 opcode) : mOpcode(opcode) {}

  // Value number is sent in thousandths.
  void MarkFraction(u32 number) {
    if (number < COUNT) mValues[number].fraction = true;
  }

  void Set(u32 number, double value) {
    if (number >= COUNT) return;
    mValues[number].value = value;
    mValues[number].dirty = true;
  }

  double Get(u32 number) const { return number < COUNT ? mValues[number].value : 0.0; }
  bool IsDirty(u32 number) const { return number < COUNT && mValues[number].dirty; }

  // Sends every dirty value in number order; true when it sent anything.
  bool Send(cAlgorithm* algorithm, bool post) {
    const ALG_PROGRAM_SET* set = algorithm->GetProgramSet();
    if (set == nullptr || set->chipCount == 0) return false;
    bool sent = false;
    for (u32 n = 0; n < COUNT; ++n) {
      if (!mValues[n].dirty) continue;
      mValues[n].dirty = false;
      const s32 word = mWord(mValues[n]);
      const u8 bytes[COMMAND_LENGTH] = {mOpcode,
                                        static_cast<u8>(post ? 1 : 0),
                                        static_cast<u8>(n),
                                        static_cast<u8>(word),
                                        static_cast<u8>(word >> 8),
                                        static_cast<u8>(word >> 16),
                                        static_cast<u8>(word >> 24)};
      const auto command = cDSPcommand::FromBytes(bytes, COMMAND_LENGTH);
      algorithm->DSPcommand(0, &*command, command->Length());
      sent = true;
    }
    return sent;
  }

private:
  struct VALUE {
    bool dirty = false;
    bool fraction = false;
    double value = 0.0;
  };

  static s32 mWord(const VALUE& v) {
    const double scaled = v.fraction ? std::round(v.value * THOUSANDTHS) : std::trunc(v.value);
    if (!std::isfinite(scaled)) return 0;
    if (scaled > 2147483647.0) return 2147483647;
    if (scaled < -2147483648.0) return -2147483647 - 1;
    return static_cast<s32>(scaled);
  }

  u8 mOpcode;
  VALUE mValues[COUNT];
};
