/*
 * Keeps the two mute lamps in step with the panel model. Refresh sets both lamps, and each signal
 * updates only the lamp it concerns.
 */
#include "remote/widgets/cMuteLamps.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

void cMuteLamps::mMachineLamp(bool muted) {
  mLeds.SetLed(LAMP_MACHINE_MUTE, muted ? LAMP_ON : LED_OFF);
}

void cMuteLamps::mSystemLamp() {
  mLeds.SetLed(LAMP_SYSTEM_MUTE, mPanel.Core().CurrentSystemMute() ? LAMP_ON : LED_OFF);
}

void cMuteLamps::Refresh() {
  mMachineLamp(mPanel.CurrentPartitionMute());
  mSystemLamp();
}

void cMuteLamps::OnFrameSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_MACHINE_CHANGE:
      // A new current machine may have a different mute state, so the lamp is read again from the
      // model.
      mMachineLamp(mPanel.CurrentPartitionMute());
      break;
    case ASYNC_PARTITION_MUTE: {
      const auto& mute = static_cast<const cAsyncMachineMsg&>(message);
      // A partition mute for another machine leaves the lamp alone; here any nonzero value means
      // muted.
      if (mPanel.IsCurrentMachine(mute.unit, mute.partition)) mMachineLamp(mute.value != 0);
      break;
    }
    case ASYNC_SYSTEM_MUTE:
      mSystemLamp();
      break;
    default:
      break;
  }
}
