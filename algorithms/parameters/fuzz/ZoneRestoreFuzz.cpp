// Any file image restored into a zone delay's parameters (temperature, units, humidity and
// distances, whose stored mode byte carries their unit): the restore gives 0 or a result
// code; a refused image changes no parameter; an accepted one leaves every unit among the
// display types with the maximum of that unit in force, every value within its range, and
// the texts and the next pass working.
#include <memory>
#include <vector>

#include "DRAV/Files/cCorvathFileStruct.h"
#include "algorithms/delay/cZoneDelay.h"
#include "algorithms/parameters/ZoneParameters.h"
#include "algorithms/parameters/tests/ParameterRig.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ParameterSnapshot.h"

namespace {

constexpr u32 kTemperatureMaxima[] = {54, 30, 30};
constexpr u32 kDistanceMaxima[] = {1640, 500, 1500};

template <size_t N>
PARAMETER_INIT_STRUCT UnitRow(PARAMETER_FACTORY factory, s16 value, const u32 (&maxima)[N],
                              u32 element = 0) {
  PARAMETER_INIT_STRUCT row = Row(factory, static_cast<s16>(maxima[0]), value, 0, element);
  row.extraCount = N;
  row.extraList = maxima;
  return row;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= cCorvathFileStruct::FILE_IMAGE_SIZE) return 0;
  auto image = std::make_unique<cCorvathFileStruct>();
  if (size != 0) FUZZ_CHECK(image->Write(data, static_cast<u32>(size)) == 0);
  if (size != 0) FUZZ_CHECK(image->SetPosition(0) == 0);

  const std::vector<PARAMETER_INIT_STRUCT> rows = {
      UnitRow(CreateTemperatureParam, 20, kTemperatureMaxima), Row(CreateHumidityParam, 100, 70),
      Row(CreateZoneDisplayParam, 2, ZONE_METRIC), UnitRow(CreateZoneDistanceParam, 10, kDistanceMaxima),
      UnitRow(CreateZoneDistanceParam, 400, kDistanceMaxima, 1)};
  const u32 count = static_cast<u32>(rows.size());
  ParameterRig rig(rows, CreateZoneDelayAlgorithm, 48000);
  FUZZ_CHECK(rig.Start() == 0);
  rig.Pass();
  auto at = [&rig](u32 i) { return rig.Parameter(i); };
  const std::vector<PARAMETER_SNAPSHOT> before = SnapshotParameters(count, at);

  const ERRVAL err = rig.algorithm->RestoreParameters(image.get());
  if (err != 0) {
    FUZZ_CHECK(SnapshotParameters(count, at) == before);
    return 0;
  }
  for (u32 i : {0u, 3u, 4u}) {
    const cParameter* p = rig.Parameter(i);
    FUZZ_CHECK(p->GetModeByte() < ZONE_DISPLAY_TYPES);
    const u32* maxima = i == 0 ? kTemperatureMaxima : kDistanceMaxima;
    FUZZ_CHECK(p->GetMaximum() == static_cast<s16>(maxima[p->GetModeByte()]));
  }
  for (u32 i = 0; i < count; ++i) {
    const cParameter* p = rig.Parameter(i);
    FUZZ_CHECK(p->GetValue() >= p->GetMinimum() && p->GetValue() <= p->GetMaximum());
    FUZZ_CHECK(!rig.ShortText(i).empty() && !rig.LongText(i).empty());
  }
  // The units row runs in the pass and may convert the others again: still in range.
  rig.Pass();
  rig.Pass();
  for (u32 i = 0; i < count; ++i) {
    const cParameter* p = rig.Parameter(i);
    FUZZ_CHECK(p->GetValue() >= p->GetMinimum() && p->GetValue() <= p->GetMaximum());
  }
  return 0;
}
