// Any bytes as the remote software image Vexil2.rom, and a remote that reports a version
// when asked: the check matches exactly when the image has a whole 64-byte header whose
// bytes 8 to 10 are the reported major, minor and letter; a remote that stays silent never
// matches.
#include <array>
#include <fstream>
#include <string>

#include "platform/enums/Errval.h"
#include "remote/bridge/cFirmwareCheck.h"
#include "remote/bridge/tests/AnsweringSender.h"
#include "remote/link/cSystemSender.h"
#include "tests/fuzz/FuzzRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = MakeFuzzPlatformRoot("rom", {"C/orvex/VEXIL2"});
  OsSetSystemDrive('C');

  // Whether the remote answers and the version it reports, then the image.
  FuzzInput input(data, size);
  const bool answers = input.Byte() % 8 != 0;
  const std::array<u8, 3> version = {input.Byte(), input.Byte(), input.Byte()};
  const std::string image = input.Rest();
  std::ofstream(root + "/C/orvex/VEXIL2/vexil2.ROM", std::ios::binary | std::ios::trunc) << image;

  cFirmwareCheck check(0);
  cAnsweringSender sender;
  sender.check = &check;
  if (answers) sender.version = version;
  cSystemSender system(&sender);
  const bool whole = image.size() >= REMOTE_FIRMWARE_HEADER_SIZE;
  const bool same = whole && static_cast<u8>(image[8]) == version[0] && static_cast<u8>(image[9]) == version[1] &&
                    static_cast<u8>(image[10]) == version[2];
  FUZZ_CHECK(check.Check(&system) == (answers && same));
  return 0;
}
