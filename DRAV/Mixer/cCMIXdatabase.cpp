/*
 * Programs a card's three mixer blocks through the card interface stored by Initialise, so
 * Initialise must run before any other call. Each Init routine runs a setup register program,
 * sends the block's map, sets link registers, zeroes dual-port memory and ends with the same run
 * program. Every step stops at the first failing card call and returns that error. The later calls
 * resend maps built by cCMIXmaps when routing or speed changes.
 */
#include "DRAV/Mixer/cCMIXdatabase.h"

#include "DRAV/Mixer/cCMIXmaps.h"
#include "foundation/CorvathLog.h"
#include "platform/fennapi/iFennocStandard.h"

namespace {
// Dual-port addresses 768 to 1023, zeroed by each Init routine and by SendLinkMap.
constexpr u32 kDualPortFirst = 768;
constexpr u32 kDualPortCount = 256;
constexpr u8 kLedRegister = 99;
constexpr u8 kLedLit = 4;
constexpr u8 kLedDark = 6;
constexpr u8 kLinkRegisterBase = 72;
constexpr u8 kEnabled = 128;
}  // namespace

ERRVAL cCMIXdatabase::Initialise(iFennocStandard* card, cDRAV*) {
  mCard = card;
  return 0;
}

// Writes the pairs in table order and stops at the first failure, logging failure with the card
// number. Writes already made stay on the card, so a failed program leaves the block partly set.
ERRVAL cCMIXdatabase::mWriteRegisters(u32 card, u32 block, const REGISTER_WRITE* writes, u32 count,
                                      s32 timeoutMs, const char* failure) {
  for (u32 i = 0; i < count; ++i) {
    const ERRVAL error = mCard->WriteCMIXRegister(card, block, writes[i].reg, writes[i].value, timeoutMs);
    if (error != 0) {
      ErrorMessage(error, failure, card);
      return error;
    }
  }
  return 0;
}

// Writes 0 to each address from first to first + count - 1, one unlimited-wait call per address;
// with 768 and 256 the last is 1023.
ERRVAL cCMIXdatabase::mClearDualPort(u32 card, u32 block, u32 first, u32 count) {
  for (u32 address = first; address < first + count; ++address) {
    const ERRVAL error = mCard->WriteCMIXMemory(card, block, address, 0, kNoTimeout);
    if (error != 0) {
      ErrorMessage(error, "cCMIXdatabase::mClearDualPort card %d cmix %d\n", card, block);
      return error;
    }
  }
  return 0;
}

// Only bits 0 to 2 of value are read: value 5 (binary 101) writes 4 to registers 99 and 101 and 6
// to register 100. A failure stops the loop, so later LEDs keep their state.
ERRVAL cCMIXdatabase::SetLED(u32 card, u8 value) {
  for (u8 bit = 0; bit < 3; ++bit) {
    const u8 state = (value >> bit) & 1 ? kLedLit : kLedDark;
    const ERRVAL error = mCard->WriteCMIXRegister(card, 1, kLedRegister + bit, state, kNoTimeout);
    if (error != 0) {
      ErrorMessage(error, "CMIXdatabase::SetLED card %d failed setting reg\n", card);
      return error;
    }
  }
  return 0;
}

ERRVAL cCMIXdatabase::InitCMIX_0(u32 card, const CMIX_MAP& map) {
  static const char kFailure[] = "cCMIXdatabase::InitCMIX_0 Card %d Set register\n";
  static const REGISTER_WRITE kSetup[] = {{123, 28}, {126, 192}, {127, 0}, {102, 4}, {99, 4}, {124, 251}};
  ERRVAL error = mWriteRegisters(card, 0, kSetup, 6, kRegisterTimeout, kFailure);
  if (error != 0) return error;
  if ((error = mCard->SendCMIXMap(card, 0, map.data())) != 0) {
    ErrorMessage(error, "Send CMIX Map");
    return error;
  }
  // Registers 72 to 95 are zeroed before the card pair is set; setting the pair first would have
  // it cleared here.
  for (u8 reg = 72; reg <= 95; ++reg) {
    const REGISTER_WRITE clear{reg, 0};
    if ((error = mWriteRegisters(card, 0, &clear, 1, kRegisterTimeout, kFailure)) != 0) return error;
  }
  // Card 1 enables 78 and 79, card 2 enables 80 and 81, both inside the range just cleared.
  const u8 pair = static_cast<u8>(76 + 2 * card);
  const REGISTER_WRITE cardPair[] = {{pair, kEnabled}, {static_cast<u8>(pair + 1), kEnabled}};
  if ((error = mWriteRegisters(card, 0, cardPair, 2, kRegisterTimeout, kFailure)) != 0) return error;
  if ((error = mClearDualPort(card, 0, kDualPortFirst, kDualPortCount)) != 0) {
    ErrorMessage(error, "Clear CMIX Dual Port");
    return error;
  }
  static const REGISTER_WRITE kRun[] = {{123, 0}, {125, 205}};
  return mWriteRegisters(card, 0, kRun, 2, kRegisterTimeout, kFailure);
}

ERRVAL cCMIXdatabase::mEnableCMIX1WetOutput(u32 card) {
  // Enables register 72 + 2 * link and the next one for each owned link: card 0 writes 72/73,
  // 74/75, 80/81 and 82/83, card 1 writes 76/77, card 2 writes 78/79. A card above 2 owns no link
  // and gets 0.
  for (u32 link = 0; link < kCMIXlinks; ++link) {
    if (!cCMIXmaps::OwnsLink(card, link)) continue;
    const u8 reg = static_cast<u8>(kLinkRegisterBase + 2 * link);
    const REGISTER_WRITE enable[] = {{reg, kEnabled}, {static_cast<u8>(reg + 1), kEnabled}};
    const ERRVAL error = mWriteRegisters(card, 1, enable, 2, kNoTimeout,
                                         "cCMIXdatabase::mEnableCMIX1WetOutput card %d setting register\n");
    if (error != 0) return error;
  }
  return 0;
}

ERRVAL cCMIXdatabase::InitCMIX_1(u32 card, const CMIX_MAP& map) {
  static const char kFailure[] = "cCMIXdatabase::InitCMIX_1 card %d setting register\n";
  static const REGISTER_WRITE kSetup[] = {{123, 28}, {126, 192}, {127, 9}, {124, 251}};
  ERRVAL error = mWriteRegisters(card, 1, kSetup, 4, kRegisterTimeout, kFailure);
  if (error != 0) return error;
  if ((error = mCard->SendCMIXMap(card, 1, map.data())) != 0) {
    ErrorMessage(error, "Send CMIX Map");
    return error;
  }
  if ((error = mClearDualPort(card, 1, kDualPortFirst, kDualPortCount)) != 0) {
    ErrorMessage(error, "Clear CMIX Dual Port");
    return error;
  }
  if ((error = mEnableCMIX1WetOutput(card)) != 0) return error;
  static const REGISTER_WRITE kRun[] = {{123, 0}, {125, 205}};
  return mWriteRegisters(card, 1, kRun, 2, kRegisterTimeout, kFailure);
}

ERRVAL cCMIXdatabase::InitDaughtercardCMIX(u32 card, const CMIX_MAP& map) {
  static const char kFailure[] = "cCMIXdatabase::InitDaughtercardCMIX card %d setting reg\n";
  static const REGISTER_WRITE kSetup[] = {{123, 28}, {126, 0},  {127, 0}, {124, 251},
                                          {117, 255}, {116, 0}, {119, 255}, {118, 0}};
  ERRVAL error = mWriteRegisters(card, 2, kSetup, 8, kRegisterTimeout, kFailure);
  if (error != 0) return error;
  if ((error = mCard->SendCMIXMap(card, 2, map.data())) != 0) {
    ErrorMessage(error, "cCMIXdatabase::InitDaughtercardCMIX card %d send map\n", card);
    return error;
  }
  // Unlike block 0, the daughter card enables registers 72 to 75 whatever the card number.
  static const REGISTER_WRITE kLinks[] = {{72, kEnabled}, {73, kEnabled}, {74, kEnabled}, {75, kEnabled}};
  if ((error = mWriteRegisters(card, 2, kLinks, 4, kRegisterTimeout, kFailure)) != 0) return error;
  if ((error = mClearDualPort(card, 2, kDualPortFirst, kDualPortCount)) != 0) {
    ErrorMessage(error, "cCMIXdatabase::InitDaughtercardCMIX card %d setting DPRAM\n", card);
    return error;
  }
  static const REGISTER_WRITE kRun[] = {{123, 0}, {125, 205}};
  return mWriteRegisters(card, 2, kRun, 2, kRegisterTimeout, kFailure);
}

ERRVAL cCMIXdatabase::mSetDaughtercardHighSampleRate(u32 card, bool doubleSpeed) {
  // The two programs differ in register 126 (0 or 12) and in registers 117 and 119 (255 or 127);
  // 116 and 118 are zeroed either way.
  static const REGISTER_WRITE kNormal[] = {{126, 0}, {117, 255}, {116, 0}, {119, 255}, {118, 0}};
  static const REGISTER_WRITE kDouble[] = {{126, 12}, {117, 127}, {116, 0}, {119, 127}, {118, 0}};
  return mWriteRegisters(card, 2, doubleSpeed ? kDouble : kNormal, 5, kNoTimeout,
                         "cCMIXdatabase::mSetDaughtercardHighSampleRate card %d set register\n");
}

ERRVAL cCMIXdatabase::SetHighSampleRate(u32 card, CMIX_MAP* block1Map, bool doubleSpeed) {
  // Stored before any card call, so GetHighSampleRate reports the requested speed even when a
  // later send fails.
  mDoubleSpeed.store(doubleSpeed ? 1 : 0);
  const CMIX_MAP defaults = cCMIXmaps::DefaultBlock1Map(card);
  // Resets slots 32 + 16 * link to 47 + 16 * link of each owned link in the caller's map to the
  // defaults: muted (254) for card 0, codes 144 to 159 for cards 1 and 2. Slots of other links
  // keep the caller's values.
  for (u32 link = 0; link < kCMIXlinks; ++link) {
    if (!cCMIXmaps::OwnsLink(card, link)) continue;
    for (u32 position = 32 + 16 * link; position < 48 + 16 * link; ++position)
      (*block1Map)[position] = defaults[position];
  }
  ERRVAL error = mCard->SendCMIXMap(card, 1, block1Map->data());
  // A failed map send returns before the daughter card is touched, so block 2 keeps its previous
  // speed program.
  if (error != 0) {
    ErrorMessage(error, "cCMIXdatabase::SetHighSampleRate card %d failed sending map\n", card);
    return error;
  }
  if ((error = mSetDaughtercardHighSampleRate(card, doubleSpeed)) != 0)
    ErrorMessage(error, "cCMIXdatabase::SetHighSampleRate card %d failed setting daughtercard\n", card);
  return error;
}

ERRVAL cCMIXdatabase::UpdateInputMap(u32 card, const CMIX_INPUT_MAP& inputs, CMIX_MAP* block0Map,
                                     s32 timeoutMs) {
  // A build failure (card above 2 or source bus above 6) leaves block0Map unchanged and skips the
  // card call; either failure is logged once.
  ERRVAL error = cCMIXmaps::BuildBlock0InputMap(card, inputs, block0Map);
  if (error == 0) error = mCard->UpdateCMIXInputMap(card, 0, block0Map->data(), timeoutMs);
  if (error != 0) ErrorMessage(error, "cCMIXdatabase::UpdateInputMap card %d setting map\n", card);
  return error;
}

ERRVAL cCMIXdatabase::SendLinkMap(u32 card, const CMIX_MAP& block1Map) {
  const ERRVAL error = mCard->SendCMIXMap(card, 1, block1Map.data());
  if (error != 0) {
    ErrorMessage(error, "Send CMIX Map");
    return error;
  }
  return mClearDualPort(card, 1, kDualPortFirst, kDualPortCount);
}

ERRVAL cCMIXdatabase::SendDaughtercardMap(u32 card, const CMIX_MAP& block2Map, s32 timeoutMs) {
  // Block 2 goes through the input-map update call with the caller's time-out, not the full map
  // send that InitDaughtercardCMIX uses.
  const ERRVAL error = mCard->UpdateCMIXInputMap(card, 2, block2Map.data(), timeoutMs);
  if (error != 0) ErrorMessage(error, "Send CMIX Map");
  return error;
}
