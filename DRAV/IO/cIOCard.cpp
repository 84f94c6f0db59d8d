/*
 * Holds what every backplane I/O card shares: a base address of slot times the slot size, byte
 * writes through card 0's backplane access, and names formatted with the card's one-based index in
 * its kind.
 */
#include "DRAV/IO/cIOCard.h"

#include "foundation/CorvathLog.h"
#include "platform/fennapi/iFennocStandard.h"

#include <cstdio>

namespace {
constexpr u32 kIOMasterCard = 0;
}  // namespace

cIOCard::cIOCard(IO_CARD_KIND kind, iFennocStandard* card, u32 slot, u32 indexInKind,
                 u8 revision)
    : mKind(kind),
      mCard(card),
      mBase(slot * FENN_BACKPLANE_SLOT_SIZE),
      mIndex(indexInKind),
      mRevision(revision) {}

void cIOCard::mWrite(u32 offset, u8 value) {
  const ERRVAL error = mCard->WriteIOBackplane(kIOMasterCard, mBase + offset, value);
  // A failed write is only logged; mWrite returns nothing to its caller.
  if (error != 0) ErrorMessage(error, "Writing %s register %x", mShortName, offset);
}

void cIOCard::mSetNames(const char* shortFormat, const char* longFormat) {
  std::snprintf(mShortName, sizeof mShortName, shortFormat, mIndex + 1);
  std::snprintf(mLongName, sizeof mLongName, longFormat, mIndex + 1);
}
