// Any file image restored into a parameter list: the restore gives 0 or a result code; a
// refused image changes no parameter; an accepted one leaves every value within its range
// (placeholder rows keep whatever was stored, they drive nothing) and the image position
// behind the list.
#include <memory>
#include <vector>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Parameter/cStub.h"
#include "DRAV/Parameter/tests/ParameterDoubles.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ParameterSnapshot.h"

namespace {

constexpr FILE_OBJECT_TYPE kList = FILE_OBJECT_ALGORITHM_PARAMETERS;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= cCorvathFileStruct::FILE_IMAGE_SIZE) return 0;
  auto image = std::make_unique<cCorvathFileStruct>();
  if (size != 0) FUZZ_CHECK(image->Write(data, static_cast<u32>(size)) == 0);
  FUZZ_CHECK(image->SetPosition(0) == 0 || size == 0);

  Machine machine({Row("Master", 0, 100, 100), Row("Level", -47, 47, 0),
                   Row("Never", 0, 10, 3, PARAMETER_FLAG_NEVER_STORED),
                   Row("Spare", 0, 0, 0, PARAMETER_FLAG_PLACEHOLDER, PARAMETER_NO_MASTER, CreateStub),
                   Row("Time", 0, 1000, 250, 0, 0)});
  FUZZ_CHECK(machine.Build() == 0);
  FUZZ_CHECK(machine.SetValue(2, 7) == 0);  // so a restore has something to change
  const u32 count = static_cast<u32>(machine.table.size());
  auto at = [&machine](u32 i) { return machine.At(i); };
  const std::vector<PARAMETER_SNAPSHOT> before = SnapshotParameters(count, at);

  const ERRVAL err = machine.owner.RestoreParameterList(image.get(), kList);
  if (err != 0) {
    FUZZ_CHECK(SnapshotParameters(count, at) == before);
    return 0;
  }
  for (u32 i = 0; i < count; ++i) {
    const cParameter* p = machine.At(i);
    if (p->GetInitStruct().flags & PARAMETER_FLAG_PLACEHOLDER) continue;
    FUZZ_CHECK(p->GetValue() >= p->GetMinimum() && p->GetValue() <= p->GetMaximum());
  }
  // Header and one stored image per row that is stored (all but the never-stored one).
  FUZZ_CHECK(image->GetPosition() == 20 + 4 * 4);
  return 0;
}
