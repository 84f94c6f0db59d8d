// The I/O manager's start-up (slot scan, buses, card start-up, poll list), its choice
// tables and lookups, and its end.
#include "DRAV/IO/cIOmanager.h"

#include "DRAV/IO/cIOmanagerSink.h"
#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "platform/fennapi/iFennocStandard.h"
#include "platform/os/Clock.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr u32 kIOMasterCard = 0;
constexpr u32 kExchangeStepMs = 10;
constexpr u32 kNoReport = 65535;
constexpr u32 kNoBus = IO_CHOICE_NO_BUS;
constexpr u8 kTypeClockMidi = 0, kTypeAnalogIn = 1, kTypeAnalogOut = 2, kTypeAES = 3;
constexpr u8 kTypeEmpty = 15;
constexpr u32 kMaxAnalog = 2, kMaxAES = 3;
constexpr u32 kChannels = 8;

// The highest mask bit that the card allows and that is still free; -1 without one.
int HighestFree(u32 allowed, u32 free, u32 bits) {
  for (int bit = static_cast<int>(bits) - 1; bit >= 0; --bit)
    if ((allowed & free & (1u << bit)) != 0) return bit;
  return -1;
}

void FillEntry(IOCardEntry* entry, IO_CARD_IDENTIFIER id, const char* name, const char* longName) {
  entry->id = id;
  std::snprintf(entry->name, sizeof entry->name, "%s", name);
  std::snprintf(entry->longName, sizeof entry->longName, "%s", longName);
}
}  // namespace

// Analog outputs and the clock card are parked while their objects still exist. mCards owns every
// card, so clearing it frees what the raw lists point at, and those lists must not be used
// afterwards.
cIOmanager::~cIOmanager() {
  for (cAnalogOutCard* card : mAnalogOuts) card->Park();
  if (mClock != nullptr) mClock->Park();
  mCards.clear();
  // The handle is taken out of mMutex before it is deleted, so it is deleted only once.
  if (void* mutex = mMutex.exchange(nullptr)) DeleteCorvathMutex(mutex);
}

ERRVAL cIOmanager::Init(iFennocStandard* card, cIOmanagerSink* sink, u32 unitCount) {
  mCard = card;
  mSink = sink;
  // If the mutex cannot be made, Init returns before any card is touched.
  void* mutex = CreateCorvathMutex();
  if (mutex == nullptr) return ERRVAL_SYNC_OBJECT;
  mMutex = mutex;
  // Order matters. Card 0 must be I/O master before the scan, polling is stopped with an empty
  // list before the cards start, and mInitCards then installs the final poll list.
  ERRVAL result = mCard->SetIOMaster(kIOMasterCard);
  if (result == 0) result = mScan();
  if (result == 0) result = mExchange(nullptr, 0);  // stop polling
  if (result == 0) result = mInitCards();
  // Tables are built even after a failure, so the choice lookups answer for whatever cards the
  // scan found.
  mBuildTables(unitCount);
  if (result != 0) return result;
  // State and the running flag are set under the manager mutex, the same lock the clock code runs
  // under.
  WaitForCorvathMutex(mutex, CORVATH_INFINITE);
  mState = STATE_IDLE;
  mRunning = true;
  ReleaseCorvathMutex(mutex);
  return 0;
}

// Poll-list exchange: the count goes to 0 and card 0 must report 0, then the new list
// and count, which card 0 must report back. The waits read only what the polls took in,
// never under the manager mutex, and each gives up after kExchangeWaitMs.
ERRVAL cIOmanager::mExchange(const u32* addresses, u32 count) {
  ERRVAL result = mCard->WriteCardMemory(kIOMasterCard, FENN_POLL_SPACE, FENN_POLL_COUNT_WORD, 0);
  if (result != 0) return result;
  // kNoReport equals no possible count, so the wait for 0 cannot pass on a leftover report.
  mReportedCount = kNoReport;
  if (!mWaitForReport(0)) return ERRVAL_TIMED_OUT;
  // An empty list ends after the zero report; this is how Init stops polling.
  if (count == 0) return 0;
  // The list words go in before the nonzero count, so the count written last covers only words
  // already in place.
  for (u32 i = 0; i < count && result == 0; ++i)
    result = mCard->WriteCardMemory(kIOMasterCard, FENN_POLL_SPACE, FENN_POLL_LIST_WORD + i,
                                    addresses[i]);
  if (result == 0)
    result = mCard->WriteCardMemory(kIOMasterCard, FENN_POLL_SPACE, FENN_POLL_COUNT_WORD, count);
  if (result != 0) return result;
  return mWaitForReport(count) ? 0 : ERRVAL_TIMED_OUT;
}

bool cIOmanager::mWaitForReport(u32 count) {
  // mReportedCount is reloaded each round because the poll side updates it. With 10 ms steps, the
  // wait gives up after 200 sleeps.
  for (u32 waited = 0; mReportedCount.load() != count; waited += kExchangeStepMs) {
    if (waited >= kExchangeWaitMs) {
      ErrorMessage(ERRVAL_TIMED_OUT, "IO manager: card 0 does not report the poll list");
      return false;
    }
    OsSleep(kExchangeStepMs);
  }
  return true;
}

ERRVAL cIOmanager::mScan() {
  u32 slots[FENN_BACKPLANE_SLOTS];
  // One poll address per slot: the first byte of that slot's backplane range.
  for (u32 slot = 0; slot < FENN_BACKPLANE_SLOTS; ++slot) slots[slot] = slot * FENN_BACKPLANE_SLOT_SIZE;
  ERRVAL result = mExchange(slots, FENN_BACKPLANE_SLOTS);
  if (result != 0) return result;
  u8 ids[FENN_BACKPLANE_SLOTS];
  // mStatus is copied under the manager mutex, and only the copy is read afterwards.
  void* mutex = mMutex.load();
  WaitForCorvathMutex(mutex, CORVATH_INFINITE);
  std::memcpy(ids, mStatus, sizeof ids);
  ReleaseCorvathMutex(mutex);
  // Stops at the first slot that fails; cards already added stay in mCards.
  for (u32 slot = 0; slot < FENN_BACKPLANE_SLOTS && result == 0; ++slot) result = mAddCard(slot, ids[slot]);
  if (result != 0) return result;
  // Input cards are listed analog inputs first, then AES cards, whatever their slots. Output cards
  // were listed in slot order by mAddCard.
  for (cAnalogInCard* card : mAnalogIns) mInputCards.push_back(card);
  for (cAESCard* card : mAESCards) mInputCards.push_back(card);
  // These limits are the sizes of the choice table's card arrays.
  if (mInputCards.size() > IOCardTable::kMaxInputCards ||
      mOutputCards.size() > IOCardTable::kMaxOutputCards) {
    ErrorMessage(ERRVAL_UNDEFINED, "Too many IO cards: %u inputs, %u outputs\n",
                 static_cast<u32>(mInputCards.size()), static_cast<u32>(mOutputCards.size()));
    return ERRVAL_UNDEFINED;
  }
  return mGiveBuses();
}

ERRVAL cIOmanager::mAddCard(u32 slot, u8 id) {
  // High nibble is the type, low nibble the revision: ID 0x31 is type 3, an AES card, at revision
  // 1.
  const u8 type = id >> 4, revision = id & 0x0F;
  // The per-kind lists get raw pointers while made holds ownership, which ends in mCards.
  std::unique_ptr<cIOCard> made;
  switch (type) {
    case kTypeClockMidi:
      // A second clock card is an error. The other kinds allow at most 2 analog inputs, 2 analog
      // outputs and 3 AES cards.
      if (mClock != nullptr) return ERRVAL_CLOCK_CARD;
      mClock = new cClockMidiCard(mCard, slot, revision);
      made.reset(mClock);
      break;
    case kTypeAnalogIn:
      if (mAnalogIns.size() == kMaxAnalog) return ERRVAL_ANALOG_IN_CARD;
      // The index in kind is the count before the push, so the first card of each kind is index 0.
      mAnalogIns.push_back(new cAnalogInCard(mCard, slot, static_cast<u32>(mAnalogIns.size()), revision));
      made.reset(mAnalogIns.back());
      break;
    case kTypeAnalogOut:
      if (mAnalogOuts.size() == kMaxAnalog) return ERRVAL_ANALOG_OUT_CARD;
      mAnalogOuts.push_back(new cAnalogOutCard(mCard, slot, static_cast<u32>(mAnalogOuts.size()), revision));
      made.reset(mAnalogOuts.back());
      // Analog outputs and AES cards become output cards here, in slot order; AES cards are added
      // as inputs later in mScan.
      mOutputCards.push_back(made.get());
      break;
    case kTypeAES:
      if (mAESCards.size() == kMaxAES) return ERRVAL_AES_CARD;
      mAESCards.push_back(new cAESCard(mCard, slot, static_cast<u32>(mAESCards.size()), revision));
      made.reset(mAESCards.back());
      mOutputCards.push_back(made.get());
      break;
    case kTypeEmpty:
      // An empty slot adds nothing and is not logged.
      return 0;
    default:
      ErrorMessage(ERRVAL_UNDEFINED, "Nonsense value %02x in Slot %d\n", type, slot);
      return ERRVAL_UNDEFINED;
  }
  LogText("%12s :: Interface %d :: Slot %d\n", made->ShortName(), revision, slot);
  CorvathPrintf("%12s :: Interface %d :: Slot %d\n", made->ShortName(), revision, slot);
  mCards.push_back(std::move(made));
  return 0;
}

ERRVAL cIOmanager::mGiveBuses() {
  // Each card takes the highest bus it is allowed that is still free, in list order. Example: two
  // analog inputs with allowed mask 0b011 take bus 1 and then bus 0; a third such card finds none
  // and Init fails.
  for (cIOCard* card : mInputCards) {
    // Three input mask bits for kInputBusses, four output bits for kOutputBusses.
    const int bit = HighestFree(card->AllowedInputMask(), mFreeInputs, 3);
    if (bit < 0) {
      ErrorMessage(ERRVAL_UNDEFINED, "No input bus for %s\n", card->ShortName());
      return ERRVAL_UNDEFINED;
    }
    mFreeInputs &= ~(1u << bit);
    card->SetInputBus(kInputBusses[bit]);
  }
  for (cIOCard* card : mOutputCards) {
    const int bit = HighestFree(card->AllowedOutputMask(), mFreeOutputs, 4);
    if (bit < 0) {
      ErrorMessage(ERRVAL_UNDEFINED, "No output bus for %s\n", card->ShortName());
      return ERRVAL_UNDEFINED;
    }
    mFreeOutputs &= ~(1u << bit);
    card->SetOutputBus(kOutputBusses[bit]);
  }
  return 0;
}

// The clock/MIDI card, then the AES, analog input and analog output cards; then the poll
// list: the clock card's control register and every AES card's four receivers.
ERRVAL cIOmanager::mInitCards() {
  // Finding no clock card is only an error here, after the scan itself succeeded.
  if (mClock == nullptr) return ERRVAL_CLOCK_CARD;
  ERRVAL result = mClock->Init();
  for (u32 a = 0; a < mAESCards.size() && result == 0; ++a) {
    // The AES card's last reported validity is reset before the card starts.
    mReportedValidity[a] = 0;
    result = mAESCards[a]->Init();
  }
  for (cAnalogInCard* card : mAnalogIns)
    if (result == 0) result = card->Init();
  for (cAnalogOutCard* card : mAnalogOuts)
    if (result == 0) result = card->Init();
  // Any failed card start ends start-up before the poll list is replaced, so polling stays
  // stopped.
  if (result != 0) return result;
  u32 list[kMaxPollAddresses];
  u32 count = 0;
  // Offset 1 is the control register that cClockMidiCard writes.
  list[count++] = mClock->Base() + 1;
  for (cAESCard* card : mAESCards)
    for (u32 receiver = 0; receiver < kAESChannels; ++receiver)
      list[count++] = card->ReceiverStatusAddress(receiver);
  return mExchange(list, count);
}

void cIOmanager::mBuildTables(u32 unitCount) {
  // The unit count is clamped to the table's kMaxUnits.
  mUnitCount = unitCount < IOCardTable::kMaxUnits ? unitCount : IOCardTable::kMaxUnits;
  IOCardTable& t = mTable;
  // The table is reset so a second build leaves no old entries or counts.
  t = IOCardTable{};
  t.inputCardCount = static_cast<u32>(mInputCards.size() < IOCardTable::kMaxInputCards
                                          ? mInputCards.size()
                                          : IOCardTable::kMaxInputCards);
  for (u32 i = 0; i < t.inputCardCount; ++i)
    FillEntry(&t.inputCards[i], mInputCards[i]->Identifier(), mInputCards[i]->ShortName(),
              mInputCards[i]->LongName());
  t.outputCardCount = static_cast<u32>(mOutputCards.size() < IOCardTable::kMaxOutputCards
                                           ? mOutputCards.size()
                                           : IOCardTable::kMaxOutputCards);
  for (u32 i = 0; i < t.outputCardCount; ++i)
    FillEntry(&t.outputCards[i], mOutputCards[i]->Identifier(), mOutputCards[i]->ShortName(),
              mOutputCards[i]->LongName());
  // The direct-card entry is always IO_CARD_NONE with empty names.
  FillEntry(&t.directCard, IO_CARD_NONE, "", "");
  t.unitCount = mUnitCount;
  // Each unit's choices are every input card, then each other DSP card k as identifier 255 + k,
  // named DSPk; its own card is left out. With three units, unit 1 gets the inputs, then DSP1
  // (256) and DSP3 (258).
  for (u32 unit = 0; unit < mUnitCount; ++unit) {
    u32& count = t.unitChoiceCount[unit];
    for (u32 i = 0; i < t.inputCardCount; ++i) t.unitChoices[unit][count++] = t.inputCards[i];
    for (u32 k = 1; k <= mUnitCount; ++k) {
      if (k - 1 == unit) continue;
      char name[16], longName[65];
      std::snprintf(name, sizeof name, "DSP%u", k);
      std::snprintf(longName, sizeof longName, "DSP Card %u", k);
      FillEntry(&t.unitChoices[unit][count++], static_cast<IO_CARD_IDENTIFIER>(255 + k), name,
                longName);
    }
  }
  // Set last, so lookups, which check this flag first, see a finished table.
  mTablesReady = true;
}

// Input buses by identifier: the analog input and AES cards' own, the other DSP cards' 2 to 4.
u32 cIOmanager::mInputBusOf(u32 identifier) const {
  // DSP identifiers map to buses 2, 3 and 4 in order, so identifier 257 gives bus 3.
  if (identifier >= IO_CARD_DSP_1 && identifier <= IO_CARD_DSP_3) return 2 + identifier - IO_CARD_DSP_1;
  const bool card = (identifier >= IO_CARD_ANALOG_IN_1 && identifier <= IO_CARD_ANALOG_IN_2) ||
                    (identifier >= IO_CARD_AES_1 && identifier <= IO_CARD_AES_3);
  // Any other identifier has no input bus.
  if (!card) return kNoBus;
  // Searched by identifier, so a card missing from the scan gives no bus.
  for (const cIOCard* input : mInputCards)
    if (input->Identifier() == identifier) return input->InputBus();
  return kNoBus;
}

u32 cIOmanager::mOutputBusOf(u32 identifier) const {
  const bool card = (identifier >= IO_CARD_ANALOG_OUT_1 && identifier <= IO_CARD_ANALOG_OUT_2) ||
                    (identifier >= IO_CARD_AES_1 && identifier <= IO_CARD_AES_3);
  if (!card) return kNoBus;
  for (const cIOCard* output : mOutputCards)
    if (output->Identifier() == identifier) return output->OutputBus();
  return kNoBus;
}

void cIOmanager::GetUnitInputChoice(u32 unit, u32 index, u32 channel, IO_CARD_IDENTIFIER* identifier,
                                    u32* bus) const {
  *identifier = IO_CARD_NONE;
  *bus = kNoBus;
  // The outputs are none and no bus before any check, so each early return leaves a defined
  // answer. The channel is only range-checked; the choice does not depend on it.
  if (!mTablesReady.load() || unit >= mUnitCount || channel >= kChannels) return;
  // index counts into this unit's choices as mBuildTables laid them out.
  if (index >= mTable.unitChoiceCount[unit]) return;
  *identifier = mTable.unitChoices[unit][index].id;
  *bus = mInputBusOf(*identifier);
}

ERRVAL cIOmanager::FindUnitInputChoice(u32 unit, u32 identifier, u32 channel, u32* index,
                                       u32* bus) const {
  if (!mTablesReady.load() || unit >= mUnitCount || channel >= kChannels) return ERRVAL_NOT_FOUND;
  for (u32 i = 0; i < mTable.unitChoiceCount[unit]; ++i) {
    if (mTable.unitChoices[unit][i].id != identifier) continue;
    *index = i;
    *bus = mInputBusOf(identifier);
    // A match with no known bus still sets index but returns not found.
    return *bus == kNoBus ? ERRVAL_NOT_FOUND : ERRVAL_OK;
  }
  return ERRVAL_NOT_FOUND;
}

void cIOmanager::GetOutputChoice(u32 unit, u32 index, u32 channel, IO_CARD_IDENTIFIER* identifier,
                                 u32* bus) const {
  *identifier = IO_CARD_NONE;
  *bus = kNoBus;
  if (!mTablesReady.load() || unit >= mUnitCount || channel >= kChannels) return;
  // Output choices are the same for every unit: the output card list in slot order.
  if (index >= mTable.outputCardCount) return;
  *identifier = mTable.outputCards[index].id;
  *bus = mOutputBusOf(*identifier);
}

ERRVAL cIOmanager::FindOutputChoice(u32 unit, u32 identifier, u32 channel, u32* index,
                                    u32* bus) const {
  if (!mTablesReady.load() || unit >= mUnitCount || channel >= kChannels) return ERRVAL_NOT_FOUND;
  for (u32 i = 0; i < mTable.outputCardCount; ++i) {
    if (mTable.outputCards[i].id != identifier) continue;
    *index = i;
    *bus = mOutputBusOf(identifier);
    // As for inputs, a match without a bus sets index and returns not found.
    return *bus == kNoBus ? ERRVAL_NOT_FOUND : ERRVAL_OK;
  }
  return ERRVAL_NOT_FOUND;
}
