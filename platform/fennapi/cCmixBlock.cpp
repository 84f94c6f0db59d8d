/*
 * Implements a CMIX block's serial side. A port's mode and the block's running state are read from
 * its registers through the register-fault layer, so a stuck bit can stop a port or the block.
 * Each channel's ping-pong location comes from the routing map.
 */
#include "platform/fennapi/cCmixBlock.h"

#include <algorithm>

namespace {
constexpr u32 kPortMode = 0x48;
constexpr u8 kPortSends = 0x80;
constexpr u8 kPortReceives = 0x00;
constexpr u32 kTestControl = 0x7B;
constexpr u32 kEngine = 0x7D;
constexpr u8 kEngineRunning = 0xCD;
constexpr u32 kPortMapSlot = 0x20;  // map address 0xA0
constexpr u32 kPingPong = 0x300;
constexpr u32 kPingPongSecondHalf = 0x380;
constexpr u32 kPingPongHalfWords = 0x80;
}  // namespace

void cCmixBlock::SetMap(const u8* map) { std::copy(map, map + FENN_CMIX_MAP_BYTES, mMap.begin()); }

// Both conditions must hold; a non-zero test control halts the block even with the engine at 0xCD.
bool cCmixBlock::Moving() const { return Register(kTestControl) == 0 && Register(kEngine) == kEngineRunning; }

bool cCmixBlock::PortSends(u32 port) const { return Register(kPortMode + port) == kPortSends; }

bool cCmixBlock::PortReceives(u32 port) const { return Register(kPortMode + port) == kPortReceives; }

u32 cCmixBlock::mPingPongLocation(u32 port, u32 channel) const {
  // Reduced modulo 0x80 so any map byte lands inside one half: map byte 0x85 gives location 5.
  return mMap[kPortMapSlot + 8 * port + channel] % kPingPongHalfWords;
}

u32 cCmixBlock::SendWord(u32 port, u32 channel) const { return Word(kPingPong + mPingPongLocation(port, channel)); }

void cCmixBlock::ReceiveWord(u32 port, u32 channel, u32 value) {
  const u32 location = mPingPongLocation(port, channel);
  SetWord(kPingPong + location, value);
  // A received word is stored in both halves, while SendWord reads only the first, at 0x300 +
  // location.
  SetWord(kPingPongSecondHalf + location, value);
}
