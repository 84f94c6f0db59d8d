// Any stored program object converted for the current version of its algorithm. The first
// byte chooses the family version the image was stored under (0 to 3), the second its file
// version (17: wide parameter images, else 4-byte ones); the rest is the object. The
// conversion gives 0 or a result code; a converted object is one whole program object of
// the algorithm's current version that ends where the image ends.
#include <memory>

#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/Parameter/cStub.h"
#include "DRAV/Partition/cProgramLayer.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

struct Algorithm {
  Algorithm() {
    for (PARAMETER_INIT_STRUCT& row : rows) {
      row.maximum = 100;
      row.masterIndex = PARAMETER_NO_MASTER;
      row.factory = CreateStub;
    }
    description.id = 1;
    description.family = 1;
    description.familyVersion = 2;
    description.parameterCount = 3;
    description.parameterTable = rows;
    description.conversionCount = 1;
    description.conversions = &record;
    library.AddAlgorithm(nullptr, &description);
  }
  PARAMETER_INIT_STRUCT rows[3] = {};
  ALG_CONVERSION_ENTRY entries[2] = {{0, 1, CONVERSION_COPY, 0.0}, {1, 2, CONVERSION_POWER_LAW, 2.0}};
  ALG_CONVERSION_RECORD record{1, 2, entries};
  ALG_INIT_STRUCT description{};
  cAlgorithmLibrary library;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Algorithm algorithm;
  if (size < 2 || size - 2 >= cCorvathFileStruct::FILE_IMAGE_SIZE) return 0;
  auto source = std::make_unique<cCorvathFileStruct>();
  auto destination = std::make_unique<cCorvathFileStruct>();
  source->SetFamilyVersion(data[0] % 4);
  source->SetFileVersion(data[1] % 2 != 0 ? 17 : 20);
  if (size > 2) FUZZ_CHECK(source->Write(data + 2, static_cast<u32>(size - 2)) == 0);
  FUZZ_CHECK(source->SetPosition(0) == 0 || size == 2);

  const ERRVAL err =
      cProgramLayer::ConvertProgramObject(&algorithm.library, source.get(), destination.get());
  if (err != 0) return 0;
  FUZZ_CHECK(destination->GetFamilyVersion() == 2);
  FUZZ_CHECK(destination->GetPosition() == destination->GetSize());
  FUZZ_CHECK(destination->SetPosition(0) == 0);
  cFileObjectHeader header;
  FUZZ_CHECK(header.TestHeader(destination.get(), FILE_OBJECT_PROGRAM) == 0);
  FUZZ_CHECK(header.GetA() == 1);
  FUZZ_CHECK(header.GetEnd() == destination->GetSize());
  return 0;
}
