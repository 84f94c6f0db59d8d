// Any bytes as the remote software image Vexil2.rom, and a remote that reports a version
// when asked: the check matches exactly when the image has a whole 64-byte header whose
// bytes 8 to 10 are the reported major, minor and letter; a remote that stays silent never
// matches.
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/Errval.h"
#include "remote/bridge/cFirmwareCheck.h"
#include "remote/link/SystemMessages.h"
#include "remote/link/cSystemSender.h"
#include "tests/fuzz/FuzzRoot.h"

namespace {

// Answers the version request at once, when it has a version to give.
class cAnsweringSender final : public cLinkSender {
 public:
  cAnsweringSender(cFirmwareCheck& check, const u8* version) : cLinkSender(nullptr), mCheck(check), mVersion(version) {}

 protected:
  ERRVAL mQueue(const LINK_SEND_RECORD& record, u32, bool) override {
    if (mVersion != nullptr && record.data[0] == LINK_SYSTEM_MESSAGE && record.data[2] == CSYS_REQUEST_FIRMWARE_VERSION) {
      mCheck.StoreVersion(mVersion[0], mVersion[1], mVersion[2]);
    }
    return ERRVAL_OK;
  }

 private:
  cFirmwareCheck& mCheck;
  const u8* mVersion;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = MakeFuzzPlatformRoot("rom", {"C/orvex/VEXIL2"});
  OsSetSystemDrive('C');

  // Whether the remote answers and the version it reports, then the image.
  FuzzInput input(data, size);
  const bool answers = input.Byte() % 8 != 0;
  const u8 version[3] = {input.Byte(), input.Byte(), input.Byte()};
  const std::string image = input.Rest();
  std::ofstream(root + "/C/orvex/VEXIL2/vexil2.ROM", std::ios::binary | std::ios::trunc) << image;

  cFirmwareCheck check(0);
  cAnsweringSender sender(check, answers ? version : nullptr);
  cSystemSender system(&sender);
  const bool whole = image.size() >= REMOTE_FIRMWARE_HEADER_SIZE;
  const bool same = whole && static_cast<u8>(image[8]) == version[0] && static_cast<u8>(image[9]) == version[1] &&
                    static_cast<u8>(image[10]) == version[2];
  FUZZ_CHECK(check.Check(&system) == (answers && same));
  return 0;
}
