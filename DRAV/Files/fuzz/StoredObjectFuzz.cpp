// Any file loaded as a file image and walked object by object: a file too long for an
// image is refused, any other loads whole; every header read gives 0 or a result code;
// a skip moves forward, behind the header, and never past the loaded bytes, so a walk
// always ends.
#include <fstream>
#include <memory>
#include <string>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "platform/enums/Errval.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchFolder() + "/object.img";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto image = std::make_unique<cCorvathFileStruct>();
  const ERRVAL loaded = image->LoadFile(path.c_str());
  if (size >= cCorvathFileStruct::FILE_IMAGE_SIZE) {
    FUZZ_CHECK(loaded != 0);
    return 0;
  }
  FUZZ_CHECK(loaded == 0);
  FUZZ_CHECK(image->GetSize() == size && image->GetPosition() == 0);

  for (u32 steps = 0;; ++steps) {
    FUZZ_CHECK(steps <= size / cFileObjectHeader::HEADER_SIZE);
    cFileObjectHeader header;
    const u32 at = image->GetPosition();
    const ERRVAL read = header.LoadHeader(image.get());
    if (read != 0) {
      FUZZ_CHECK(read == ERRVAL_FILE_TRUNCATED || read == ERRVAL_IMAGE_TOO_BIG);
      break;
    }
    FUZZ_CHECK(header.GetOwnPosition() == at);
    const ERRVAL skipped = header.SkipObject(image.get());
    if (skipped != 0) {
      FUZZ_CHECK(image->GetSize() == size);
      break;
    }
    FUZZ_CHECK(image->GetPosition() >= at + cFileObjectHeader::HEADER_SIZE);
    FUZZ_CHECK(image->GetPosition() <= size);
    FUZZ_CHECK(image->GetSize() == size);
  }
  return 0;
}
