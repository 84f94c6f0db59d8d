#include "platform/fennapi/cFennWiring.h"

#include "platform/fennapi/cFennCard.h"

namespace {
struct End {
  u32 device;
  u32 port;
};
struct Route {
  End from;
  End to;
};

constexpr u32 kClockBlock = 2;
constexpr Route kCardRoutes[] = {
    {{2, 0}, {3, 0}}, {{2, 1}, {4, 0}}, {{2, 2}, {5, 0}}, {{2, 3}, {6, 0}},
    {{3, 0}, {2, 4}}, {{4, 0}, {2, 5}}, {{5, 0}, {2, 6}}, {{6, 0}, {2, 7}},
    {{3, 1}, {4, 1}}, {{4, 1}, {3, 1}}, {{5, 1}, {6, 1}}, {{6, 1}, {5, 1}},
};
constexpr Route kAesRoutes[] = {
    {{1, 8}, {0, 2}}, {{1, 9}, {0, 3}}, {{1, 2}, {0, 10}}, {{1, 3}, {0, 0}}, {{1, 10}, {0, 11}}, {{1, 11}, {0, 1}},
};
constexpr u32 kAesType = 3;
constexpr u32 kAesFpgaControl = 0x20;
constexpr u8 kAesFpgaPassing = 0x01;
constexpr u32 kAesOctalSelect = 0x80;
constexpr u8 kAesOctalPassing = 0x1C;

bool IsBlock(u32 device) { return device < FENN_CMIX_BLOCKS; }
cFennChip& ChipOf(cFennCard& card, u32 device) { return card.Z80((device - 3) / 2).ChipDevice((device - 3) % 2); }

bool ClocksRun(const cFennCard& card) {
  const cCmixBlock& block = card.Cmix(kClockBlock);
  return block.Register(0x74) == 0x00 && block.Register(0x75) == 0xFF && block.Register(0x76) == 0x00 &&
         block.Register(0x77) == 0xFF && block.Register(0x7D) == 0xCD;
}

bool Sends(cFennCard& card, End end) {
  if (IsBlock(end.device)) return card.Cmix(end.device).Moving() && card.Cmix(end.device).PortSends(end.port);
  return ChipOf(card, end.device).PortMoving(end.port);
}

bool Receives(cFennCard& card, End end) {
  if (IsBlock(end.device)) return card.Cmix(end.device).Moving() && card.Cmix(end.device).PortReceives(end.port);
  return ChipOf(card, end.device).PortMoving(end.port);
}

void Move(cFennCard& card, const Route& route, bool halve) {
  if (!Sends(card, route.from) || !Receives(card, route.to)) return;
  const FennLinkFault* fault = card.LinkFault(route.from.device, route.from.port);
  if (fault != nullptr && fault->kind == FennLinkFaultKind::None) return;
  for (u32 channel = 0; channel < FENN_SERIAL_CHANNELS; ++channel) {
    u32 word = IsBlock(route.from.device) ? card.Cmix(route.from.device).SendWord(route.from.port, channel)
                                          : ChipOf(card, route.from.device).SendWord(route.from.port, channel);
    if (fault != nullptr && fault->kind == FennLinkFaultKind::Zero) word = 0;
    if (fault != nullptr && fault->kind == FennLinkFaultKind::Stuck) {
      word = (word & ~fault->mask) | (fault->high ? fault->mask : 0u);
    }
    word &= FENN_MAX_ADDRESS;
    if (halve) word >>= 1;
    if (IsBlock(route.to.device)) {
      card.Cmix(route.to.device).ReceiveWord(route.to.port, channel, word);
    } else {
      ChipOf(card, route.to.device).ReceiveWord(route.to.port, channel, word);
    }
  }
}

bool AesPathOpen(const cFennBackplane& backplane) {
  for (u32 slot = 0; slot < FENN_BACKPLANE_SLOTS; ++slot) {
    const u32 base = slot * FENN_BACKPLANE_SLOT_SIZE;
    if ((backplane.Read(base) >> 4) != kAesType) continue;
    return backplane.Read(base + kAesFpgaControl) == kAesFpgaPassing &&
           backplane.Read(base + kAesOctalSelect) == kAesOctalPassing;
  }
  return false;
}
}  // namespace

void MoveSerialWords(cFennCard& card, const cFennBackplane& backplane, bool ioMaster) {
  if (card.deadClock || !ClocksRun(card)) return;
  for (const Route& route : kCardRoutes) Move(card, route, false);
  if (!ioMaster || !AesPathOpen(backplane)) return;
  for (const Route& route : kAesRoutes) Move(card, route, true);
}
