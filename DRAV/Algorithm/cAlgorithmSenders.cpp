// The senders that derived algorithms call from PostProcess: each turns the dirty values
// of one kind into DSP commands for every chip that carries the element.
#include <cmath>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Algorithm/cDSPcommand.h"

// Each pass walks one kind of dirty flag, clears the flag before sending, and hands a builder to
// mSendToChips, which sends one command to every chip whose table holds that index and marks the
// entry present. Chips whose table is shorter, null or lacks the element are skipped. A pass
// returns true when at least one command went out, so PostProcess can report whether the card
// heard anything. The mix goes to every chip of the set. The diffusor pass derives byte values
// from whichever diffusion inputs are dirty and then clears all three. Every pass returns false
// when no program set is attached.
template <typename Table, typename Make>
bool cAlgorithm::mSendToChips(Table ALG_CHIP_PROGRAM::*table, u32 index, Make make) {
  bool sent = false;
  for (u32 chip = 0; chip < mProgramSet->chipCount; ++chip) {
    const ALG_CHIP_PROGRAM& record = mProgramSet->chips[chip];
    const Table& entries = record.*table;
    if (index >= entries.count || entries.entries == nullptr) continue;
    const auto& entry = entries.entries[index];
    if (!entry.present) continue;
    mSend(chip, make(entry));
    sent = true;
  }
  return sent;
}

bool cAlgorithm::RunPostDelays(bool post) {
  if (mProgramSet == nullptr) return false;
  bool sent = false;
  // The set's delay count is capped at MAX_DELAYS, so a set that reports more delays than the flag
  // arrays hold cannot index past them.
  const u32 count = mProgramSet->delayCount < MAX_DELAYS ? mProgramSet->delayCount : MAX_DELAYS;
  for (u32 i = 0; i < count; ++i) {
    if (mDelayDirty[i]) {
      // The flag is cleared even when no chip carries the element, so a value without an element
      // does not stay pending into the next pass.
      mDelayDirty[i] = 0;
      const u32 length = mDelayLength[i];
      sent |= mSendToChips(&ALG_CHIP_PROGRAM::delays, i, [&](const ALG_DELAY_ELEMENT& delay) {
        // Positions beyond the element's taps carry no meaning for the chip: they are 0.
        u32 taps[ALG_MAX_DELAY_TAPS] = {};
        // With taps at offsets 5 and 100 and a length of 40, the chip receives 45, 140 and four
        // zeros.
        const u32 tapCount = delay.tapCount < ALG_MAX_DELAY_TAPS ? delay.tapCount : ALG_MAX_DELAY_TAPS;
        for (u32 t = 0; t < tapCount && delay.taps != nullptr; ++t) {
          taps[t] = delay.taps[t].offset + length;
        }
        return cDSPcommand::Delay(post, static_cast<u8>(delay.dspId), taps);
      });
    }
    // The coefficient has its own flag, so it can go out with or without a new length; when both
    // are dirty, the length command is sent first.
    if (mDelayCoefficientDirty[i]) {
      mDelayCoefficientDirty[i] = 0;
      sent |= mSendToChips(&ALG_CHIP_PROGRAM::delays, i, [&](const ALG_DELAY_ELEMENT& delay) {
        return cDSPcommand::DelayCoefficient(post, static_cast<u8>(delay.dspId),
                                             mDelayCoefficientFlags[i], mDelayCoefficient[i]);
      });
    }
  }
  return sent;
}

bool cAlgorithm::RunPostFilters(bool post) {
  if (mProgramSet == nullptr) return false;
  bool sent = false;
  // The loop covers all MAX_FILTERS slots; mSendToChips still skips any index beyond a chip's
  // table.
  for (u32 i = 0; i < MAX_FILTERS; ++i) {
    if (!mFilterDirty[i]) continue;
    mFilterDirty[i] = 0;
    sent |= mSendToChips(&ALG_CHIP_PROGRAM::filters, i, [&](const ALG_ELEMENT& filter) {
      return cDSPcommand::Filter(post, filter.dspId, mFilterCoefficient[i]);
    });
  }
  // High-pass values use their own table and flags, and are sent after every plain filter of the
  // pass.
  for (u32 i = 0; i < MAX_FILTERS; ++i) {
    if (!mHipassDirty[i]) continue;
    mHipassDirty[i] = 0;
    sent |= mSendToChips(&ALG_CHIP_PROGRAM::hipassFilters, i, [&](const ALG_ELEMENT& filter) {
      return cDSPcommand::HipassFilter(post, filter.dspId, mHipassCoefficient[i], mHipassOn[i]);
    });
  }
  return sent;
}

bool cAlgorithm::RunPostGains(bool) {
  if (mProgramSet == nullptr) return false;
  bool sent = false;
  // The total count covers the plain coefficients and the two slots of each width that follow
  // them; in the test set that is 2 + 2 * 1 = 4.
  const u32 count = mProgramSet->totalCoefficientCount < MAX_COEFFICIENTS
                        ? mProgramSet->totalCoefficientCount
                        : MAX_COEFFICIENTS;
  for (u32 i = 0; i < count; ++i) {
    if (!mCoefficientDirty[i]) continue;
    mCoefficientDirty[i] = 0;
    sent |= mSendToChips(&ALG_CHIP_PROGRAM::coefficients, i, [&](const ALG_ELEMENT& gain) {
      // The gain command carries no post byte, so this pass ignores its argument.
      return cDSPcommand::Gain(gain.dspId, mCoefficientFlags[i], mCoefficientValue[i]);
    });
  }
  return sent;
}

bool cAlgorithm::RunMix(bool post) {
  if (mProgramSet == nullptr || !mMixDirty) return false;
  mMixDirty = 0;
  // The mix is no element of a table: every chip of the set mixes its own outputs.
  for (u32 chip = 0; chip < mProgramSet->chipCount; ++chip) {
    mSend(chip, cDSPcommand::Mix(post, mMix));
  }
  // Every chip received the command, so the pass reports a send whenever the set has any chip.
  return mProgramSet->chipCount != 0;
}

bool cAlgorithm::RunPostVoiceFilters(bool post) {
  if (mProgramSet == nullptr) return false;
  bool sent = false;
  for (u32 i = 0; i < MAX_VOICE_FILTERS; ++i) {
    if (!mVoiceFilterDirty[i]) continue;
    mVoiceFilterDirty[i] = 0;
    sent |= mSendToChips(&ALG_CHIP_PROGRAM::voiceFilters, i, [&](const ALG_ELEMENT& filter) {
      return cDSPcommand::VoiceFilter(post, filter.dspId, mVoiceFilterHipass[i],
                                      mVoiceFilterCoefficient[i]);
    });
  }
  return sent;
}

// The value a diffusor element takes from the dirty diffusion values; false when the
// element follows none of them.
bool cAlgorithm::mDiffusorValue(const ALG_DIFFUSOR_ELEMENT& element, double* value) const {
  // Precedence is gain, then scale, then mid RT: an element that follows several inputs takes the
  // first dirty one.
  if (mDiffusGain.dirty && (element.flags & DIFFUSOR_FOLLOWS_GAIN)) {
    *value = mDiffusGain.value * element.multiply + element.add;
  } else if (mDiffusScaleGain.dirty && (element.flags & DIFFUSOR_FOLLOWS_SCALE)) {
    const double scale = mDiffusScaleGain.value;
    *value = scale >= 0.5 ? element.fullValue : 2.0 * scale * element.multiply + element.add + 0.5;
  } else if (mDiffusMidRtGain.dirty && (element.flags & DIFFUSOR_FOLLOWS_MID_RT)) {
    const double midRt = mDiffusMidRtGain.value;
    *value = midRt >= 0.25 ? element.fullValue : 4.0 * midRt * element.multiply + element.add + 0.5;
  } else {
    return false;
  }
  return true;
}

bool cAlgorithm::RunDiffusor(bool post) {
  if (mProgramSet == nullptr) return false;
  if (!mDiffusGain.dirty && !mDiffusScaleGain.dirty && !mDiffusMidRtGain.dirty) return false;
  bool sent = false;
  for (u32 chip = 0; chip < mProgramSet->chipCount; ++chip) {
    const ALG_CHIP_PROGRAM& record = mProgramSet->chips[chip];
    for (u32 e = 0; e < record.diffusors.count && record.diffusors.entries != nullptr; ++e) {
      double value = 0.0;
      // The element's position in the chip's diffusor table is the element byte of the command;
      // elements that follow no dirty input send nothing.
      if (!mDiffusorValue(record.diffusors.entries[e], &value)) continue;
      // Rounded to the nearest step; the chip takes the low byte.
      const double rounded = std::trunc(value + 0.5);
      // A value that is not finite or does not fit an s32 sends 0 instead of an undefined
      // conversion; otherwise only the low byte survives, so 300 is sent as 44.
      const u8 byte = std::isfinite(rounded) && std::fabs(rounded) < 2147483647.0
                          ? static_cast<u8>(static_cast<s32>(rounded))
                          : 0;
      mSend(chip, cDSPcommand::Diffusor(post, static_cast<u8>(e), byte));
      sent = true;
    }
  }
  // The flags are cleared only after every chip is done, so all chips see the same dirty inputs;
  // they are cleared even when no element followed them.
  mDiffusGain.dirty = 0;
  mDiffusScaleGain.dirty = 0;
  mDiffusMidRtGain.dirty = 0;
  return sent;
}
