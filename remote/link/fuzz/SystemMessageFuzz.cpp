// Any sequence of system records from a remote: the handshake stays in its defined states.
// The keep-alive flag is set exactly after "rebooted" or "application rebooted"; "application
// running" is answered with a restart request only while it is not set and counts as heard
// once it is; only the three answers of the handshake are ever sent; a firmware version is
// stored only from a record that carries all of it.
#include <vector>

#include "remote/link/SystemMessages.h"
#include "remote/link/cLinkMonitor.h"
#include "remote/link/cSystemMessageHandler.h"
#include "remote/link/tests/FakeLinkHost.h"
#include "remote/link/tests/RecordingLinkSender.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cRecordingLinkSender sender;
  cFakeLinkHost host;
  cLinkMonitor monitor(PELLORAN_COM1, &sender, &host);
  cSystemMessageHandler handler(&monitor, &host);

  FuzzInput input(data, size);
  bool keepAlive = false;
  size_t firmwareStores = 0;
  while (!input.Empty()) {
    // One record: a length byte, then that many bytes (the reader never gives more than 30).
    LINK_RECEIVED_RECORD record{};
    record.length = input.Byte() % (LINK_RECEIVED_RECORD_SIZE - 1);
    const std::string bytes = input.Bytes(record.length);
    record.length = static_cast<u32>(bytes.size());
    bytes.copy(reinterpret_cast<char*>(record.data), bytes.size());

    const size_t sentBefore = sender.sent.size();
    handler.Handle(record);
    const bool system = record.length >= 2 && record.data[0] == REMOTE_SYSTEM_MESSAGE;
    const u8 id = system ? record.data[1] : 0;
    if (id == PSYS_REBOOTED || id == PSYS_APP_REBOOTED) keepAlive = true;
    FUZZ_CHECK(monitor.IsKeepAliveSet() == keepAlive);
    for (size_t s = sentBefore; s < sender.sent.size(); ++s) {
      const std::vector<u8>& sent = sender.sent[s].bytes;
      FUZZ_CHECK(sent.size() == LINK_SYSTEM_MESSAGE_HEADER && sent[0] == LINK_SYSTEM_MESSAGE);
      const u8 answer = sent[2];
      FUZZ_CHECK(answer == CSYS_VREBOOT || answer == CSYS_ARE_YOU_THERE || answer == CSYS_RUN_APP);
    }
    if (id == PSYS_APP_RUNNING) FUZZ_CHECK((sender.sent.size() > sentBefore) == !keepAlive);
    if (id == PSYS_FIRMWARE_VERSION && record.length >= 6) ++firmwareStores;
    FUZZ_CHECK(host.Firmware().empty() == (firmwareStores == 0));
    FUZZ_CHECK(host.States().empty());  // only the watchdog moves the link state
  }
  return 0;
}
