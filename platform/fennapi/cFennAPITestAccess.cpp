// The simulated card's test API: call log, faults, hardware set-up and inspection. Every entry
// takes the library lock, so tests may use it while other threads call the card.
#include <stdexcept>

#include "platform/fennapi/cFennAPI.h"

namespace {
// Throws std::out_of_range carrying the given label when the check fails. Each entry below uses it
// to reject a bad index before any array is touched, so a wrong card, slot, Z80 or block index
// reaches the test as an exception.
void Require(bool inRange, const char* what) {
  if (!inRange) throw std::out_of_range(what);
}
}  // namespace

// Checks the index against FENN_MAX_CARDS, then dereferences the card's owning pointer. It takes
// no lock itself: every caller here already holds mLock.
cFennCard& cFennAPI::mCardAt(u32 card) {
  Require(card < FENN_MAX_CARDS, "card index");
  return *mCards[card];
}

const cFennCard& cFennAPI::mCardAt(u32 card) const {
  Require(card < FENN_MAX_CARDS, "card index");
  return *mCards[card];
}

// Sets the capacity of the call log kept under the lock. Calls below throws unless the log reports
// itself kept.
void cFennAPI::KeepCalls(std::size_t capacity) {
  std::lock_guard guard(mLock);
  mLog.SetCapacity(capacity);
}

std::vector<FennCall> cFennAPI::Calls() const {
  std::lock_guard guard(mLock);
  // Throws rather than returning an empty list, so a test cannot mistake a log that is switched
  // off for a card that received no calls.
  if (!mLog.IsKept()) throw std::logic_error("the card's call log is off: switch it on with KeepCalls");
  return mLog.Entries();
}

void cFennAPI::ClearCalls() {
  std::lock_guard guard(mLock);
  mLog.Clear();
}

u32 cFennAPI::InjectFault(const FennFault& fault) {
  std::lock_guard guard(mLock);
  return mFaults.Add(fault);
}

void cFennAPI::RemoveFault(u32 id) {
  std::lock_guard guard(mLock);
  mFaults.Remove(id);
}

// Clears the API-level rules, every card's planted faults and the backplane's cell faults.
// cFennFaults::Clear also opens every gate, so notify_all wakes threads waiting on mGateChanged to
// re-check their condition.
void cFennAPI::ClearFaults() {
  std::lock_guard guard(mLock);
  mFaults.Clear();
  for (auto& card : mCards) card->ClearFaults();
  mBackplane.Faults().Clear();
  mGateChanged.notify_all();
}

// Registers a gate for calls of this operation on this card and returns its id. The id comes from
// the same counter as fault ids, so a gate id and a fault id are distinct.
u32 cFennAPI::BlockCalls(FennOp op, s32 card) {
  std::lock_guard guard(mLock);
  return mFaults.AddGate(op, card);
}

bool cFennAPI::WaitForBlockedCall(u32 gate, u32 timeoutMs) const {
  std::unique_lock guard(mLock);
  // The predicate is checked before any wait, so this returns true at once if a call is already
  // held at the gate. It returns false when timeoutMs passes with no waiter; an unknown gate id
  // counts 0 waiters and so also ends in false.
  return mGateChanged.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return mFaults.Waiters(gate) > 0; });
}

void cFennAPI::ReleaseCalls(u32 gate) {
  std::lock_guard guard(mLock);
  // Opening an unknown id does nothing. The gate stays registered, so its waiter count can still
  // be read, and notify_all lets held calls see the change.
  mFaults.OpenGate(gate);
  mGateChanged.notify_all();
}

void cFennAPI::SetCardPresent(u32 card, bool present) {
  std::lock_guard guard(mLock);
  mCardAt(card).present = present;
}

void cFennAPI::SetSlotId(u32 slot, u8 id) {
  std::lock_guard guard(mLock);
  Require(slot < FENN_BACKPLANE_SLOTS, "backplane slot");
  mBackplane.SetSlotId(slot, id);
}

void cFennAPI::SetBackplaneLatch(u32 offset, u8 value) {
  std::lock_guard guard(mLock);
  Require(cFennBackplane::InRange(offset), "backplane offset");
  mBackplane.SetLatch(offset, value);
}

void cFennAPI::SetPeriodicData(u32 card, const FennPeriodicRecord& record) {
  std::lock_guard guard(mLock);
  mCardAt(card).SetPeriodic(record);
}

void cFennAPI::QueuePeriodicData(u32 card, const FennPeriodicRecord& record) {
  std::lock_guard guard(mLock);
  mCardAt(card).QueuePeriodic(record);
}

void cFennAPI::SetWordclockPeriod(u32 card, u32 period) {
  std::lock_guard guard(mLock);
  mCardAt(card).wordclockPeriod = period;
}

void cFennAPI::SetCardWord(u32 card, u32 space, u32 address, u32 value) {
  std::lock_guard guard(mLock);
  // The address limit is inclusive. The card then routes the word: a write into a Z80's dual-port
  // RAM window stores only its low byte.
  Require(space < FENN_MEMORY_SPACES && address <= FENN_MAX_ADDRESS, "card memory address");
  mCardAt(card).WriteWord(space, address, value);
}

void cFennAPI::SetZ80Byte(u32 card, u32 z80, u32 bank, u16 address, u8 value) {
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT && bank < FENN_Z80_BANKS, "Z80 or bank");
  mCardAt(card).Z80(z80).WriteMemory(bank, address, value);
}

iZ80Bus& cFennAPI::Z80Bus(u32 card, u32 z80) {
  // The lock covers only the lookup. Calls made later through the returned reference run without
  // mLock.
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT, "Z80");
  return mCardAt(card).Z80(z80);
}

bool cFennAPI::Initialised() const {
  std::lock_guard guard(mLock);
  return mInitialised;
}

s32 cFennAPI::IOMaster() const {
  std::lock_guard guard(mLock);
  return mBackplane.Master();
}

u8 cFennAPI::SlotId(u32 slot) const {
  std::lock_guard guard(mLock);
  Require(slot < FENN_BACKPLANE_SLOTS, "backplane slot");
  return mBackplane.SlotId(slot);
}

u8 cFennAPI::BackplaneLatch(u32 offset) const {
  std::lock_guard guard(mLock);
  Require(cFennBackplane::InRange(offset), "backplane offset");
  return mBackplane.Latch(offset);
}

u32 cFennAPI::CardWord(u32 card, u32 space, u32 address) const {
  std::lock_guard guard(mLock);
  Require(space < FENN_MEMORY_SPACES && address <= FENN_MAX_ADDRESS, "card memory address");
  return mCardAt(card).ReadWord(space, address);
}

// Takes no lock of its own; CardWord locks and reads the host-status word through the card's
// routing.
u32 cFennAPI::HostStatus(u32 card) const { return CardWord(card, FENN_HOST_STATUS_SPACE, FENN_HOST_STATUS_ADDRESS); }

u8 cFennAPI::Z80Byte(u32 card, u32 z80, u32 bank, u16 address) const {
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT && bank < FENN_Z80_BANKS, "Z80 or bank");
  return mCardAt(card).Z80(z80).PeekMemory(bank, address);
}

bool cFennAPI::Z80InReset(u32 card, u32 z80) const {
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT, "Z80");
  return mCardAt(card).Z80(z80).InReset();
}

bool cFennAPI::Z80Running(u32 card, u32 z80) const {
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT, "Z80");
  return mCardAt(card).Z80(z80).Running();
}

bool cFennAPI::Z80StandardCode(u32 card, u32 z80) const {
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT, "Z80");
  return mCardAt(card).Z80(z80).StandardCode();
}

u32 cFennAPI::Z80Bank(u32 card, u32 z80) const {
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT, "Z80");
  return mCardAt(card).Z80(z80).Bank();
}

u32 cFennAPI::AdfWord(u32 card, u32 device, u32 location) const {
  std::lock_guard guard(mLock);
  // Devices number the chips of both Z80s in turn: device / 2 is the Z80 and device % 2 the chip
  // on it. For example, device 3 is Z80 1, chip 1. The word is the location's three bytes, low
  // byte first.
  Require(device < 2 * FENN_Z80_COUNT && location < FENN_CHIP_ADF_LOCATIONS, "chip device or ADF location");
  return mCardAt(card).Z80(device / 2).ChipDevice(device % 2).AdfWord(location);
}

u32 cFennAPI::DramWord(u32 card, u32 device, u32 word) const {
  std::lock_guard guard(mLock);
  // Same device numbering as AdfWord. The word is read through the chip's DRAM fault set, so stuck
  // bits show here.
  Require(device < 2 * FENN_Z80_COUNT && word < FENN_CHIP_DRAM_WORDS, "chip device or DRAM word");
  return mCardAt(card).Z80(device / 2).ChipDevice(device % 2).DramWord(word);
}

u16 cFennAPI::Z80StartAddress(u32 card, u32 z80) const {
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT, "Z80");
  return mCardAt(card).Z80(z80).StartAddress();
}

bool cFennAPI::ChipsInReset(u32 card, u32 z80) const {
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT, "Z80");
  return mCardAt(card).Z80(z80).ChipsInReset();
}

std::vector<std::vector<u8>> cFennAPI::Z80Commands(u32 card, u32 z80, u32 chip) const {
  std::lock_guard guard(mLock);
  // Accepts chip indices 0 to 3, while ChipRecord below accepts only 0 or 1.
  Require(z80 < FENN_Z80_COUNT && chip < 4, "Z80 or chip");
  return mCardAt(card).Z80(z80).Commands(chip);
}

FennChipRecord cFennAPI::ChipRecord(u32 card, u32 z80, u32 chip) const {
  std::lock_guard guard(mLock);
  Require(z80 < FENN_Z80_COUNT && chip < 2, "Z80 or chip");
  return mCardAt(card).Z80(z80).Chip(chip);
}

u8 cFennAPI::CmixRegister(u32 card, u32 block, u32 reg) const {
  std::lock_guard guard(mLock);
  Require(block < FENN_CMIX_BLOCKS && reg < FENN_CMIX_REGISTERS, "CMIX block or register");
  return mCardAt(card).Cmix(block).Register(reg);
}

std::array<u8, FENN_CMIX_MAP_BYTES> cFennAPI::CmixMap(u32 card, u32 block) const {
  std::lock_guard guard(mLock);
  Require(block < FENN_CMIX_BLOCKS, "CMIX block");
  // Returns the block's map as an array by value, taken while the lock is held.
  return mCardAt(card).Cmix(block).Map();
}

u32 cFennAPI::CmixWord(u32 card, u32 block, u32 address) const {
  std::lock_guard guard(mLock);
  Require(block < FENN_CMIX_BLOCKS && address < FENN_CMIX_MEMORY_WORDS, "CMIX block or address");
  return mCardAt(card).Cmix(block).Word(address);
}

double cFennAPI::MixerCoefficient(u32 card, u32 half, u32 input, u32 output) const {
  std::lock_guard guard(mLock);
  Require(half < FENN_MIXER_HALVES && input < FENN_MIXER_INPUTS && output < FENN_MIXER_OUTPUTS, "mixer coefficient");
  return mCardAt(card).Coefficient(half, input, output);
}

u32 cFennAPI::MuteReasons(u32 card, u32 channel) const {
  std::lock_guard guard(mLock);
  // The bound of 32 matches the card's channel count. The result is the bit set of reasons that
  // Mute has set and not yet cleared.
  Require(channel < 32, "mute channel");
  return mCardAt(card).MuteReasons(channel);
}

bool cFennAPI::WordclockProcessing(u32 card) const {
  std::lock_guard guard(mLock);
  return mCardAt(card).wordclockProcessing;
}

bool cFennAPI::DoubleSpeed(u32 card) const {
  std::lock_guard guard(mLock);
  return mCardAt(card).doubleSpeed;
}

bool cFennAPI::CmixEngine(u32 card) const {
  std::lock_guard guard(mLock);
  return mCardAt(card).cmixEngine;
}

bool cFennAPI::AudioKernelRunning(u32 card) const {
  std::lock_guard guard(mLock);
  return mCardAt(card).audioKernelRunning;
}

u32 cFennAPI::BootDiagnosticsRuns(u32 card) const {
  std::lock_guard guard(mLock);
  return mCardAt(card).bootDiagnosticsRuns;
}

u32 cFennAPI::CodeDownloads(u32 card) const {
  std::lock_guard guard(mLock);
  return mCardAt(card).codeDownloads;
}
