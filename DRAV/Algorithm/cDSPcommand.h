#pragma once
// One command for a DSP chip's Z80 program, built byte by byte (multi-byte values
// little-endian). The first byte is the opcode; Length() is what the chip receives.
#include <initializer_list>
#include <optional>

#include "platform/os/Types.h"

class cDSPcommand {
public:
  static constexpr u32 MAX_LENGTH = 27;

  enum OPCODE : u8 {
    OP_START = 1,
    OP_ADDRESS_PATCH = 5,
    OP_DELAY = 6,
    OP_DELAY_COEFFICIENT = 7,
    OP_GAIN = 8,
    OP_FILTER = 9,
    OP_HIPASS_FILTER = 10,
    OP_MIX = 23,
    OP_DIFFUSOR = 25,
    OP_VOICE_FILTER = 33,
  };

  static cDSPcommand Start();
  static cDSPcommand AddressPatch(u8 patchNumber, u32 address);
  // Six tap positions: each tap's offset plus the delay length.
  static cDSPcommand Delay(bool post, u8 dspId, const u32 taps[6]);
  static cDSPcommand DelayCoefficient(bool post, u8 dspId, u32 flags, u32 coefficient);
  static cDSPcommand Gain(u8 dspId, u32 flags, u32 value);
  static cDSPcommand Filter(bool post, u8 dspId, u32 coefficient);
  static cDSPcommand HipassFilter(bool post, u8 dspId, u32 coefficient, bool on);
  static cDSPcommand Mix(bool post, double mix);
  static cDSPcommand Diffusor(bool post, u8 element, u8 value);
  static cDSPcommand VoiceFilter(bool post, u8 dspId, bool hipass, u32 coefficient);
  // A command of the given bytes (the opcode first) for commands of a derived algorithm's
  // own program; none when empty or longer than MAX_LENGTH.
  static std::optional<cDSPcommand> FromBytes(const u8* bytes, u32 length);

  const u8* Bytes() const { return mBytes; }
  u32 Length() const { return mLength; }

private:
  cDSPcommand() = default;
  // A command of the given bytes, the opcode first.
  static cDSPcommand mMake(std::initializer_list<u8> bytes);
  void mPut(u8 byte) { mBytes[mLength++] = byte; }
  void mPutU32(u32 value);

  u8 mBytes[MAX_LENGTH] = {};
  u32 mLength = 0;
};
