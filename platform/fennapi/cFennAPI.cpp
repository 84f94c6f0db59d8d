/*
 * Simulates the card library. Each public operation builds a cCall, which holds the library lock
 * for the whole call, waits at any closed test gate and checks initialisation, card presence and
 * injected faults. The operation then validates its arguments, applies the effect to the card
 * model and ends in Finish. Finish advances the named card's Z80s and serial links and appends the
 * call to the log, so a call on a present card also moves time forward on it. Until Init succeeds,
 * operations that enter report ERRVAL_FENNOC_INIT.
 */
#include "platform/fennapi/cFennAPI.h"
#include "platform/fennapi/cFennAPIDescriber.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {
// Pointers are logged as numbers so the record's integer argument list can hold them.
s64 AsNumber(const void* pointer) { return static_cast<s64>(reinterpret_cast<std::intptr_t>(pointer)); }
}  // namespace

// One card call: holds the library lock from start to end, so that calls are serialised in
// arrival order, and records the call with its result.
class cFennAPI::cCall {
 public:
  // The lock is taken here and released when the cCall is destroyed, so the checks, the effect and
  // Finish form one locked span.
  cCall(cFennAPI& api, FennOp op, s64 card, std::vector<s64> args) : mApi(api), mGuard(api.mLock) {
    mRecord.op = op;
    mRecord.card = card;
    mRecord.args = std::move(args);
  }

  // Waits while a gate holds the call, then checks that the library runs and (when the
  // operation names one) that the card is present, and consults the injected faults.
  ERRVAL Enter(bool checkInitialised = true) {
    u32 gate = 0;
    // A closed gate holds calls of an operation; the loop checks again after each wake, since a
    // gate may be closed when the call resumes.
    while ((gate = mApi.mFaults.ClosedGateFor(mRecord.op, mRecord.card)) != 0) {
      // The waiter count and notify_all let anything waiting on mGateChanged wake and see that a
      // call is now parked.
      mApi.mFaults.CountWaiter(gate, +1);
      mApi.mGateChanged.notify_all();
      // wait releases the library lock while parked, so other calls and whoever opens the gate can
      // run.
      mApi.mGateChanged.wait(mGuard, [&] { return !mApi.mFaults.IsGateClosed(gate); });
      mApi.mFaults.CountWaiter(gate, -1);
    }
    // Init and Shutdown pass false; any other call that enters fails with ERRVAL_FENNOC_INIT
    // before Init succeeds.
    if (checkInitialised && !mApi.mInitialised) return ERRVAL_FENNOC_INIT;
    // Operations naming no card carry -1 and skip this check.
    if (mRecord.card >= 0 && !CardPresent()) return ERRVAL_FENNOC_CARD_RANGE;
    // Consulted last, so an injected fault is reported only when the library and card are in
    // order.
    return mApi.mFaults.Consult(mRecord.op, mRecord.card);
  }

  // Valid only after Enter returned 0 for a call that names a card.
  cFennCard& Card() { return *mApi.mCards[static_cast<std::size_t>(mRecord.card)]; }
  FennCall& Record() { return mRecord; }

  // After the call's own effect, lets the card's running Z80s execute their share and its
  // serial links move one word per channel; then logs the call and gives its result.
  ERRVAL Finish(ERRVAL result) {
    // Only a present named card advances, and calls on card -1 move nothing. Finish also ends
    // rejected calls, so even a refused call on a present card steps its Z80s.
    if (mRecord.card >= 0 && CardPresent()) {
      for (u32 z = 0; z < FENN_Z80_COUNT; ++z) Card().Z80(z).Step(mApi.mSetup.z80InstructionsPerCall);
      // The flag says whether this card is the backplane master chosen by SetIOMaster.
      MoveSerialWords(Card(), mApi.mBackplane, mApi.mBackplane.Master() == mRecord.card);
    }
    mRecord.result = result;
    mRecord.at = std::chrono::steady_clock::now();
    // The record is moved out, so Finish must be the cCall's last use; a zero-capacity log drops
    // it.
    mApi.mLog.Append(std::move(mRecord));
    return result;
  }

 private:
  bool CardPresent() const {
    // Bounded before indexing because the card comes from a u32: 0xFFFFFFFF becomes 4294967295,
    // not -1, and yields ERRVAL_FENNOC_CARD_RANGE instead of indexing past mCards.
    return mRecord.card < static_cast<s64>(FENN_MAX_CARDS) &&
           mApi.mCards[static_cast<std::size_t>(mRecord.card)]->present;
  }

  cFennAPI& mApi;
  std::unique_lock<std::mutex> mGuard;
  FennCall mRecord;
};

cFennAPI::cFennAPI(FENN_PRINTF print, const FennSetup& setup)
    : mPrint(print), mSetup(setup), mDoubleSpeedMixer(setup.doubleSpeedMixer), mLog(setup.callLogCapacity) {
  // A count above FENN_MAX_CARDS is reported through mPrint, when set, and clamped to the maximum.
  if (mSetup.cardCount > FENN_MAX_CARDS) {
    if (mPrint) mPrint("FennAPI: %u cards configured, %u supported\n", mSetup.cardCount, FENN_MAX_CARDS);
    mSetup.cardCount = FENN_MAX_CARDS;
  }
  mMakeDescriber();
  for (u32 slot = 0; slot < FENN_BACKPLANE_SLOTS; ++slot) mBackplane.SetSlotId(slot, mSetup.slotIds[slot]);
  mBackplane.SetJitterFree(mSetup.jitterFree);
  // All FENN_MAX_CARDS card objects are built even when absent, so any index below the maximum is
  // usable; only the first cardCount are marked present.
  for (u32 card = 0; card < FENN_MAX_CARDS; ++card) {
    mCards[card] = std::make_unique<cFennCard>();
    mCards[card]->present = card < mSetup.cardCount;
    mCards[card]->SetDpramBytes(mSetup.dpramBytes);
    // With no z80Engine in the setup, SetEngine is never called on any Z80.
    if (!mSetup.z80Engine) continue;
    for (u32 z = 0; z < FENN_Z80_COUNT; ++z) {
      cFennZ80& z80 = mCards[card]->Z80(z);
      z80.SetEngine(mSetup.z80Engine(z80));
    }
  }
}

namespace {
FennSetup SetupFor(u32 cardCount) {
  FennSetup setup;
  setup.cardCount = cardCount;
  return setup;
}
}  // namespace

// A default setup with only the card count changed.
cFennAPI::cFennAPI(FENN_PRINTF print, u32 cardCount) : cFennAPI(print, SetupFor(cardCount)) {}

ERRVAL cFennAPI::Init() {
  cCall call(*this, FennOp::Init, -1, {});
  // Passes false because the library is not yet initialised; an injected Init fault is printed and
  // returned before the description is read.
  const ERRVAL error = call.Enter(false);
  if (error != 0) {
    if (mPrint) mPrint("FennAPI: card initialisation failed (0x%X)\n", static_cast<u32>(error));
    return call.Finish(error);
  }
  // An unreadable description leaves the library uninitialised and reports ERRVAL_UNDEFINED.
  if (!mReadDescriptionFile()) return call.Finish(ERRVAL_UNDEFINED);
  for (auto& card : mCards) {
    // Standard code goes into every Z80 of every card object, present or not.
    for (u32 z = 0; z < FENN_Z80_COUNT; ++z) card->Z80(z).LoadStandardCode(true);
  }
  // Marked initialised before returning mInitResult, so a planted non-zero result is reported
  // while later calls still run.
  mInitialised = true;
  return call.Finish(mInitResult);
}

ERRVAL cFennAPI::DownloadCode(u32 card) {
  cCall call(*this, FennOp::DownloadCode, card, {});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  // Counts the download and reloads the standard code in all Z80s, as Init does.
  ++call.Card().codeDownloads;
  for (u32 z = 0; z < FENN_Z80_COUNT; ++z) call.Card().Z80(z).LoadStandardCode(true);
  return call.Finish(0);
}

ERRVAL cFennAPI::mNeedStandardCode(cFennCard& card, u32 z80) const {
  // A Z80 without its standard code cannot serve host requests, which the host sees as
  // ERRVAL_FENNOC_COMMAND_TIMEOUT.
  return card.Z80(z80).StandardCode() ? 0 : ERRVAL_FENNOC_COMMAND_TIMEOUT;
}

// A host access to Z80 memory goes through the standard code; one that reaches a chip whose
// bus hangs never ends.
ERRVAL cFennAPI::mNeedZ80Access(cFennCard& card, u32 z80, u32 address, u32 count) const {
  if (ERRVAL e = mNeedStandardCode(card, z80)) return e;
  const cFennZ80& unit = card.Z80(z80);
  // Only transfers that reach the chip time out; other addresses still work on a Z80 with a
  // hanging chip bus.
  if (unit.HangsOnChipBus() && cFennZ80::TouchesChip(address, count)) return ERRVAL_FENNOC_COMMAND_TIMEOUT;
  return 0;
}

void cFennAPI::Shutdown() {
  cCall call(*this, FennOp::Shutdown, -1, {});
  // The Enter result is ignored, so Shutdown leaves the library uninitialised even under an
  // injected fault, after waiting at any closed gate.
  call.Enter(false);
  mInitialised = false;
  call.Finish(0);
}

ERRVAL cFennAPI::GetConfiguration(_fennconfig_* config) {
  cCall call(*this, FennOp::GetConfiguration, -1, {});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (config == nullptr) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  // Zeroed first so unused unit entries read as zero.
  std::memset(config, 0, sizeof(*config));
  config->maxUnits = FENN_MAX_CARDS;
  for (u32 card = 0; card < FENN_MAX_CARDS; ++card) {
    if (!mCards[card]->present) continue;
    // Entries are packed over present cards in card order: with cards 0 and 2 present, unit[0] is
    // card 0, unit[1] is card 2 and unitCount is 2.
    FENN_UNIT_ENTRY& entry = config->unit[config->unitCount++];
    entry.cardIndex = card;
    entry.cardType = FENN_CARD_TYPE_REVERB;
    entry.z80Count = FENN_Z80_COUNT;
    entry.chipCount = 2 * FENN_Z80_COUNT;
    entry.cmixBlockCount = FENN_CMIX_BLOCKS;
    entry.dpramWindowBytes = FENN_DPRAM_BYTES;
    entry.firmwareRevision = 1;
  }
  return call.Finish(0);
}

ERRVAL cFennAPI::GetPeriodicData(u32 card, u8* buffer) {
  cCall call(*this, FennOp::GetPeriodicData, card, {});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (buffer == nullptr) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  call.Card().FillPeriodic(buffer, mBackplane);
  call.Record().data.assign(buffer, buffer + FENN_PERIODIC_BYTES);
  return call.Finish(0);
}

ERRVAL cFennAPI::WriteCardMemory(u32 card, u32 space, u32 address, u32 value) {
  cCall call(*this, FennOp::WriteCardMemory, card, {space, address, value});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  // Argument checks follow Enter, so an injected fault or absent card is reported in preference to
  // bad arguments.
  if (space >= FENN_MEMORY_SPACES || address > FENN_MAX_ADDRESS) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  call.Card().WriteWord(space, address, value);
  return call.Finish(0);
}

ERRVAL cFennAPI::ReadCardMemory(u32 card, u32 space, u32 address, u32* value) {
  cCall call(*this, FennOp::ReadCardMemory, card, {space, address});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (space >= FENN_MEMORY_SPACES || address > FENN_MAX_ADDRESS || value == nullptr) {
    return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  }
  *value = call.Card().ReadWord(space, address);
  call.Record().args.push_back(*value);
  return call.Finish(0);
}

ERRVAL cFennAPI::WriteIOBackplane(u32 card, u32 offset, u32 value) {
  cCall call(*this, FennOp::WriteIOBackplane, card, {offset, value});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  // The card must be present, but the write goes to the one backplane that all cards share.
  if (!cFennBackplane::InRange(offset)) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  mBackplane.Write(offset, static_cast<u8>(value));
  return call.Finish(0);
}

ERRVAL cFennAPI::ReadIOBackplane(u32 card, u32 offset, u8* value) {
  cCall call(*this, FennOp::ReadIOBackplane, card, {offset});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (!cFennBackplane::InRange(offset) || value == nullptr) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  *value = mBackplane.Read(offset);
  call.Record().args.push_back(*value);
  return call.Finish(0);
}

ERRVAL cFennAPI::SetIOMaster(u32 card) {
  cCall call(*this, FennOp::SetIOMaster, card, {});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  // The master is the card for which Finish passes true to MoveSerialWords.
  mBackplane.SetMaster(static_cast<s32>(card));
  return call.Finish(0);
}

ERRVAL cFennAPI::WriteCMIXRegister(u32 card, u32 block, u32 reg, u32 value, s32 timeoutMs) {
  cCall call(*this, FennOp::WriteCMIXRegister, card, {block, reg, value, timeoutMs});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  // Registers are bytes, so values above 0xFF are refused rather than truncated.
  if (block >= FENN_CMIX_BLOCKS || reg >= FENN_CMIX_REGISTERS || value > 0xFF) {
    return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  }
  call.Card().Cmix(block).SetRegister(reg, static_cast<u8>(value));
  return call.Finish(0);
}

ERRVAL cFennAPI::WriteCMIXMemory(u32 card, u32 block, u32 address, u32 value, s32 timeoutMs) {
  cCall call(*this, FennOp::WriteCMIXMemory, card, {block, address, value, timeoutMs});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (block >= FENN_CMIX_BLOCKS || address >= FENN_CMIX_MEMORY_WORDS) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  call.Card().Cmix(block).SetWord(address, value);
  return call.Finish(0);
}

ERRVAL cFennAPI::UpdateCMIXInputMap(u32 card, u32 block, const u8* map, s32 timeoutMs) {
  cCall call(*this, FennOp::UpdateCMIXInputMap, card, {block, timeoutMs});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (block >= FENN_CMIX_BLOCKS || map == nullptr) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  call.Record().data.assign(map, map + FENN_CMIX_MAP_BYTES);
  // Both whole-map operations copy FENN_CMIX_MAP_BYTES from the caller; WriteCMIXMap below writes
  // a part of the map.
  call.Card().Cmix(block).SetMap(map);
  return call.Finish(0);
}

ERRVAL cFennAPI::SendCMIXMap(u32 card, u32 block, const u8* map) {
  cCall call(*this, FennOp::SendCMIXMap, card, {block});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (block >= FENN_CMIX_BLOCKS || map == nullptr) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  call.Record().data.assign(map, map + FENN_CMIX_MAP_BYTES);
  call.Card().Cmix(block).SetMap(map);
  return call.Finish(0);
}

bool cFennAPI::GetDoublespeedMixer() {
  // Neither this nor GetAlgLineCount calls Enter, so both answer before Init and ignore gates and
  // faults, yet each is logged.
  cCall call(*this, FennOp::GetDoublespeedMixer, -1, {});
  call.Finish(0);
  return mDoubleSpeedMixer;
}

u32 cFennAPI::GetAlgLineCount() {
  cCall call(*this, FennOp::GetAlgLineCount, -1, {});
  call.Finish(0);
  // 8 lines at double speed, 16 otherwise.
  return mDoubleSpeedMixer ? 8 : 16;
}

ERRVAL cFennAPI::WriteMixerCoefficient(u32 card, u32 half, u32 input, u32 output, double gain) {
  cCall call(*this, FennOp::WriteMixerCoefficient, card, {half, input, output});
  // Set before Enter so a failed call's record still carries the gain.
  call.Record().gain = gain;
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  // isfinite refuses NaN and infinite gains.
  if (half >= FENN_MIXER_HALVES || input >= FENN_MIXER_INPUTS || output >= FENN_MIXER_OUTPUTS || !std::isfinite(gain)) {
    return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  }
  call.Card().SetCoefficient(half, input, output, gain);
  return call.Finish(0);
}

ERRVAL cFennAPI::ApplyMuteMask(u32 card, u32 channelMask, u32 reasons) {
  cCall call(*this, FennOp::ApplyMuteMask, card, {channelMask, reasons});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  call.Card().Mute(channelMask, reasons, true);
  return call.Finish(0);
}

ERRVAL cFennAPI::ApplyUnmuteMask(u32 card, u32 channelMask, u32 reasons) {
  cCall call(*this, FennOp::ApplyUnmuteMask, card, {channelMask, reasons});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  call.Card().Mute(channelMask, reasons, false);
  return call.Finish(0);
}

ERRVAL cFennAPI::EnableWordclockProcessing(u32 card, u32 enable) {
  cCall call(*this, FennOp::EnableWordclockProcessing, card, {enable});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  call.Card().wordclockProcessing = enable != 0;
  return call.Finish(0);
}

ERRVAL cFennAPI::SendZ80Command(u32 card, u32 z80, u32 chip, const u8* message, u32 length) {
  cCall call(*this, FennOp::SendZ80Command, card, {z80, chip, length});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  // Chips 0..3 here, while the chip-program operations below take 0..1.
  if (z80 >= FENN_Z80_COUNT || chip >= 4 || message == nullptr) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  // A bad length is a format error, not ERRVAL_FENNOC_INVALID_PARAMETER.
  if (length == 0 || length > FENN_MAX_Z80_TRANSFER) return call.Finish(ERRVAL_FENNOC_Z80_FORMAT);
  if (ERRVAL e = mNeedStandardCode(call.Card(), z80)) return call.Finish(e);
  // The message is logged only once the standard code is known to be loaded.
  call.Record().data.assign(message, message + length);
  call.Card().Z80(z80).RecordCommand(chip, message, length);
  return call.Finish(0);
}

ERRVAL cFennAPI::RunBootDiagnostics(u32 card) {
  cCall call(*this, FennOp::RunBootDiagnostics, card, {});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  ++call.Card().bootDiagnosticsRuns;
  return call.Finish(0);
}

ERRVAL cFennAPI::InitAudioKernel(u32 card) {
  cCall call(*this, FennOp::InitAudioKernel, card, {});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  call.Card().audioKernelRunning = true;
  return call.Finish(0);
}

ERRVAL cFennAPI::LoadChipProgram(u32 card, u32 z80, u32 chip, const void* programSource) {
  cCall call(*this, FennOp::LoadChipProgram, card, {z80, chip, AsNumber(programSource)});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (z80 >= FENN_Z80_COUNT || chip >= 2 || programSource == nullptr) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  if (ERRVAL e = mNeedStandardCode(call.Card(), z80)) return call.Finish(e);
  FennChipRecord& record = call.Card().Z80(z80).Chip(chip);
  // Only the caller's pointer is kept, and loading a program clears an earlier StopBackground.
  record.program = programSource;
  ++record.programLoads;
  record.backgroundStopped = false;
  return call.Finish(0);
}

ERRVAL cFennAPI::LoadExtensionKernel(u32 card, u32 z80, u32 chip, const void* kernel) {
  cCall call(*this, FennOp::LoadExtensionKernel, card, {z80, chip, AsNumber(kernel)});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (z80 >= FENN_Z80_COUNT || chip >= 2 || kernel == nullptr) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  if (ERRVAL e = mNeedStandardCode(call.Card(), z80)) return call.Finish(e);
  FennChipRecord& record = call.Card().Z80(z80).Chip(chip);
  record.kernel = kernel;
  ++record.kernelLoads;
  return call.Finish(0);
}

ERRVAL cFennAPI::StopBackground(u32 card, u32 z80, u32 chip) {
  cCall call(*this, FennOp::StopBackground, card, {z80, chip});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (z80 >= FENN_Z80_COUNT || chip >= 2) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  if (ERRVAL e = mNeedStandardCode(call.Card(), z80)) return call.Finish(e);
  call.Card().Z80(z80).Chip(chip).backgroundStopped = true;
  return call.Finish(0);
}

namespace {
// Range of a Z80 transfer: 0 when it fits the Z80's bank and address space.
ERRVAL CheckZ80Transfer(u32 z80, u32 bank, u32 address, u32 count, const void* data) {
  // Checked in this order: unit and bank, then length (a format error), then span. Address 0xFFFF
  // with count 2, if that count fits FENN_MAX_Z80_TRANSFER, ends at 0x10001 and is refused; count
  // 0 with null data passes.
  if (z80 >= FENN_Z80_COUNT || bank >= FENN_Z80_BANKS) return ERRVAL_FENNOC_INVALID_PARAMETER;
  if (count > FENN_MAX_Z80_TRANSFER) return ERRVAL_FENNOC_Z80_FORMAT;
  if (address > 0xFFFF || address + count > 0x10000 || (count > 0 && data == nullptr)) return ERRVAL_FENNOC_INVALID_PARAMETER;
  return 0;
}
}  // namespace

ERRVAL cFennAPI::ReadZ80Memory(u32 card, u32 z80, u32 bank, u32 address, u32 count, u8* data) {
  cCall call(*this, FennOp::ReadZ80Memory, card, {z80, bank, address, count});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (ERRVAL e = CheckZ80Transfer(z80, bank, address, count, data)) return call.Finish(e);
  if (ERRVAL e = mNeedZ80Access(call.Card(), z80, address, count)) return call.Finish(e);
  for (u32 i = 0; i < count; ++i) data[i] = call.Card().Z80(z80).ReadMemory(bank, static_cast<u16>(address + i));
  call.Record().data.assign(data, data + count);
  return call.Finish(0);
}

ERRVAL cFennAPI::WriteZ80Memory(u32 card, u32 z80, u32 bank, u32 address, u32 count, const u8* data) {
  cCall call(*this, FennOp::WriteZ80Memory, card, {z80, bank, address, count});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (ERRVAL e = CheckZ80Transfer(z80, bank, address, count, data)) return call.Finish(e);
  if (ERRVAL e = mNeedZ80Access(call.Card(), z80, address, count)) return call.Finish(e);
  // Logged before writing; nothing can fail after this point.
  call.Record().data.assign(data, data + count);
  for (u32 i = 0; i < count; ++i) call.Card().Z80(z80).WriteMemory(bank, static_cast<u16>(address + i), data[i]);
  return call.Finish(0);
}

ERRVAL cFennAPI::StartZ80Program(u32 card, u32 z80, u32 startAddress, u32 reserved1, u32 reserved2, u32 reserved3) {
  // The reserved words only reach the log.
  cCall call(*this, FennOp::StartZ80Program, card, {z80, startAddress, reserved1, reserved2, reserved3});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (z80 >= FENN_Z80_COUNT || startAddress > 0xFFFF) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  if (ERRVAL e = mNeedStandardCode(call.Card(), z80)) return call.Finish(e);
  call.Card().Z80(z80).StartProgram(static_cast<u16>(startAddress));
  return call.Finish(0);
}

ERRVAL cFennAPI::SetDoubleSpeed(u32 card, u32 doubleSpeed) {
  cCall call(*this, FennOp::SetDoubleSpeed, card, {doubleSpeed});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  // All cards run from one word clock, so the mixer speed is the library's.
  call.Card().doubleSpeed = doubleSpeed != 0;
  mDoubleSpeedMixer = doubleSpeed != 0;
  return call.Finish(0);
}

ERRVAL cFennAPI::WriteCMIXMap(u32 card, u32 block, const u8* data, u32 mapAddress, u32 count, s32 timeoutMs) {
  cCall call(*this, FennOp::WriteCMIXMap, card, {block, mapAddress, count, timeoutMs});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  // mapAddress counts from FENN_CMIX_MAP_ADDRESS, and the count test subtracts so that mapAddress
  // + count cannot overflow. E.g. FENN_CMIX_MAP_ADDRESS + 10 with count 5 writes map bytes 10..14.
  const u32 mapEnd = FENN_CMIX_MAP_ADDRESS + FENN_CMIX_MAP_BYTES;
  if (block >= FENN_CMIX_BLOCKS || mapAddress < FENN_CMIX_MAP_ADDRESS || mapAddress >= mapEnd ||
      count > mapEnd - mapAddress || (count > 0 && data == nullptr)) {
    return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  }
  call.Record().data.assign(data, data + count);
  for (u32 i = 0; i < count; ++i) call.Card().Cmix(block).SetMapByte(mapAddress - FENN_CMIX_MAP_ADDRESS + i, data[i]);
  return call.Finish(0);
}

ERRVAL cFennAPI::HoldZ80Reset(u32 card, u32 z80) {
  cCall call(*this, FennOp::HoldZ80Reset, card, {z80});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (z80 >= FENN_Z80_COUNT) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  // Reset holds and releases need no standard code, unlike the command operations.
  call.Card().Z80(z80).HoldReset();
  return call.Finish(0);
}

ERRVAL cFennAPI::ReleaseZ80Reset(u32 card, u32 z80) {
  cCall call(*this, FennOp::ReleaseZ80Reset, card, {z80});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (z80 >= FENN_Z80_COUNT) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  call.Card().Z80(z80).ReleaseReset();
  return call.Finish(0);
}

ERRVAL cFennAPI::HoldChipReset(u32 card, u32 z80) {
  cCall call(*this, FennOp::HoldChipReset, card, {z80});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (z80 >= FENN_Z80_COUNT) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  call.Card().Z80(z80).HoldChipReset();
  return call.Finish(0);
}

ERRVAL cFennAPI::ReleaseChipReset(u32 card, u32 z80) {
  cCall call(*this, FennOp::ReleaseChipReset, card, {z80});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (z80 >= FENN_Z80_COUNT) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  call.Card().Z80(z80).ReleaseChipReset();
  return call.Finish(0);
}

ERRVAL cFennAPI::EnableCMIXEngine(u32 card, u32 engine, u32 clocks, u32* flag, s32 timeoutMs) {
  // A null flag is logged as -1. engine and clocks are only logged, and *flag alone decides
  // whether the engine runs.
  cCall call(*this, FennOp::EnableCMIXEngine, card, {engine, clocks, flag ? static_cast<s64>(*flag) : -1, timeoutMs});
  if (ERRVAL e = call.Enter()) return call.Finish(e);
  if (flag == nullptr) return call.Finish(ERRVAL_FENNOC_INVALID_PARAMETER);
  call.Card().cmixEngine = *flag != 0;
  return call.Finish(0);
}
