#pragma once
// The description of a simulated card set-up: one line a setting or a planted fault, read from
// simcard.conf by Init. Every line becomes one call of the card's test API, through the target
// below, so a test plants the same faults without a file.
//
//   absent C | dpram 1024|2048 | budget N | slot S ID | jitterfree 0|1 | init ERRVAL
//   fail OP C|* ERRVAL [skip N] [count N]
//   stuck WHERE MASK 0|1       alias PLACE BIT
//   hang z80 C Z | hang chipbus C Z | nosignal C Z | deadmailbox C Z | deadclock C
//   link C:D:P zero|none|stuck MASK 0|1
// WHERE: dpram:C:Z:OFF, sram:C:Z:BANK:ADDR, chip:C:D:OFF, dram:C:D:WORD, cmixmem:C:B:WORD,
// cmixreg:C:B:REG, backplane:ADDR; PLACE is WHERE without its last field. Numbers are decimal
// or 0x-prefixed hexadecimal, an ERRVAL its name or number; '#' starts a comment.
#include <string>
#include <string_view>

#include "platform/fennapi/cFennFaults.h"
#include "platform/fennapi/cFennWiring.h"

enum class FennStore : u32 { Dpram, Sram, Chip, Dram, CmixMemory, CmixRegister, Backplane };

// A store of the card (card, unit and bank as the store needs them) and a cell of it.
struct FennPlace {
  FennStore store = FennStore::Dpram;
  u32 card = 0;
  u32 unit = 0;  // Z80, chip device or mixer block
  u32 bank = 0;  // SRAM only
};

enum class FennZ80Fault : u32 { ProgramsHang, ChipBusHangs, NoSignal, DeadMailbox };

class iFennDescriptionTarget {
 public:
  virtual ~iFennDescriptionTarget() = default;
  virtual void SetCardPresent(u32 card, bool present) = 0;
  virtual void SetDpramBytes(u32 bytes) = 0;
  virtual void SetZ80Budget(u32 instructions) = 0;
  virtual void SetSlotId(u32 slot, u8 id) = 0;
  virtual void SetJitterFree(bool present) = 0;
  virtual void SetInitResult(ERRVAL result) = 0;
  virtual u32 InjectFault(const FennFault& fault) = 0;
  virtual void StickBits(const FennPlace& place, u32 cell, u32 mask, bool high) = 0;
  virtual void AliasBit(const FennPlace& place, u32 bit) = 0;
  virtual void PlantZ80Fault(u32 card, u32 z80, FennZ80Fault fault) = 0;
  virtual void StopClocks(u32 card) = 0;
  virtual void SetLinkFault(u32 card, u32 device, u32 port, const FennLinkFault& fault) = 0;
};

// Applies one line; false with the reason in error when the line is not understood (nothing is
// applied then). Text of the line that a reason quotes has its control bytes escaped and is
// cut (platform/os/QuotedText.h). Blank and comment lines do nothing.
bool ApplyFennDescriptionLine(iFennDescriptionTarget& target, std::string_view line, std::string& error);
