// Rewriting a stored parameter list for the current layout of an algorithm's table.
#include <cmath>
#include <vector>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/Parameter/cParameter.h"
#include "platform/enums/Errval.h"

namespace {

// Lists stored by file versions up to this one kept 24 bytes per parameter.
constexpr u32 LAST_WIDE_IMAGE_VERSION = 17;
constexpr u32 WIDE_IMAGE_SIZE = 24;
constexpr u32 WIDE_MODE_BYTE = 5;
constexpr u32 WIDE_VALUE = 8;

struct STORED_IMAGE {
  u8 mode;
  u8 spare;
  s16 value;
};

STORED_IMAGE DefaultImage(const PARAMETER_INIT_STRUCT& row) { return {0, 0, row.defaultValue}; }

bool NeverStored(const ALG_INIT_STRUCT* description, u32 position) {
  return position < description->parameterCount &&
         (description->parameterTable[position].flags & PARAMETER_FLAG_NEVER_STORED) != 0;
}

ERRVAL ReadImage(cCorvathFileStruct* source, bool wide, STORED_IMAGE* image) {
  if (wide) {
    u8 bytes[WIDE_IMAGE_SIZE];
    const ERRVAL err = source->Read(bytes, WIDE_IMAGE_SIZE);
    if (err == 0) *image = {bytes[WIDE_MODE_BYTE], 0, GetLittleS16(bytes + WIDE_VALUE)};
    return err;
  }
  u8 bytes[cParameter::STORED_IMAGE_SIZE];
  const ERRVAL err = source->Read(bytes, sizeof bytes);
  if (err == 0) *image = {bytes[0], bytes[1], GetLittleS16(bytes + 2)};
  return err;
}

// The power law of a kind-1 entry. Values that have no power (zero or negative), and a
// factor or maximum that gives no law, keep the stored value instead of turning into
// a NaN; a value at or above the maximum stays the maximum.
s16 PowerLaw(s16 value, s16 maximum, double factor) {
  if (value <= 0 || maximum <= 0 || !(factor > 0.0) || !std::isfinite(factor)) return value;
  if (value >= maximum) return maximum;
  const double max = maximum;
  return static_cast<s16>(std::trunc(max * std::pow(value / max, 1.0 / factor) + 0.5));
}

}  // namespace

ERRVAL cAlgorithm::ConvertParameters(cCorvathFileStruct* source, cCorvathFileStruct* destination,
                                     const ALG_INIT_STRUCT* description,
                                     const ALG_CONVERSION_RECORD* record) {
  if (source == nullptr || destination == nullptr || description == nullptr) {
    return ERRVAL_NOT_FOUND;
  }
  const u32 rows = description->parameterCount;
  const PARAMETER_INIT_STRUCT* table = description->parameterTable;
  if (rows != 0 && table == nullptr) return ERRVAL_NOT_FOUND;

  cFileObjectHeader stored;
  ERRVAL err = stored.TestHeader(source, FILE_OBJECT_ALGORITHM_PARAMETERS);
  if (err != 0) return err;

  // The stored count comes from the file: images are only kept as far as the image
  // really holds them, so a false count ends in a read error, never past an array.
  const bool wide = source->GetFileVersion() <= LAST_WIDE_IMAGE_VERSION;
  std::vector<STORED_IMAGE> old;
  for (u32 position = 0; position < stored.GetA(); ++position) {
    STORED_IMAGE image = position < rows ? DefaultImage(table[position]) : STORED_IMAGE{};
    if (!NeverStored(description, position)) {
      err = ReadImage(source, wide, &image);
      if (err != 0) return err;
    }
    old.push_back(image);
  }

  std::vector<STORED_IMAGE> current;
  for (u32 row = 0; row < rows; ++row) current.push_back(DefaultImage(table[row]));
  if (record != nullptr) {
    for (u32 e = 0; e < record->entryCount && record->entries != nullptr; ++e) {
      const ALG_CONVERSION_ENTRY& entry = record->entries[e];
      if (entry.oldIndex >= old.size() || entry.newIndex >= rows) continue;
      STORED_IMAGE image = old[entry.oldIndex];
      if (entry.kind == CONVERSION_POWER_LAW) {
        image.value = PowerLaw(image.value, table[entry.newIndex].maximum, entry.factor);
      }
      current[entry.newIndex] = image;
    }
  } else {
    // Without a record the stored images are taken in order as far as both lists go.
    for (u32 row = 0; row < rows && row < old.size(); ++row) current[row] = old[row];
  }

  cFileObjectHeader header(FILE_OBJECT_ALGORITHM_PARAMETERS, rows, 0);
  err = header.WritePlaceholder(destination);
  for (u32 row = 0; err == 0 && row < rows; ++row) {
    if (table[row].flags & PARAMETER_FLAG_NEVER_STORED) continue;
    u8 bytes[cParameter::STORED_IMAGE_SIZE] = {current[row].mode, current[row].spare};
    PutLittleS16(bytes + 2, current[row].value);
    err = destination->Write(bytes, sizeof bytes);
  }
  if (err == 0) err = header.WriteHeader(destination);
  return err;
}
