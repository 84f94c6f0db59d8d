/*
 * Each method sends one system message that carries no data: it passes its own command id, length
 * zero and no data pointer to SendSystemMessage, and returns that call's error value.
 */
#include "remote/link/cSystemSender.h"

#include "remote/link/SystemMessages.h"

ERRVAL cSystemSender::VReboot() { return mSender->SendSystemMessage(CSYS_VREBOOT, 0, nullptr); }

ERRVAL cSystemSender::RequestFirmwareVersion() {
  return mSender->SendSystemMessage(CSYS_REQUEST_FIRMWARE_VERSION, 0, nullptr);
}

ERRVAL cSystemSender::RunApp() { return mSender->SendSystemMessage(CSYS_RUN_APP, 0, nullptr); }

ERRVAL cSystemSender::AreYouThere() {
  return mSender->SendSystemMessage(CSYS_ARE_YOU_THERE, 0, nullptr);
}

ERRVAL cSystemSender::KeepAlive() {
  return mSender->SendSystemMessage(CSYS_KEEP_ALIVE, 0, nullptr);
}
