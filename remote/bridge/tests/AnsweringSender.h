#pragma once
// A link sender for the firmware check, shared by its tests and fuzz target without the test
// framework: it takes the version request off the line and answers it at once with the
// version, if it has one.
#include <array>
#include <optional>

#include "platform/enums/Errval.h"
#include "remote/bridge/cFirmwareCheck.h"
#include "remote/link/SystemMessages.h"
#include "remote/link/cLinkSender.h"

class cAnsweringSender final : public cLinkSender {
 public:
  cAnsweringSender() : cLinkSender(nullptr) {}
  cFirmwareCheck* check = nullptr;
  std::optional<std::array<u8, 3>> version;
  u32 requests = 0;

 protected:
  ERRVAL mQueue(const LINK_SEND_RECORD& record, u32, bool) override {
    if (record.data[0] == LINK_SYSTEM_MESSAGE && record.data[2] == CSYS_REQUEST_FIRMWARE_VERSION) {
      ++requests;
      if (version) check->StoreVersion((*version)[0], (*version)[1], (*version)[2]);
    }
    return ERRVAL_OK;
  }
};
