/*
 * Turns each system record from the remote into calls on the link monitor and host, and sends any
 * answer through the monitor's system sender. The keep-alive flag that a restart announcement sets
 * decides how later "running" reports are treated.
 */
#include "remote/link/cSystemMessageHandler.h"

#include "remote/link/SystemMessages.h"
#include "remote/link/cLinkMonitor.h"
#include "remote/link/iLinkHost.h"

void cSystemMessageHandler::Handle(const LINK_RECEIVED_RECORD& record) {
  // Two bytes are needed so that the message id at byte 1 exists.
  if (record.length < 2 || record.data[0] != REMOTE_SYSTEM_MESSAGE) return;
  switch (record.data[1]) {
    case PSYS_FIRMWARE_VERSION:
      // A five-byte version record is refused here, so a short record never stores zeros as a
      // version.
      if (IsRemoteRecordComplete(record)) {
        mHost->StoreFirmwareVersion(record.data[2], record.data[3], record.data[4]);
      }
      break;
    case PSYS_REBOOTED:
      mMonitor->SetKeepAliveFlag(true);
      mMonitor->NoteRestart();
      mMonitor->SystemSender().AreYouThere();
      break;
    case PSYS_APP_RUNNING:
      if (mMonitor->IsKeepAliveSet()) {
        mMonitor->NoteHeard();
      } else {
        mMonitor->SystemSender().VReboot();
      }
      break;
    case PSYS_REQUEST_BOOT_INSTRUCTION:
      mMonitor->SystemSender().RunApp();
      break;
    case PSYS_APP_REBOOTED:
      mMonitor->SetKeepAliveFlag(true);
      mMonitor->NoteRestart();
      break;
    default:
      break;
  }
}
