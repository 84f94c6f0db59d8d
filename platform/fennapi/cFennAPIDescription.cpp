// The simulated card's description: the set-up and planted faults of simcard.conf, applied
// line by line through the test API.
#include <fstream>

#include "platform/fennapi/cFennAPIDescriber.h"

bool cFennAPI::mDescribe(std::string_view line) {
  std::string error;
  if (ApplyFennDescriptionLine(*mDescriber, line, error)) return true;
  if (mPrint) mPrint("FennAPI: %s\n", error.c_str());
  return false;
}

bool cFennAPI::mReadDescriptionFile() {
  if (mSetup.descriptionFile.empty()) return true;
  std::ifstream file(mSetup.descriptionFile);
  if (!file) return true;  // no description: a healthy card
  std::string line;
  bool good = true;
  while (std::getline(file, line)) good = mDescribe(line) && good;
  return good;
}

bool cFennAPI::Describe(std::string_view line) {
  std::lock_guard guard(mLock);
  return mDescribe(line);
}

void cFennAPI::SetDpramBytes(u32 bytes) {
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
  std::lock_guard guard(mLock);
  mDescriber->StickBits(place, cell, mask, high);
}

void cFennAPI::AliasBit(const FennPlace& place, u32 bit) {
  std::lock_guard guard(mLock);
  mDescriber->AliasBit(place, bit);
}

void cFennAPI::PlantZ80Fault(u32 card, u32 z80, FennZ80Fault fault) {
  std::lock_guard guard(mLock);
  mDescriber->PlantZ80Fault(card, z80, fault);
}

void cFennAPI::StopClocks(u32 card) {
  std::lock_guard guard(mLock);
  mDescriber->StopClocks(card);
}

void cFennAPI::SetLinkFault(u32 card, u32 device, u32 port, const FennLinkFault& fault) {
  std::lock_guard guard(mLock);
  mDescriber->SetLinkFault(card, device, port, fault);
}

void cFennAPI::mMakeDescriber() { mDescriber = std::make_unique<cDescriber>(*this); }

cFennAPI::~cFennAPI() = default;
