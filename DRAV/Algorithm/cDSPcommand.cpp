/*
 * Each factory builds one command image: the opcode, then a post byte of 0 or 1 where the command
 * has one, then the DSP id, then values cut to their low byte. The patch address and the delay
 * taps are the exceptions and go as four little-endian bytes each. FromBytes copies a derived
 * algorithm's own bytes unchanged once the length fits.
 */
#include "DRAV/Algorithm/cDSPcommand.h"

namespace {

u8 Flag(bool on) { return on ? 1 : 0; }

}  // namespace

cDSPcommand cDSPcommand::mMake(std::initializer_list<u8> bytes) {
  cDSPcommand c;
  for (u8 byte : bytes) c.mPut(byte);
  return c;
}

void cDSPcommand::mPutU32(u32 value) {
  // The least significant byte goes first: 0x12345678 is sent as 78 56 34 12.
  for (int i = 0; i < 4; ++i) mPut(static_cast<u8>(value >> (8 * i)));
}

cDSPcommand cDSPcommand::Start() { return mMake({OP_START}); }

cDSPcommand cDSPcommand::AddressPatch(u8 patchNumber, u32 address) {
  cDSPcommand c = mMake({OP_ADDRESS_PATCH, patchNumber});
  c.mPutU32(address);
  return c;
}

cDSPcommand cDSPcommand::Delay(bool post, u8 dspId, const u32 taps[6]) {
  cDSPcommand c = mMake({OP_DELAY, Flag(post), dspId});
  // The opcode, post byte and DSP id plus six four-byte taps make 3 + 24 = 27 bytes, exactly
  // MAX_LENGTH, the longest command built here.
  for (int i = 0; i < 6; ++i) c.mPutU32(taps[i]);
  return c;
}

cDSPcommand cDSPcommand::DelayCoefficient(bool post, u8 dspId, u32 flags, u32 coefficient) {
  // Flags and coefficient each lose everything above their low byte: 0x1FF is sent as 0xFF.
  return mMake({OP_DELAY_COEFFICIENT, Flag(post), dspId, static_cast<u8>(flags),
                static_cast<u8>(coefficient)});
}

cDSPcommand cDSPcommand::Gain(u8 dspId, u32 flags, u32 value) {
  return mMake({OP_GAIN, dspId, static_cast<u8>(flags), static_cast<u8>(value)});
}

cDSPcommand cDSPcommand::Filter(bool post, u8 dspId, u32 coefficient) {
  return mMake({OP_FILTER, Flag(post), dspId, static_cast<u8>(coefficient)});
}

cDSPcommand cDSPcommand::HipassFilter(bool post, u8 dspId, u32 coefficient, bool on) {
  return mMake({OP_HIPASS_FILTER, Flag(post), dspId, static_cast<u8>(coefficient), Flag(on)});
}

cDSPcommand cDSPcommand::Mix(bool post, double mix) {
  // Truncated, as the chip program expects: a mix of 0.999 is 99. A mix outside 0 to 1
  // (or not a number) is held to the byte's range before the conversion.
  double percent = mix * 100.0;
  // The negated test also catches NaN, which fails every comparison, as well as negative values.
  if (!(percent >= 0.0)) percent = 0.0;
  if (percent > 255.0) percent = 255.0;
  return mMake({OP_MIX, Flag(post), static_cast<u8>(percent)});
}

cDSPcommand cDSPcommand::Diffusor(bool post, u8 element, u8 value) {
  return mMake({OP_DIFFUSOR, Flag(post), element, value});
}

cDSPcommand cDSPcommand::VoiceFilter(bool post, u8 dspId, bool hipass, u32 coefficient) {
  return mMake({OP_VOICE_FILTER, Flag(post), dspId, Flag(hipass), static_cast<u8>(coefficient)});
}

std::optional<cDSPcommand> cDSPcommand::FromBytes(const u8* bytes, u32 length) {
  // A longer command would overrun mBytes, so it is refused; the bytes themselves are not checked.
  if (bytes == nullptr || length == 0 || length > MAX_LENGTH) return std::nullopt;
  cDSPcommand c;
  for (u32 i = 0; i < length; ++i) c.mPut(bytes[i]);
  return c;
}
