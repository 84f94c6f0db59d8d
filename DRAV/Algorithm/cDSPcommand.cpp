#include "DRAV/Algorithm/cDSPcommand.h"

void cDSPcommand::mPutU32(u32 value) {
  for (int i = 0; i < 4; ++i) mPut(static_cast<u8>(value >> (8 * i)));
}

cDSPcommand cDSPcommand::Start() {
  cDSPcommand c;
  c.mPut(OP_START);
  return c;
}

cDSPcommand cDSPcommand::AddressPatch(u8 patchNumber, u32 address) {
  cDSPcommand c;
  c.mPut(OP_ADDRESS_PATCH);
  c.mPut(patchNumber);
  c.mPutU32(address);
  return c;
}

cDSPcommand cDSPcommand::Delay(bool post, u8 dspId, const u32 taps[6]) {
  cDSPcommand c;
  c.mPut(OP_DELAY);
  c.mPut(post ? 1 : 0);
  c.mPut(dspId);
  for (int i = 0; i < 6; ++i) c.mPutU32(taps[i]);
  return c;
}

cDSPcommand cDSPcommand::DelayCoefficient(bool post, u8 dspId, u32 flags, u32 coefficient) {
  cDSPcommand c;
  c.mPut(OP_DELAY_COEFFICIENT);
  c.mPut(post ? 1 : 0);
  c.mPut(dspId);
  c.mPut(static_cast<u8>(flags));
  c.mPut(static_cast<u8>(coefficient));
  return c;
}

cDSPcommand cDSPcommand::Gain(u8 dspId, u32 flags, u32 value) {
  cDSPcommand c;
  c.mPut(OP_GAIN);
  c.mPut(dspId);
  c.mPut(static_cast<u8>(flags));
  c.mPut(static_cast<u8>(value));
  return c;
}

cDSPcommand cDSPcommand::Filter(bool post, u8 dspId, u32 coefficient) {
  cDSPcommand c;
  c.mPut(OP_FILTER);
  c.mPut(post ? 1 : 0);
  c.mPut(dspId);
  c.mPut(static_cast<u8>(coefficient));
  return c;
}

cDSPcommand cDSPcommand::HipassFilter(bool post, u8 dspId, u32 coefficient, bool on) {
  cDSPcommand c;
  c.mPut(OP_HIPASS_FILTER);
  c.mPut(post ? 1 : 0);
  c.mPut(dspId);
  c.mPut(static_cast<u8>(coefficient));
  c.mPut(on ? 1 : 0);
  return c;
}

cDSPcommand cDSPcommand::Mix(bool post, double mix) {
  cDSPcommand c;
  c.mPut(OP_MIX);
  c.mPut(post ? 1 : 0);
  // Truncated, as the chip program expects: a mix of 0.999 is 99. A mix outside 0 to 1
  // (or not a number) is held to the byte's range before the conversion.
  double percent = mix * 100.0;
  if (!(percent >= 0.0)) percent = 0.0;
  if (percent > 255.0) percent = 255.0;
  c.mPut(static_cast<u8>(percent));
  return c;
}

cDSPcommand cDSPcommand::Diffusor(bool post, u8 element, u8 value) {
  cDSPcommand c;
  c.mPut(OP_DIFFUSOR);
  c.mPut(post ? 1 : 0);
  c.mPut(element);
  c.mPut(value);
  return c;
}

cDSPcommand cDSPcommand::VoiceFilter(bool post, u8 dspId, bool hipass, u32 coefficient) {
  cDSPcommand c;
  c.mPut(OP_VOICE_FILTER);
  c.mPut(post ? 1 : 0);
  c.mPut(dspId);
  c.mPut(hipass ? 1 : 0);
  c.mPut(static_cast<u8>(coefficient));
  return c;
}
