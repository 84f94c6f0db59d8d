// Any text as the viewer host's headless commands: the session ends without harm, and after
// it a reload finds the image holding exactly what the chip holds.
#include <memory>
#include <sstream>
#include <string>

#include "microviewer/CTerviSheet.h"
#include "platform/fennapi/cFennAPI.h"
#include "programs/microlister/ViewerHeadless.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static cFennAPI* const card = [] {
    auto* made = new cFennAPI(nullptr, 2u);
    made->Init();
    return made;
  }();
  CMicroListerApp app;
  app.Register(card);
  CTerviSheet sheet(app);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  RunViewerHeadless(sheet, in, out);

  CChipImage& image = sheet.Image();
  image.Reload(nullptr);
  const u16 window = image.Chip() == 0 ? 0x3000 : 0x8000;
  for (u32 offset = 0; offset < 0x500; ++offset) {
    FUZZ_CHECK(image.Image()[offset] == card->Z80Byte(image.Card(), image.Z80(), 0, static_cast<u16>(window + 0x600 + offset)));
  }
  return 0;
}
