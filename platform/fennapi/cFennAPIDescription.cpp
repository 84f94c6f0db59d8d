// The simulated card's description: the set-up and planted faults of simcard.conf, applied
// line by line through the test API.
#include <cerrno>
#include <filesystem>
#include <sstream>

#include "platform/fennapi/cFennAPIDescriber.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/QuotedText.h"

#include <stdexcept>

namespace {
// The typed calls check their indexes as the rest of the test API does; a description line is
// checked by its parser before it gets here.
void Require(bool inRange, const char* what) {
  if (!inRange) throw std::out_of_range(what);
}

void RequirePlace(const FennPlace& place) {
  Require(place.card < FENN_MAX_CARDS, "card index");
  Require(place.bank < FENN_Z80_BANKS, "Z80 bank");
  switch (place.store) {
    case FennStore::Dpram:
    case FennStore::Sram: Require(place.unit < FENN_Z80_COUNT, "Z80"); break;
    case FennStore::Chip:
    case FennStore::Dram: Require(place.unit < 2 * FENN_Z80_COUNT, "chip device"); break;
    case FennStore::CmixMemory:
    case FennStore::CmixRegister: Require(place.unit < FENN_CMIX_BLOCKS, "CMIX block"); break;
    case FennStore::Backplane: break;
  }
}
}  // namespace

// A line not understood is printed after its place ("simcard.conf:LINE" or "FennAPI"),
// escaped and cut, so that a damaged file can neither flood nor drive the terminal.
bool cFennAPI::mDescribe(std::string_view line, const std::string& place) {
  std::string error;
  if (ApplyFennDescriptionLine(*mDescriber, line, error)) return true;
  if (mPrint)
    mPrint("%s: cannot read '%s': %s\n", place.c_str(), OsQuotedText(line).c_str(), error.c_str());
  return false;
}

bool cFennAPI::mReadDescriptionFile() {
  // Read once per object: a second Init must not plant the file's faults twice.
  if (mSetup.descriptionFile.empty() || mDescriptionRead) return true;
  // A description of the cards and their faults is a page of lines.
  constexpr u32 kDescriptionSizeLimit = 1024 * 1024;
  std::string text;
  if (!OsReadWholeFile(mSetup.descriptionFile, kDescriptionSizeLimit, &text)) {
    const u32 error = OsGetLastError();
    if (error == ENOENT) return true;  // no description: a healthy card
    if (mPrint) mPrint("cannot read %s: %s\n", mSetup.descriptionFile.c_str(), OsErrorText(error).c_str());
    return false;
  }
  const std::string name = std::filesystem::path(mSetup.descriptionFile).filename().string();
  std::istringstream lines(text);
  std::string line;
  bool good = true;
  for (u32 number = 1; std::getline(lines, line); ++number)
    good = mDescribe(line, name + ":" + std::to_string(number)) && good;
  mDescriptionRead = good;
  return good;
}

bool cFennAPI::Describe(std::string_view line) {
  std::lock_guard guard(mLock);
  return mDescribe(line, "FennAPI");
}

void cFennAPI::SetDpramBytes(u32 bytes) {
  Require(bytes == 1024 || bytes == FENN_DPRAM_BYTES, "DPRAM size");
  std::lock_guard guard(mLock);
  mDescriber->SetDpramBytes(bytes);
}

void cFennAPI::SetZ80Budget(u32 instructions) {
  std::lock_guard guard(mLock);
  mDescriber->SetZ80Budget(instructions);
}

void cFennAPI::SetJitterFree(bool present) {
  std::lock_guard guard(mLock);
  mDescriber->SetJitterFree(present);
}

void cFennAPI::SetInitResult(ERRVAL result) {
  std::lock_guard guard(mLock);
  mDescriber->SetInitResult(result);
}

void cFennAPI::StickBits(const FennPlace& place, u32 cell, u32 mask, bool high) {
  RequirePlace(place);
  std::lock_guard guard(mLock);
  mDescriber->StickBits(place, cell, mask, high);
}

void cFennAPI::AliasBit(const FennPlace& place, u32 bit) {
  RequirePlace(place);
  Require(bit < 32, "address bit");
  std::lock_guard guard(mLock);
  mDescriber->AliasBit(place, bit);
}

void cFennAPI::PlantZ80Fault(u32 card, u32 z80, FennZ80Fault fault) {
  Require(card < FENN_MAX_CARDS && z80 < FENN_Z80_COUNT, "card or Z80");
  std::lock_guard guard(mLock);
  mDescriber->PlantZ80Fault(card, z80, fault);
}

void cFennAPI::StopClocks(u32 card) {
  Require(card < FENN_MAX_CARDS, "card index");
  std::lock_guard guard(mLock);
  mDescriber->StopClocks(card);
}

void cFennAPI::SetLinkFault(u32 card, u32 device, u32 port, const FennLinkFault& fault) {
  Require(card < FENN_MAX_CARDS && device < FENN_SERIAL_DEVICES, "card or serial device");
  std::lock_guard guard(mLock);
  mDescriber->SetLinkFault(card, device, port, fault);
}

void cFennAPI::mMakeDescriber() { mDescriber = std::make_unique<cDescriber>(*this); }

cFennAPI::~cFennAPI() = default;
