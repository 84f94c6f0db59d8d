/*
 * Computes and writes an I/O shell's mixer coefficients. SetGain, PanX and PanY store per-channel
 * weights and mark both the channel and the shell dirty. Run then writes, for each dirty channel
 * and each front and rear bus of the layout, gain times the Y weight times the X weight, then the
 * channel's extra writes, and clears the dirty flags. When AssignBusses finds rows routed to the
 * same bus, Run takes the shared pass instead. That pass writes each first row of a group once,
 * with the root of the summed squares of every row folded into it.
 */
#include "DRAV/IO/cIOShell.h"

#include <cmath>

#include "DRAV/Algorithm/iAlgorithmPartition.h"
#include "DRAV/IO/cShellMixer.h"
#include "DRAV/Parameter/cParameter.h"

cIOShell::cIOShell(cShellMixer* mixer, const SHELL_TYPE_ROW* type, const SHELL_BUS_LAYOUT* layout)
    : mMixer(mixer), mType(type), mLayout(layout), mChannels(), mAssignment(), mBussesShared(0),
      mDirty(0), mParameterMap(), mMapCount(0) {
  // Identity assignment: every row starts as the first of its own group.
  for (u32 row = 0; row < SHELL_MAX_BUSSES; ++row) mAssignment[row] = row;
}

void cIOShell::SetOwner(iParameterSystem* system, iAlgorithmPartition* partition, u32 unit) {
  mDRAV = system;
  mPartition = partition;
  mUnit = unit;
  if (partition != nullptr) {
    mPartitionTag = partition->GetPartitionTag();
    mPartitionIndex = partition->GetPartitionIndex();
  }
  mObjectTag = CreateTag();
}

void* cIOShell::GetLocalData() { return mMixer; }

u32 cIOShell::GetRowCount() const { return IsInput() ? mType->channels : mLayout->busCount; }

u32 cIOShell::GetColumnCount() const { return IsInput() ? mLayout->busCount : mType->channels; }

void cIOShell::InitHook() {
  // A channel without an X row sits at position 0, a channel without a Y row in front.
  for (u32 c = 0; c < mType->channels; ++c) {
    PanX(c, 0);
    PanY(c, 0);
  }
  for (u32 row = 0; row < mType->parameterCount; ++row) {
    const PARAMETER_INIT_STRUCT& init = mType->parameters[row];
    if (init.flags & PARAMETER_FLAG_PLACEHOLDER) continue;
    // Parameters come in threes per channel: row % 3 == 1 is X, row % 3 == 2 is Y, and row % 3 ==
    // 0 is left alone here.
    if (row % 3 == 1) PanX(init.elementIndex, static_cast<u32>(init.defaultValue));
    // Y defaults are turned round before panning: a default of 30 gives position 70, and a default
    // of 100 gives position 0, the front.
    if (row % 3 == 2) PanY(init.elementIndex, static_cast<u32>(100 - init.defaultValue));
  }
}

void cIOShell::AssignBusses(const u32 busses[SHELL_MAX_BUSSES]) {
  mBussesShared = 0;
  // Only rows below the shell's row count are compared; rows beyond keep their own index.
  const u32 rows = GetRowCount();
  for (u32 row = 0; row < SHELL_MAX_BUSSES; ++row) {
    mAssignment[row] = row;
    // Each row points at the first earlier row with the same bus, never at a chain. With busses 3,
    // 5, 3, 3, rows 2 and 3 both map to row 0.
    for (u32 earlier = 0; row < rows && earlier < row; ++earlier) {
      if (busses[earlier] != busses[row]) continue;
      mAssignment[row] = earlier;
      mBussesShared = 1;
      break;
    }
  }
}

void cIOShell::BuildParameterMap() {
  mMapCount = 0;
  // Stops at 3 * SHELL_MAX_BUSSES entries, the map's capacity, even if more non-placeholder rows
  // follow.
  for (u32 row = 0; row < mType->parameterCount && mMapCount < 3 * SHELL_MAX_BUSSES; ++row) {
    if (!(mType->parameters[row].flags & PARAMETER_FLAG_PLACEHOLDER)) mParameterMap[mMapCount++] = row;
  }
}

u32 cIOShell::GetParameterMap(u32* indices, u32 capacity) const {
  for (u32 i = 0; i < mMapCount && i < capacity; ++i) indices[i] = mParameterMap[i];
  // Returns the full count even when capacity is smaller, so a caller can tell that its copy was
  // cut short.
  return mMapCount;
}

void cIOShell::SetGain(u32 channel, double coefficient) {
  // An out-of-range channel is ignored without an error, as in PanX and PanY.
  if (channel >= mType->channels) return;
  mChannels[channel].gain = coefficient;
  mChannels[channel].dirty = 1;
  mDirty = 1;
}

void cIOShell::PanX(u32 channel, u32 position) {
  if (channel >= mType->channels) return;
  CHANNEL& c = mChannels[channel];
  c.x = position * POSITION_FRACTION;
  // X pans over the front and the rear speakers separately, each with the law for its own speaker
  // count.
  ComputePanGain(position, mLayout->frontCount, c.xFront);
  ComputePanGain(position, mLayout->rearCount, c.xRear);
  c.dirty = 1;
  mDirty = 1;
}

void cIOShell::PanY(u32 channel, u32 position) {
  if (channel >= mType->channels) return;
  CHANNEL& c = mChannels[channel];
  c.y = position * POSITION_FRACTION;
  // Y is a two-speaker pan, front at 0 and rear at 100; position 50 gives both weights about
  // 0.707. The weights go through an array because yFront and yRear are separate fields.
  double weights[2] = {c.yFront, c.yRear};
  ComputePanGain(position, 2, weights);
  c.yFront = weights[0];
  c.yRear = weights[1];
  c.dirty = 1;
  mDirty = 1;
}

void cIOShell::MarkAllDirty() {
  for (u32 c = 0; c < mType->channels; ++c) mChannels[c].dirty = 1;
  mDirty = 1;
}

double cIOShell::mCoefficient(u32 channel, u32 bus) const {
  const CHANNEL& c = mChannels[channel];
  for (u32 k = 0; k < mLayout->frontCount; ++k) {
    // A bus in both lists takes the front weight; a bus in neither gets 0.
    if (mLayout->front[k] == bus) return c.gain * c.yFront * c.xFront[k];
  }
  for (u32 k = 0; k < mLayout->rearCount; ++k) {
    if (mLayout->rear[k] == bus) return c.gain * c.yRear * c.xRear[k];
  }
  return 0.0;
}

ERRVAL cIOShell::mWriteExtra(u32) { return 0; }

bool cIOShell::mIsLtRtBus(u32 bus) const {
  return mLayout->ltRt && (bus == mLayout->ltBus || bus == mLayout->rtBus);
}

ERRVAL cIOShell::Run() {
  // Nothing is written unless some channel changed since the last Run.
  if (!mDirty) return 0;
  ERRVAL first = 0;
  // Every write is still attempted after a failure; only the first nonzero error is kept for the
  // return.
  auto keep = [&first](ERRVAL err) {
    if (first == 0) first = err;
  };
  // With shared rows every channel's contribution is rewritten, dirty or not.
  if (mBussesShared) {
    keep(mRunShared());
  } else {
    for (u32 c = 0; c < mType->channels; ++c) {
      if (!mChannels[c].dirty) continue;
      for (u32 k = 0; k < mLayout->frontCount; ++k) {
        keep(mWrite(c, mLayout->front[k], mCoefficient(c, mLayout->front[k])));
      }
      for (u32 k = 0; k < mLayout->rearCount; ++k) {
        keep(mWrite(c, mLayout->rear[k], mCoefficient(c, mLayout->rear[k])));
      }
    }
  }
  for (u32 c = 0; c < mType->channels; ++c) {
    // The shared pass rewrote every channel.
    if (!mChannels[c].dirty && !mBussesShared) continue;
    // Extra writes follow the bus writes. The dirty flag is cleared even when a write failed, so a
    // failed write is not retried until the channel changes again.
    keep(mWriteExtra(c));
    mChannels[c].dirty = 0;
  }
  mDirty = 0;
  return first;
}

// Rows that share a bus are written once, with the equal-power sum of their
// coefficients: the square root of the sum of their squares.
ERRVAL cIOShell::mRunShared() {
  ERRVAL first = 0;
  const u32 channels = mType->channels;
  const u32 busses = mLayout->busCount;
  // In an input shell the rows are channels, folded per bus; in an output shell the rows are
  // buses, folded per channel.
  if (IsInput()) {
    for (u32 row = 0; row < channels; ++row) {
      if (mAssignment[row] != row) continue;
      // Every bus from 0 to busCount - 1 is written for a first row, including buses whose sum is
      // 0.
      for (u32 bus = 0; bus < busses; ++bus) {
        double power = 0.0;
        // Starting at row is enough, because AssignBusses only points a row at an earlier one.
        // Coefficients 0.6 and 0.8 give sqrt(0.36 + 0.64) = 1.0.
        for (u32 c = row; c < channels; ++c) {
          if (mAssignment[c] == row) power += mCoefficient(c, bus) * mCoefficient(c, bus);
        }
        const ERRVAL err = mWrite(row, bus, std::sqrt(power));
        if (first == 0) first = err;
      }
    }
  } else {
    for (u32 row = 0; row < busses; ++row) {
      // Lt/Rt buses of the layout get no write in this pass.
      if (mAssignment[row] != row || mIsLtRtBus(row)) continue;
      for (u32 c = 0; c < channels; ++c) {
        double power = 0.0;
        for (u32 bus = row; bus < busses; ++bus) {
          if (mAssignment[bus] == row) power += mCoefficient(c, bus) * mCoefficient(c, bus);
        }
        const ERRVAL err = mWrite(c, row, std::sqrt(power));
        if (first == 0) first = err;
      }
    }
  }
  return first;
}
