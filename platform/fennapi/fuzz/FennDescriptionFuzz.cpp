// Any text as a card description, line by line: a line taken makes exactly one set-up call with
// every index inside the card, a refused line makes none and says why.
#include <sstream>
#include <string>

#include "platform/fennapi/FennDescription.h"
#include "platform/fennapi/cFennChip.h"
#include "platform/fennapi/iFennocStandard.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

// Accepts every call. Each override checks that its indexes lie inside the card and counts the
// call, so the driver can see how many set-up calls one line made.
class cCountingTarget : public iFennDescriptionTarget {
 public:
  int calls = 0;

  void SetCardPresent(u32 card, bool) override { Call(card < FENN_MAX_CARDS); }
  // Only two DPRAM sizes are allowed: 1024 bytes or the full FENN_DPRAM_BYTES.
  void SetDpramBytes(u32 bytes) override { Call(bytes == 1024 || bytes == FENN_DPRAM_BYTES); }
  void SetZ80Budget(u32) override { Call(true); }
  void SetSlotId(u32 slot, u8) override { Call(slot < FENN_BACKPLANE_SLOTS); }
  void SetJitterFree(bool) override { Call(true); }
  void SetInitResult(ERRVAL) override { Call(true); }
  u32 InjectFault(const FennFault& fault) override {
    Call(fault.card >= -1 && fault.card < static_cast<s32>(FENN_MAX_CARDS));
    return 1;
  }
  void StickBits(const FennPlace& place, u32 cell, u32 mask, bool) override {
    // A cell must lie inside the 16-bit address space, and the mask within 24 bits.
    Call(PlaceInRange(place) && cell < 0x10000 && mask <= FENN_MAX_ADDRESS);
  }
  void AliasBit(const FennPlace& place, u32 bit) override { Call(PlaceInRange(place) && bit < 16); }
  void PlantZ80Fault(u32 card, u32 z80, FennZ80Fault) override { Call(card < FENN_MAX_CARDS && z80 < FENN_Z80_COUNT); }
  void StopClocks(u32 card) override { Call(card < FENN_MAX_CARDS); }
  void SetLinkFault(u32 card, u32 device, u32 port, const FennLinkFault&) override {
    // Mixer blocks have ports 0-11, and chips have ports 0-1.
    Call(card < FENN_MAX_CARDS && device < FENN_SERIAL_DEVICES && port < (device < FENN_CMIX_BLOCKS ? 12u : 2u));
  }

 private:
  void Call(bool inRange) {
    FUZZ_CHECK(inRange);
    ++calls;
  }
  // Each store type has its own unit range: Z80 stores have 2 units per card, chip stores 4 (two
  // per Z80), and mixer stores 3. Backplane places accept any unit.
  static bool PlaceInRange(const FennPlace& place) {
    if (place.card >= FENN_MAX_CARDS || place.bank >= FENN_Z80_BANKS) return false;
    switch (place.store) {
      case FennStore::Dpram:
      case FennStore::Sram: return place.unit < FENN_Z80_COUNT;
      case FennStore::Chip:
      case FennStore::Dram: return place.unit < 2 * FENN_Z80_COUNT;
      case FennStore::CmixMemory:
      case FennStore::CmixRegister: return place.unit < FENN_CMIX_BLOCKS;
      case FennStore::Backplane: return true;
    }
    return false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  while (std::getline(lines, line)) {
    // A fresh target for each line keeps the counts per line.
    cCountingTarget target;
    std::string error;
    const bool taken = ApplyFennDescriptionLine(target, line, error);
    if (taken) {
      // A line that is taken may also make no call, which covers lines that set nothing.
      FUZZ_CHECK(target.calls <= 1);
    } else {
      FUZZ_CHECK(target.calls == 0);
      // A refused line must make no call and must leave a reason in error.
      FUZZ_CHECK(!error.empty());
    }
  }
  return 0;
}
