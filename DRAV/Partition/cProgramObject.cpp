// The stored program object: its header (type 3, algorithm id, partition type), the
// algorithm's parameter list, the two shells' lists and the soft-row block; saving it and
// converting one stored under an older version of its algorithm.
#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/Partition/SoftRowBlock.h"
#include "DRAV/Partition/cPartition.h"
#include "DRAV/Partition/cProgramLayer.h"
#include "platform/enums/Errval.h"

namespace {
// Copies one whole object (header and body) from the source's position.
ERRVAL CopyObject(cCorvathFileStruct* source, cCorvathFileStruct* destination) {
  // Keeps the start so the copy can rewind and take the whole object, header included, after
  // LoadHeader has parsed it.
  const u32 start = source->GetPosition();
  cFileObjectHeader header;
  ERRVAL err = header.LoadHeader(source);
  // Refused before the unsigned subtraction: with end 30 and start 40, size would otherwise wrap
  // to 4294967286.
  if (err == ERRVAL_OK && header.GetEnd() < start) err = ERRVAL_FILE_FORMAT;
  u8 bytes[cCorvathFileStruct::FILE_IMAGE_SIZE];
  const u32 size = header.GetEnd() - start;
  // The object must fit one image-sized stack buffer; for start 40 and end 100, all 60 bytes are
  // copied.
  if (err == ERRVAL_OK && size > sizeof bytes) err = ERRVAL_FILE_FORMAT;
  if (err == ERRVAL_OK) err = source->SetPosition(start);
  if (err == ERRVAL_OK) err = source->Read(bytes, size);
  if (err == ERRVAL_OK) err = destination->Write(bytes, size);
  return err;
}

// The last record, in table order, that converts lists stored under this version.
const ALG_CONVERSION_RECORD* ConversionFor(const ALG_INIT_STRUCT* description, u32 version) {
  // Each record whose upToVersion reaches the version replaces the last hit: with upToVersion 1
  // and 3 and version 1, the second wins. No match, or a null table, gives nullptr.
  const ALG_CONVERSION_RECORD* found = nullptr;
  for (u32 i = 0; i < description->conversionCount && description->conversions != nullptr; ++i) {
    if (description->conversions[i].upToVersion >= version) found = &description->conversions[i];
  }
  return found;
}

// With a record, an algorithm slot keeps its parameter only when the record maps it.
void ConvertSoftRows(const ALG_CONVERSION_RECORD* record, SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT]) {
  for (u32 s = 0; s < SOFT_ROW_SLOT_COUNT; ++s) {
    SOFT_ROW_SLOT& slot = slots[s];
    if (slot.ownerClass != TARGET_ALGORITHM) continue;
    bool mapped = false;
    // The first entry with a matching oldIndex wins: with an entry mapping 4 to 2, a slot on
    // parameter 4 moves to 2.
    for (u32 e = 0; e < record->entryCount && record->entries != nullptr && !mapped; ++e) {
      if (record->entries[e].oldIndex == slot.parameterIndex) {
        slot.parameterIndex = record->entries[e].newIndex;
        mapped = true;
      }
    }
    // An unmapped algorithm slot is emptied completely.
    if (!mapped) slot = SOFT_ROW_SLOT{SOFT_ROW_EMPTY_OWNER, 0, 0};
  }
}
}  // namespace

// Writes a placeholder header, the algorithm's parameters, the two shells' lists and the soft-row
// block, in the order ConvertProgramObject reads them, then the real header. It stops at the first
// failure, and it writes nothing when no algorithm is running.
ERRVAL cProgramLayer::SaveProgramObject(cPartition& partition, cCorvathFileStruct* image) {
  cAlgorithm* algorithm = partition.GetRunningAlgorithm();
  if (algorithm == nullptr) return ERRVAL_ALGORITHM_MISMATCH;
  const ALG_INIT_STRUCT* description = algorithm->GetAlgInitStruct();
  cFileObjectHeader header(FILE_OBJECT_PROGRAM, description->id, description->partitionType);
  ERRVAL err = header.WritePlaceholder(image);
  if (err == ERRVAL_OK) err = algorithm->SaveParameters(image);
  if (err == ERRVAL_OK) err = partition.GetInputShell().SaveParameters(image);
  if (err == ERRVAL_OK) err = partition.GetOutputShell().SaveParameters(image);
  if (err == ERRVAL_OK) {
    SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT];
    for (u32 i = 0; i < SOFT_ROW_SLOT_COUNT; ++i) slots[i] = partition.GetSoftRowSlot(i);
    u8 block[SOFT_ROW_BLOCK_BYTES];
    WriteSoftRows(slots, block);
    err = image->Write(block, sizeof block);
  }
  if (err == ERRVAL_OK) err = header.WriteHeader(image);
  return err;
}

ERRVAL cProgramLayer::ConvertProgramObject(const cAlgorithmLibrary* library,
                                           cCorvathFileStruct* source,
                                           cCorvathFileStruct* destination) {
  cFileObjectHeader stored;
  ERRVAL err = stored.TestHeader(source, FILE_OBJECT_PROGRAM);
  if (err != ERRVAL_OK) return err;
  // The stored A field names the algorithm; an unknown one fails before anything is written.
  const ALG_INIT_STRUCT* description = library->FindAlgorithm(stored.GetA());
  if (description == nullptr) return ERRVAL_NOT_FOUND;
  const u32 version = source->GetFamilyVersion();
  destination->SetFamilyVersion(description->familyVersion);
  // Only an older stored version gets a record: version 1 under current version 2 looks up
  // ConversionFor(1), while version 2 or later leaves the record null and the soft rows pass
  // through unchanged.
  const ALG_CONVERSION_RECORD* record =
      version < description->familyVersion ? ConversionFor(description, version) : nullptr;
  cFileObjectHeader header(FILE_OBJECT_PROGRAM, stored.GetA(), stored.GetB());
  err = header.WritePlaceholder(destination);
  if (err == ERRVAL_OK) err = cAlgorithm::ConvertParameters(source, destination, description, record);
  // These two calls copy the input and output shells' lists verbatim, in save order.
  if (err == ERRVAL_OK) err = CopyObject(source, destination);
  if (err == ERRVAL_OK) err = CopyObject(source, destination);
  u8 block[SOFT_ROW_BLOCK_BYTES];
  if (err == ERRVAL_OK) err = source->Read(block, sizeof block);
  if (err == ERRVAL_OK && record != nullptr) {
    SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT];
    ReadSoftRows(block, slots);
    ConvertSoftRows(record, slots);
    WriteSoftRows(slots, block);
  }
  if (err == ERRVAL_OK) err = destination->Write(block, sizeof block);
  if (err == ERRVAL_OK) err = header.WriteHeader(destination);
  return err;
}
