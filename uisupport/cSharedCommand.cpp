/*
 * Builds the heap copy of a command record and of each extra buffer it points to, all held in
 * max_align_t slots so any record type is suitably aligned, while the completion event lives and
 * dies with the record.
 */
#include "uisupport/cSharedCommand.h"

#include "foundation/CorvathThread.h"

namespace {

std::unique_ptr<std::max_align_t[]> Allocate(std::size_t size) {
  // Rounds up to whole slots: where a slot is 16 bytes, 20 bytes take 2 slots; a zero size still
  // gets one slot, and the trailing () zeroes every slot.
  std::size_t slots = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  return std::unique_ptr<std::max_align_t[]>(new std::max_align_t[slots ? slots : 1]());
}

}  // namespace

cSharedCommand::cSharedCommand(const void* record, std::size_t size)
    : mRecord(Allocate(size)), mEvent(CreateCorvathEvent()) {
  std::memcpy(mRecord.get(), record, size);
}

cSharedCommand::~cSharedCommand() {
  if (mEvent) DeleteCorvathEvent(mEvent);
}

void* cSharedCommand::Keep(const void* data, std::size_t size) {
  mKept.push_back(Allocate(size));
  void* copy = mKept.back().get();
  if (data) std::memcpy(copy, data, size);
  return copy;
}

const char* cSharedCommand::KeepText(const char* text) {
  if (!text) return nullptr;
  return static_cast<const char*>(Keep(text, std::strlen(text) + 1));
}
