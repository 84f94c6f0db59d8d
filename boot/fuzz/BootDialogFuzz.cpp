// Any sequence of records from a remote to the boot console's dialogue (the first byte sets
// what the services find: an install disc, the application, a readable image header, a
// development system): the dialogue stays in its states, the typed line never grows past
// its limit and its Enter, only the console's own messages are sent, the factory settings
// are restored or the user's items erased only by the Enter of a confirmation line, and
// every decision but "alive" wakes the waiting console.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "boot/cBootDialog.h"
#include "boot/tests/FakeBootServices.h"
#include "platform/os/Clock.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Handles.h"
#include "remote/link/SystemMessages.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

void NoSleep(u32) {}

const std::set<u32> kStates = {boot::BOOT_STATE_MENU,          boot::BOOT_STATE_FIRMWARE_CHECK,
                               boot::BOOT_STATE_INSTALL_OFFER, boot::BOOT_STATE_INSTALL_PROMPT,
                               boot::BOOT_STATE_UPDATE_PROMPT, boot::BOOT_STATE_CONFIRM_LINE,
                               boot::BOOT_STATE_RUN_APP,       boot::BOOT_STATE_SHOW_RESET,
                               boot::BOOT_STATE_SHOW_ERASE};
const std::set<u16> kSent = {CSYS_VREBOOT, CSYS_ARE_YOU_THERE, CSYS_REQUEST_FIRMWARE_VERSION,
                             CSYS_REQUEST_BOOT_PREFERENCE};

// Keeps every decision of a record, not only the last.
class cDecisionServices : public FakeBootServices {
 public:
  void SetDecision(u32 value) override {
    FakeBootServices::SetDecision(value);
    decisions.push_back(value);
  }
  std::vector<u32> decisions;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool made = [] {
    OsSetSleepHook(NoSleep);
    OsSetPlatformRoot(FuzzScratchFolder());
    return true;
  }();
  (void)made;

  FuzzInput input(data, size);
  const u8 setup = input.Byte();
  cDecisionServices services;
  services.disc = (setup & 1) != 0;
  if ((setup & 2) == 0) services.files.clear();
  services.imageReadable = (setup & 4) != 0;
  services.installResult = (setup & 8) != 0 ? -1 : 0;
  services.updateResult = (setup & 16) != 0 ? -1 : 0;
  boot::BOOT_CONSOLE_SHARED shared;
  shared.development = (setup & 32) != 0;
  void* decided = OsCreateEvent(false, false);
  {
    boot::cBootDialog dialog(&services, &shared, decided);
    while (!input.Empty()) {
      // One record: a length byte, then that many bytes (a receive slot holds at most 32).
      u8 record[LINK_RECEIVED_RECORD_SIZE] = {};
      const std::string bytes = input.Bytes(input.Byte() % (LINK_RECEIVED_RECORD_SIZE + 1));
      std::copy(bytes.begin(), bytes.end(), record);
      const u32 stateBefore = dialog.State();
      const u32 changesBefore = services.resets + services.erases;
      services.decisions.clear();
      dialog.HandleRecord(record, static_cast<u32>(bytes.size()));

      FUZZ_CHECK(kStates.count(dialog.State()) == 1);
      FUZZ_CHECK(dialog.Line().size() <= boot::BOOT_LINE_MAX + 1);
      for (u16 id : services.sent) FUZZ_CHECK(kSent.count(id) == 1);
      if (services.resets + services.erases != changesBefore) {
        FUZZ_CHECK(stateBefore == boot::BOOT_STATE_CONFIRM_LINE);
        FUZZ_CHECK(services.resets + services.erases == changesBefore + 1);
      }
      const bool wakes = std::any_of(services.decisions.begin(), services.decisions.end(), [](u32 decision) {
        return decision != boot::BOOT_DECISION_NONE && decision != boot::BOOT_DECISION_ALIVE;
      });
      FUZZ_CHECK((OsWait(decided, 0) == OsWaitResult::Signalled) == wakes);
    }
  }
  OsCloseHandle(decided);
  return 0;
}
