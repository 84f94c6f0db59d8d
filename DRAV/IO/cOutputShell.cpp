/*
 * Writes an output shell's gains with the bus as the mixer row and the channel as the column.
 * Lt/Rt layouts also encode each channel into the Lt and Rt buses.
 */
#include "DRAV/IO/cOutputShell.h"

#include "DRAV/IO/cShellMixer.h"

namespace {
// Lt/Rt weights of a rear channel: left of a third, the middle third, right of it.
constexpr double kRearLeft[2] = {0.923879532, -0.382683432};
constexpr double kRearMiddle[2] = {0.707106781, -0.707106781};
constexpr double kRearRight[2] = {-0.382683432, 0.923879532};
}  // namespace

cOutputShell::cOutputShell(cShellMixer* mixer, const SHELL_TYPE_ROW* type,
                           const SHELL_BUS_LAYOUT* layout)
    : cIOShell(mixer, type, layout) {
  mOwnerClass = 5;
}

ERRVAL cOutputShell::mWrite(u32 channel, u32 bus, double gain) {
  return mMixer->SetCoefficient(bus, channel, gain);
}

ERRVAL cOutputShell::mWriteExtra(u32 channel) {
  if (!mLayout->ltRt) return 0;
  const CHANNEL& c = mChannels[channel];
  // With Lt and Rt on one bus, the plain gain goes there.
  if (mLayout->ltBus == mLayout->rtBus) return mWrite(channel, mLayout->ltBus, c.gain);
  double lt, rt;
  // A y of 0.5 or less pans linearly, so an x of 0.25 gives Lt 0.75 and Rt 0.25 of the gain.
  // Larger y values take fixed weights by third of x.
  if (c.y <= 0.5) {
    lt = (1.0 - c.x) * c.gain;
    rt = c.x * c.gain;
  } else {
    const double* weights = c.x < 0.333 ? kRearLeft : c.x <= 0.666 ? kRearMiddle : kRearRight;
    lt = weights[0] * c.gain;
    rt = weights[1] * c.gain;
  }
  const ERRVAL err = mWrite(channel, mLayout->ltBus, lt);
  const ERRVAL second = mWrite(channel, mLayout->rtBus, rt);
  // Both writes are made, and the first error wins.
  return err != 0 ? err : second;
}
