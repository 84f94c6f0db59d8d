/*
 * Parses one line of a simulated-card description into exactly one call on an
 * iFennDescriptionTarget. A line is cut at '#', split into words and dispatched on its first word.
 * The helpers check each word's form and range before anything is applied: numbers against the
 * card's limits, result codes by name or number, operations by interface name, and store places
 * against a shape table. A line that fails any check leaves the target untouched and reports a
 * reason quoting the offending text.
 */
#include "platform/fennapi/FennDescription.h"

#include "platform/os/QuotedText.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/fennapi/cFennChip.h"
#include "platform/fennapi/iFennocStandard.h"

namespace {
// std::getline yields an empty part between adjacent separators ("a::b" gives a, empty, b), none
// after a trailing separator, and no parts for empty text.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream{std::string(text)};
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  // Everything from the first '#' on is dropped (npos keeps the whole line), so a blank or
  // comment-only line yields no words.
  std::istringstream stream{std::string(line.substr(0, line.find('#')))};
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

// Accepts decimal, 0x hexadecimal and, through strtoull's base 0, leading-zero octal ("010" is 8);
// value changes only on success.
bool Number(const std::string& text, u32 limit, u32& value) {
  // Refused because strtoull would wrap "-1" to a huge value, and empty text would parse as 0 with
  // *end already '\0'.
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
  // errno catches overflow and *end rejects trailing text such as "12k"; "0x20" against limit 15
  // parses to 32 and fails.
  if (errno != 0 || *end != '\0' || parsed > limit) return false;
  value = static_cast<u32>(parsed);
  return true;
}

// A result code by its name ("ERRVAL_FENNOC_COMMAND_TIMEOUT") or its number.
bool ResultCode(const std::string& text, ERRVAL& value) {
  struct Named {
    const char* name;
    ERRVAL value;
  };
// Expands the ERRVAL X-macro list into a name table, so each listed name is accepted verbatim and
// new codes need no change here.
#define ORVEX_ERRVAL_NAMED(name, number) {#name, number},
  static const Named kNamed[] = {ORVEX_ERRVAL_LIST(ORVEX_ERRVAL_NAMED)};
#undef ORVEX_ERRVAL_NAMED
  for (const Named& named : kNamed) {
    if (text == named.name) {
      value = named.value;
      return true;
    }
  }
  // Needed because Number refuses signs; "-1" is the only negative spelling accepted.
  if (text == "-1") {
    value = ERRVAL_UNDEFINED;
    return true;
  }
  u32 number = 0;
  if (!Number(text, 0xFFFFFFFF, number)) return false;
  value = static_cast<ERRVAL>(number);
  return true;
}

bool Flag(const std::string& text, bool& value) {
  if (text != "0" && text != "1") return false;
  value = text == "1";
  return true;
}

bool FindOp(const std::string& name, FennOp& op) {
  // Walks enumerators by number up to EnableCMIXEngine, so that must stay FennOp's last member or
  // later operations cannot be named; matching is exact and case-sensitive.
  for (u32 i = 0; i <= static_cast<u32>(FennOp::EnableCMIXEngine); ++i) {
    if (name == FennOpName(static_cast<FennOp>(i))) {
      op = static_cast<FennOp>(i);
      return true;
    }
  }
  return false;
}

// A store's name, the fields it names after the card (with their limits), and its cells.
struct StoreShape {
  const char* name;
  FennStore store;
  u32 unitLimit;     // 0: no unit field
  u32 bankLimit;     // 0: no bank field
  u32 cellFirst;
  u32 cellLimit;     // cells first..limit - 1
  u32 addressBits;   // bits an alias may name
};
// A row fixes the field count: sram has card, unit and bank, so its stuck WHERE has five fields
// and its alias PLACE four.
constexpr StoreShape kStores[] = {
    {"dpram", FennStore::Dpram, FENN_Z80_COUNT, 0, 0, FENN_DPRAM_BYTES, 11},
    {"sram", FennStore::Sram, FENN_Z80_COUNT, FENN_Z80_BANKS, 0x4000, 0x10000, 14},
    {"chip", FennStore::Chip, 2 * FENN_Z80_COUNT, 0, 0, FENN_CHIP_WINDOW_BYTES, 12},
    {"dram", FennStore::Dram, 2 * FENN_Z80_COUNT, 0, 0, FENN_CHIP_DRAM_WORDS, 16},
    {"cmixmem", FennStore::CmixMemory, FENN_CMIX_BLOCKS, 0, 0, FENN_CMIX_MEMORY_WORDS, 10},
    {"cmixreg", FennStore::CmixRegister, FENN_CMIX_BLOCKS, 0, 0, FENN_CMIX_REGISTERS, 8},
    {"backplane", FennStore::Backplane, 0, 0, 0, FENN_BACKPLANE_SLOTS * FENN_BACKPLANE_SLOT_SIZE, 12},
};

// Parses "store[:card[:unit[:bank]]][:cell]"; withCell tells whether the last field is a cell.
bool ParsePlace(const std::string& text, bool withCell, FennPlace& place, u32& cell, const StoreShape*& shape,
                std::string& error) {
  const std::vector<std::string> fields = Split(text, ':');
  shape = nullptr;
  for (const StoreShape& candidate : kStores) {
    if (!fields.empty() && fields[0] == candidate.name) shape = &candidate;
  }
  if (shape == nullptr) {
    error = "unknown store in '" + OsQuotedText(text) + "'";
    return false;
  }
  // The backplane is shared by all cards, so its places carry no card field.
  const bool hasCard = shape->store != FennStore::Backplane;
  // E.g. "dram:1:3:0x20" for stuck counts store, card, unit and cell, 4 fields; as an alias PLACE
  // it would need 3 and is refused.
  const std::size_t wanted = 1 + (hasCard ? 1 : 0) + (shape->unitLimit ? 1 : 0) + (shape->bankLimit ? 1 : 0) + (withCell ? 1 : 0);
  if (fields.size() != wanted) {
    error = "wrong number of fields in '" + OsQuotedText(text) + "'";
    return false;
  }
  std::size_t next = 1;
  place = FennPlace{shape->store};
  bool good = true;
  // The && chain stops at the first bad field, so later fields are not parsed.
  if (hasCard) good = good && Number(fields[next++], FENN_MAX_CARDS - 1, place.card);
  if (shape->unitLimit) good = good && Number(fields[next++], shape->unitLimit - 1, place.unit);
  if (shape->bankLimit) good = good && Number(fields[next++], shape->bankLimit - 1, place.bank);
  if (withCell) {
    // A cell below cellFirst (SRAM below 0x4000) parses but is refused here.
    good = good && Number(fields[next++], shape->cellLimit - 1, cell) && cell >= shape->cellFirst;
  }
  if (!good) error = "field out of range in '" + OsQuotedText(text) + "'";
  return good;
}

// Exactly two words from first on, so extra words leave the line unrecognised.
bool CardAndZ80(const std::vector<std::string>& words, std::size_t first, u32& card, u32& z80) {
  return words.size() == first + 2 && Number(words[first], FENN_MAX_CARDS - 1, card) &&
         Number(words[first + 1], FENN_Z80_COUNT - 1, z80);
}

bool ApplyFail(iFennDescriptionTarget& target, const std::vector<std::string>& words, std::string& error) {
  FennFault fault{FennOp::Init};
  u32 card = 0;
  if (words.size() < 4 || !FindOp(words[1], fault.op)) {
    error = "fail needs an operation, a card or * and an ERRVAL";
    return false;
  }
  // A '*' fault names no card and is stored as -1.
  if (words[2] == "*") {
    fault.card = -1;
  } else if (Number(words[2], FENN_MAX_CARDS - 1, card)) {
    fault.card = static_cast<s32>(card);
  } else {
    error = "bad card '" + OsQuotedText(words[2]) + "'";
    return false;
  }
  if (!ResultCode(words[3], fault.error)) {
    error = "bad ERRVAL '" + OsQuotedText(words[3]) + "'";
    return false;
  }
  // Without a count word the fault stays Always. Options come in pairs, in any order, with the
  // last of a kind winning: "skip 2 count 1" sets skip 2, count 1 and NextCalls.
  fault.mode = FennFaultMode::Always;
  for (std::size_t i = 4; i < words.size(); i += 2) {
    u32 value = 0;
    if (i + 1 >= words.size() || !Number(words[i + 1], 0xFFFFFFFF, value) ||
        (words[i] != "skip" && words[i] != "count")) {
      error = "expected 'skip N' or 'count N' after the ERRVAL";
      return false;
    }
    if (words[i] == "skip") {
      fault.skip = value;
    } else {
      fault.mode = FennFaultMode::NextCalls;
      fault.count = value;
    }
  }
  // Reached only once every word is checked, so a bad option plants nothing.
  target.InjectFault(fault);
  return true;
}

bool ApplyLink(iFennDescriptionTarget& target, const std::vector<std::string>& words, std::string& error) {
  // With fewer than three words the endpoint stays empty, failing the size check and keeping
  // words[2] unread.
  const std::vector<std::string> end = words.size() >= 3 ? Split(words[1], ':') : std::vector<std::string>{};
  u32 card = 0, device = 0, port = 0;
  // Devices below FENN_CMIX_BLOCKS are mixer blocks with ports 0..11; any other device has ports 0
  // and 1.
  if (end.size() != 3 || !Number(end[0], FENN_MAX_CARDS - 1, card) || !Number(end[1], FENN_SERIAL_DEVICES - 1, device) ||
      !Number(end[2], device < FENN_CMIX_BLOCKS ? 11 : 1, port)) {
    error = "link needs C:D:P with a device below 7 and one of its ports";
    return false;
  }
  FennLinkFault fault;
  // zero and none take no further words; stuck needs a mask up to FENN_MAX_ADDRESS and a level,
  // five words in all.
  if (words[2] == "zero" && words.size() == 3) {
    fault.kind = FennLinkFaultKind::Zero;
  } else if (words[2] == "none" && words.size() == 3) {
    fault.kind = FennLinkFaultKind::None;
  } else if (words[2] == "stuck" && words.size() == 5 && Number(words[3], FENN_MAX_ADDRESS, fault.mask) &&
             Flag(words[4], fault.high)) {
    fault.kind = FennLinkFaultKind::Stuck;
  } else {
    error = "link fault must be zero, none or stuck MASK 0|1";
    return false;
  }
  target.SetLinkFault(card, device, port, fault);
  return true;
}
}  // namespace

bool ApplyFennDescriptionLine(iFennDescriptionTarget& target, std::string_view line, std::string& error) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return true;
  const std::string& key = words[0];
  u32 a = 0, b = 0;
  bool flag = false;
  ERRVAL result = 0;
  // Each branch checks all its words before calling the target; a known keyword with wrong words,
  // such as "absent" without a card, falls through to the final error.
  if (key == "absent" && words.size() == 2 && Number(words[1], FENN_MAX_CARDS - 1, a)) {
    target.SetCardPresent(a, false);
  } else if (key == "dpram" && words.size() == 2 && (words[1] == "1024" || words[1] == "2048")) {
    target.SetDpramBytes(words[1] == "1024" ? 1024 : 2048);
  } else if (key == "budget" && words.size() == 2 && Number(words[1], 0xFFFFFFFF, a)) {
    target.SetZ80Budget(a);
  } else if (key == "slot" && words.size() == 3 && Number(words[1], FENN_BACKPLANE_SLOTS - 1, a) && Number(words[2], 0xFF, b)) {
    target.SetSlotId(a, static_cast<u8>(b));
  } else if (key == "jitterfree" && words.size() == 2 && Flag(words[1], flag)) {
    target.SetJitterFree(flag);
  } else if (key == "init" && words.size() == 2 && ResultCode(words[1], result)) {
    target.SetInitResult(result);
  } else if (key == "fail") {
    return ApplyFail(target, words, error);
  } else if (key == "link") {
    return ApplyLink(target, words, error);
  } else if (key == "stuck" || key == "alias") {
    FennPlace place;
    const StoreShape* shape = nullptr;
    u32 cell = 0;
    const bool stuck = key == "stuck";
    // stuck's WHERE is parsed with a cell, alias's PLACE without one.
    if (words.size() != (stuck ? 4u : 3u)) {
      error = stuck ? "stuck needs WHERE MASK 0|1" : "alias needs PLACE BIT";
      return false;
    }
    if (!ParsePlace(words[1], stuck, place, cell, shape, error)) return false;
    if (stuck) {
      // DRAM and CMIX memory hold words wider than a byte, so their masks may reach
      // FENN_MAX_ADDRESS; the other stores take masks up to 0xFF.
      const u32 maskLimit = shape->store == FennStore::Dram || shape->store == FennStore::CmixMemory ? FENN_MAX_ADDRESS : 0xFF;
      if (!Number(words[2], maskLimit, a) || !Flag(words[3], flag)) {
        error = "bad mask or level";
        return false;
      }
      target.StickBits(place, cell, a, flag);
    } else {
      // E.g. dpram has 11 address bits, so bits 0..10 are allowed.
      if (!Number(words[2], shape->addressBits - 1, a)) {
        error = "address bit out of range";
        return false;
      }
      target.AliasBit(place, a);
    }
  } else if (key == "hang" && words.size() == 4 && (words[1] == "z80" || words[1] == "chipbus") && CardAndZ80(words, 2, a, b)) {
    target.PlantZ80Fault(a, b, words[1] == "z80" ? FennZ80Fault::ProgramsHang : FennZ80Fault::ChipBusHangs);
  } else if ((key == "nosignal" || key == "deadmailbox") && CardAndZ80(words, 1, a, b)) {
    target.PlantZ80Fault(a, b, key == "nosignal" ? FennZ80Fault::NoSignal : FennZ80Fault::DeadMailbox);
  } else if (key == "deadclock" && words.size() == 2 && Number(words[1], FENN_MAX_CARDS - 1, a)) {
    target.StopClocks(a);
  } else {
    error = "no setting or fault of this name takes these words";
    return false;
  }
  return true;
}
