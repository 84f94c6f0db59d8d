/*
 * Turns incoming MIDI into calls on the automation engine and into queued core commands, and
 * encodes outgoing control and program changes. Bank select controllers 0 and 32 build a 14-bit
 * bank per channel in mBanks, which later program changes carry; every other controller goes
 * straight to the engine. Exclusive messages are sorted by their header into the maker's commands,
 * which go out through mPorts.queue, identity requests, answered through mPorts.send, and full
 * timecode frames. NoteSystemExclusiveArrival only resets the quarter-frame state for a full
 * frame; HandleSystemExclusive is what reports the frame.
 */
#include "DRAV/MIDI/cMIDImessageHandler.h"

#include "DRAV/System/DRAVExports.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/enums/Errval.h"

namespace {
constexpr u8 kSystemExclusive = 0xF0, kEndOfExclusive = 0xF7;
constexpr u8 kUniversalNonRealTime = 0x7E, kUniversalRealTime = 0x7F;
constexpr u8 kMakersFamily = 0x0C;
constexpr u8 kControlChange = 0xB0, kProgramChange = 0xC0;
constexpr u8 kBankHigh = 0, kBankLow = 32;
constexpr u32 kMidiCommandOriginator = 1;
constexpr u32 kChannels = UNIT_CHANNEL_COUNT;

// The maker's commands: their exact lengths.
constexpr size_t kWordclockLength = 8, kPartitionLength = 9, kSelectionLength = 24;
// Word-clock choice 0 to 7: (source, double speed).
constexpr struct {
  WORD_CLOCK_SOURCE source;
  bool doubleSpeed;
} kClockChoices[8] = {{WORD_CLOCK_INTERNAL_44K1, false}, {WORD_CLOCK_INTERNAL_48K, false},
                      {WORD_CLOCK_INTERNAL_44K1, true},  {WORD_CLOCK_INTERNAL_48K, true},
                      {WORD_CLOCK_EXTERNAL, false},      {WORD_CLOCK_EXTERNAL, true},
                      {WORD_CLOCK_AES_CARD_1, false},    {WORD_CLOCK_AES_CARD_1, true}};
constexpr IO_CARD_IDENTIFIER kInputSources[4] = {IO_CARD_ANALOG_IN_1, IO_CARD_ANALOG_IN_2,
                                                 IO_CARD_AES_1, IO_CARD_AES_2};
constexpr IO_CARD_IDENTIFIER kOutputDestinations[4] = {IO_CARD_ANALOG_OUT_1, IO_CARD_ANALOG_OUT_2,
                                                       IO_CARD_AES_1, IO_CARD_AES_2};
// A position past every choice list: the entry names no card.
constexpr u32 kNoPosition = 0xFF;
}  // namespace

cMIDImessageHandler::cMIDImessageHandler(iMIDIautomationInput* engine, const iIOChoices* choices,
                                         MIDI_HANDLER_PORTS ports, u8 manufacturerId)
    : mEngine(engine),
      mChoices(choices),
      mPorts(std::move(ports)),
      mManufacturer(manufacturerId),
      mQuarterFrames(engine) {}

void cMIDImessageHandler::HandleShort(const u8* bytes, size_t count) {
  // The channel is the low nibble of the status byte, and a control change needs all three bytes.
  if (count < 2) return;
  const u8 kind = bytes[0] & 0xF0;
  const u32 channel = bytes[0] & 0x0F;
  if (kind == kControlChange && count >= 3) {
    const u8 controller = bytes[1], value = bytes[2] & 0x7F;
    if (controller == kBankHigh) {
      // The high byte replaces bits 7 to 13 and keeps the low seven bits. For example, high 2 then
      // low 5 gives (2 << 7) | 5 = 261.
      mBanks[channel] = static_cast<u16>((mBanks[channel] & 0x007F) | (value << 7));
    } else if (controller == kBankLow) {
      mBanks[channel] = static_cast<u16>((mBanks[channel] & 0x3F80) | value);
    } else {
      mEngine->ControlChange(channel, controller, value);
    }
  } else if (kind == kProgramChange) {
    // A program change needs only two bytes and carries the bank last built on its channel.
    mEngine->ProgramChange(channel, mBanks[channel], bytes[1] & 0x7F);
  }
}

void cMIDImessageHandler::HandleSystemExclusive(const u8* bytes, size_t count) {
  // At least six bytes, framed by F0 and F7, are needed before any header byte is read.
  if (count < 6 || bytes[0] != kSystemExclusive || bytes[count - 1] != kEndOfExclusive) return;
  // Byte 3, the device byte, is not checked, so every device number is accepted.
  if (bytes[1] == mManufacturer && bytes[2] == kMakersFamily && bytes[4] == 0) {
    mMakersCommand(bytes, count);
  } else if (bytes[1] == kUniversalNonRealTime && bytes[3] == 0x06 && bytes[4] == 0x01) {
    SendIdentity();
  } else if (IsFullFrame(bytes, count)) {
    mFullFrame(bytes);
  }
}

bool cMIDImessageHandler::IsFullFrame(const u8* bytes, size_t count) {
  return count == 10 && bytes[0] == kSystemExclusive && bytes[1] == kUniversalRealTime &&
         bytes[3] == 0x01 && bytes[4] == 0x01 && bytes[9] == kEndOfExclusive;
}

void cMIDImessageHandler::NoteSystemExclusiveArrival(const u8* bytes, size_t count) {
  if (IsFullFrame(bytes, count)) mQuarterFrames.Reset();
}

void cMIDImessageHandler::mFullFrame(const u8* bytes) {
  // The hours byte packs the rate code into bits 5 and 6 and the hours into bits 0 to 4; for
  // example, 0x61 gives rate 3 and hour 1.
  const u8 hours = bytes[5] & 0x1F, rateCode = (bytes[5] >> 5) & 0x03;
  mEngine->FullFrame(rateCode, MakeTimecode(hours, bytes[6], bytes[7], bytes[8]));
}

// F0, manufacturer, 0C, any device byte, 00, command, parameters, F7; the length must match.
void cMIDImessageHandler::mMakersCommand(const u8* bytes, size_t count) {
  const u8 command = bytes[5];
  // Eight bytes are F0, manufacturer, 0C, device, 00, command, choice and F7. Choice 5, for
  // example, is the external clock at double speed, and choices of 8 or more are ignored.
  if (command == 0 && count == kWordclockLength) {
    const u8 choice = bytes[6];
    if (choice >= 8) return;
    const cSetWordclockSourceCommand clock(kClockChoices[choice].source,
                                           kClockChoices[choice].doubleSpeed);
    mPorts.queue(clock, sizeof clock);
  } else if (command == 1 && count == kPartitionLength) {
    const cPartitionUnitCommand partition(bytes[6], bytes[7]);
    mPorts.queue(partition, sizeof partition);
  } else if ((command == 2 || command == 3) && count == kSelectionLength) {
    mSelection(command == 2, bytes);
  }
}

// Unit, then eight pairs (source or destination 0 to 3, channel 0 to 7). The request is
// filled as a user interface fills it: each entry's identifier, channel and the position of
// that card among the unit's choices (past the list when the card is not fitted).
void cMIDImessageHandler::mSelection(bool inputs, const u8* bytes) {
  const u32 unit = bytes[6];
  u32 identifiers[kChannels], channels[kChannels], positions[kChannels];
  for (u32 i = 0; i < kChannels; ++i) {
    const u8 card = bytes[7 + 2 * i], channel = bytes[8 + 2 * i];
    // Checking happens inside the loop and nothing is queued before it ends, so one bad pair drops
    // the whole message.
    if (card > 3 || channel > 7) return;  // the whole message is ignored
    // Card bytes 0 and 1 name analog cards 1 and 2, and bytes 2 and 3 name AES cards 1 and 2.
    identifiers[i] = inputs ? kInputSources[card] : kOutputDestinations[card];
    channels[i] = channel;
    u32 position = kNoPosition, bus = 0;
    // Without a choices object every entry gets the no-card position. The bus found is not used.
    const ERRVAL found =
        mChoices == nullptr ? ERRVAL_NOT_FOUND
        : inputs ? mChoices->FindUnitInputChoice(unit, identifiers[i], channel, &position, &bus)
                 : mChoices->FindOutputChoice(unit, identifiers[i], channel, &position, &bus);
    positions[i] = found == 0 ? position : kNoPosition;
  }
  if (inputs) {
    UNIT_INPUT_REQUEST request{};
    for (u32 i = 0; i < kChannels; ++i) {
      request.cardIdentifier[i] = identifiers[i];
      request.channel[i] = channels[i];
      request.cardPosition[i] = positions[i];
    }
    const cUnitSelectInputCommand select(unit, request, false);
    mPorts.queue(select, sizeof select);
  } else {
    UNIT_OUTPUT_REQUEST request{};
    for (u32 i = 0; i < kChannels; ++i) {
      request.cardIdentifier[i] = identifiers[i];
      request.channel[i] = channels[i];
      request.cardPosition[i] = positions[i];
    }
    const cUnitSelectOutputCommand select(unit, request, false);
    mPorts.queue(select, sizeof select);
  }
}

void cMIDImessageHandler::SendIdentity() {
  // The 15 listed bytes are: the universal header, sub-IDs 06 02, the manufacturer, family 0C with
  // member 0, then version major, minor and build type.
  const u8 reply[MIDI_IDENTITY_REPLY_BYTES] = {
      kSystemExclusive, kUniversalNonRealTime, 0x00, 0x06, 0x02, mManufacturer, kMakersFamily, 0x00,
      0x00, 0x00, static_cast<u8>(GetCorvathVersionMajor()), static_cast<u8>(GetCorvathVersionMinor()),
      static_cast<u8>(GetCorvathBuildType()), 0x00, kEndOfExclusive};
  mPorts.send(reply, sizeof reply);
}

void cMIDImessageHandler::EncodeControlChange(u32 channel, u32 controller, u32 value, u8 message[3]) {
  // Masking keeps the channel in the status nibble and the data bytes to seven bits, so a value of
  // 130 goes out as 2.
  message[0] = static_cast<u8>(kControlChange | (channel & 0x0F));
  message[1] = static_cast<u8>(controller & 0x7F);
  message[2] = static_cast<u8>(value & 0x7F);
}

void cMIDImessageHandler::EncodeProgramChange(u32 channel, u32 program, u8 message[2]) {
  message[0] = static_cast<u8>(kProgramChange | (channel & 0x0F));
  // Program numbers are one-based on this side, so program 1 is sent as byte 0 and program 129
  // wraps to 0.
  message[1] = static_cast<u8>(program == 0 ? 9 : (program - 1) & 0x7F);
}
