/*
 * Starts and stops the MIDI parser and carries messages between the platform's MIDI ports and the
 * message handler. Start builds the handler and the command records, opens the output, launches
 * the Sysex Thread and waits for its start, then opens the input and gives it the buffers. The
 * input callback decodes quarter frames itself and posts short messages and filled buffers to the
 * thread. The thread hands them to the handler and returns each buffer to the input. Stop undoes
 * this in reverse order.
 */
#include "DRAV/MIDI/cMIDIparser.h"

#include "DRAV/System/cDRAV.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/midi/MidiDeviceMap.h"
#include "platform/os/MachineSettings.h"

namespace {
constexpr u32 kInputDevice = 0, kOutputDevice = 1;
constexpr u32 kThreadStartWaitMs = 5000;
constexpr u8 kQuarterFrame = 0xF1, kSystemExclusive = 0xF0;

// The Sysex Thread's messages.
constexpr u16 kMsgAddBuffer = 0, kMsgLongData = 1, kMsgShort = 2, kMsgExit = 3;
constexpr u32 kFlagExit = 1;

// Packs the three message bytes into bits 0-23 and the count into bits 24-31, the layout
// mSysexThread unpacks; B5 07 64 with count 3 gives 0x036407B5.
std::uintptr_t PackShort(const MIDI_INPUT_EVENT& event) {
  return static_cast<std::uintptr_t>(event.bytes[0]) | static_cast<std::uintptr_t>(event.bytes[1]) << 8 |
         static_cast<std::uintptr_t>(event.bytes[2]) << 16 | static_cast<std::uintptr_t>(event.count) << 24;
}

// The manufacturer identifier of the settings: a one-byte MIDI identifier (1 to 0x7F); one
// outside that is told and the default is taken.
u8 ManufacturerId() { return static_cast<u8>(OsReadNumberSetting(SETTING_MIDI_MANUFACTURER_ID)); }
}  // namespace

cMIDIparser::~cMIDIparser() { Stop(); }

ERRVAL cMIDIparser::Start(iMIDIautomationInput* engine, cDRAV* core) {
  MIDI_PARSER_CORE ports;
  if (core != nullptr) {
    ports.queue = [core](cCommand* record, void* event, u32 tag) { return core->QueueCommand(record, event, tag); };
    ports.choices = core->GetIOChoices();
  }
  return Start(engine, std::move(ports));
}

ERRVAL cMIDIparser::Start(iMIDIautomationInput* engine, MIDI_PARSER_CORE core) {
  // The records object is made on the first start and kept on later ones, while the handler is
  // made anew with this call's engine and choices.
  if (mRecords == nullptr) mRecords = std::make_unique<cMIDIcommandRecords>(std::move(core.queue));
  mHandler = std::make_unique<cMIDImessageHandler>(
      engine, core.choices,
      MIDI_HANDLER_PORTS{[this](const u8* bytes, size_t count) { mOutput.Send(bytes, count); },
                         [this](const cCommand& record, size_t size) { mRecords->Queue(record, size); }},
      ManufacturerId());
  // Each buffer points at its own row of mBufferBytes and starts with nothing recorded.
  for (u32 i = 0; i < MIDI_INPUT_BUFFER_COUNT; ++i) mBuffers[i] = {mBufferBytes[i], MIDI_INPUT_BUFFER_BYTES, 0, 0};

  // The output first, so that the thread's identity reply goes out; the input last, so
  // that its callback finds the thread running.
  u32 inputs = 0, outputs = 0;
  // Each step runs only if the one before succeeded; a failure returns without undoing earlier
  // steps and leaves them to Stop, which the destructor also runs.
  ERRVAL result = mOpenOutput(&outputs);
  if (result == 0) result = mLaunchThread();
  if (result == 0) result = mOpenInput(&inputs);
  if (result != 0) return result;

  CorvathPrintf("%u Midi Inputs. %u Midi Outputs\n", inputs, outputs);
  LogText("%u Midi Inputs. %u Midi Outputs\n", inputs, outputs);
  return 0;
}

// A device that is not there is no error: nothing is received or sent (one log line).
// A device that is there but does not open fails the start.
namespace {
// *count is set on every path, 1 only when the device opened; the address "none" is the one
// missing device that logs nothing.
ERRVAL OpenResult(const MIDI_OPEN_STATUS& status, const char* what, const std::string& address, u32* count) {
  *count = 0;
  if (status.result == MIDI_OPEN_RESULT::OPENED) {
    *count = 1;
    return 0;
  }
  if (status.result == MIDI_OPEN_RESULT::NOT_FOUND) {
    if (address != "none") LogText("No MIDI %s device (%s): %s\n", what, address.c_str(), status.message.c_str());
    return 0;
  }
  ErrorMessage(ERRVAL_MIDI_DEVICE, "Starting MIDI: %s %s: %s\n", what, address.c_str(), status.message.c_str());
  return ERRVAL_MIDI_DEVICE;
}
}  // namespace

ERRVAL cMIDIparser::mOpenOutput(u32* count) {
  const std::string address = FindMidiDevice(MIDI_DIRECTION::OUTPUT, kOutputDevice);
  return OpenResult(mOutput.Open(address), "output", address, count);
}

ERRVAL cMIDIparser::mOpenInput(u32* count) {
  const std::string address = FindMidiDevice(MIDI_DIRECTION::INPUT, kInputDevice);
  const ERRVAL result = OpenResult(
      mInput.Open(address, [this](const MIDI_INPUT_EVENT& event) { return mInputCallback(event); }), "input", address,
      count);
  // With no input open, the result is returned as it is (0 for a missing device) and no buffers
  // are handed to the port.
  if (*count == 0) return result;
  // Every buffer goes to the port before it starts, so the first system-exclusive data has
  // somewhere to land.
  for (MIDI_INPUT_BUFFER& buffer : mBuffers) mInput.AddBuffer(&buffer);
  mInput.Start();
  return 0;
}

ERRVAL cMIDIparser::mLaunchThread() {
  // The event goes to the launch and is waited on for up to kThreadStartWaitMs; it is deleted on
  // every path.
  void* started = CreateCorvathEvent();
  if (started == nullptr) return ERRVAL_SYNC_OBJECT;
  if (!mSysexBlock.LaunchCorvathThread(&cMIDIparser::SysexThread, this, CORVATH_PRIORITY_HIGHEST, started,
                                       "Sysex Thread")) {
    DeleteCorvathEvent(started);
    ErrorMessage(ERRVAL_TIMED_OUT, "Booting thread\n");
    return ERRVAL_TIMED_OUT;
  }
  const bool up = WaitForCorvathEvent(started, kThreadStartWaitMs);
  DeleteCorvathEvent(started);
  if (!up) {
    ErrorMessage(ERRVAL_TIMED_OUT, "Waiting for thread startup\n");
    return ERRVAL_TIMED_OUT;
  }
  return 0;
}

void cMIDIparser::Stop() {
  mInput.Close();  // no callback posts to the thread or writes a buffer after this
  if (mSysexBlock.IsLaunched()) {
    // If the exit message cannot be posted, the exit flag still ends the loop, which checks it
    // after every wait; Stop then waits with no time limit for the thread to end.
    if (!mSysexBlock.PostCorvathThreadMessage(kMsgExit, 0)) {
      ErrorMessage(ERRVAL_MIDI_QUEUE_FULL, "Shutdown\n");
      mSysexBlock.SetCorvathThreadFlags(kFlagExit);
    }
    WaitForCorvathThreadEnd(&mSysexBlock, CORVATH_INFINITE);
  }
  // The output closes only after the thread that sends through it has ended.
  mOutput.Close();
}

void cMIDIparser::SendControlChange(u32 channel, u32 controller, u32 value) {
  u8 message[3];
  cMIDImessageHandler::EncodeControlChange(channel, controller, value, message);
  mOutput.Send(message, sizeof message);
}

void cMIDIparser::SendProgramChange(u32 channel, u32 program) {
  u8 message[2];
  cMIDImessageHandler::EncodeProgramChange(channel, program, message);
  mOutput.Send(message, sizeof message);
}

// The input port's thread: time code at once, everything else to the Sysex Thread. A
// buffer that cannot be posted is not kept, so the port takes it back at once.
bool cMIDIparser::mInputCallback(const MIDI_INPUT_EVENT& event) {
  switch (event.kind) {
    case MIDI_INPUT_KIND::SHORT_MESSAGE:
      // Only a two-byte F1 counts as a quarter frame, and it is taken on this thread, keeping time
      // code in stream order with system-exclusive arrivals.
      if (event.bytes[0] == kQuarterFrame && event.count == 2) {
        mHandler->HandleQuarterFrame(event.bytes[1]);
      } else if (!mSysexBlock.ISRPostCorvathThreadMessage(kMsgShort, PackShort(event))) {
        // A short message the thread's queue cannot take is dropped and only counted.
        mLostShortMessages.fetch_add(1);
      }
      return false;
    case MIDI_INPUT_KIND::LONG_DATA:
      // Noted here before posting, so a full frame resets the quarter frames before any quarter
      // frame that follows it in the stream.
      mHandler->NoteSystemExclusiveArrival(event.buffer->data, event.buffer->recorded);
      return mSysexBlock.ISRPostCorvathThreadMessage(kMsgLongData, reinterpret_cast<std::uintptr_t>(event.buffer));
    case MIDI_INPUT_KIND::INPUT_ERROR:
      mInputErrors.fetch_add(1);
      return false;
    case MIDI_INPUT_KIND::LONG_DATA_ERROR:
      // A buffer the port reports in error goes to the thread only to be added back; if it cannot
      // be posted, false returns it to the port at once.
      return mSysexBlock.ISRPostCorvathThreadMessage(kMsgAddBuffer, reinterpret_cast<std::uintptr_t>(event.buffer));
  }
  return false;
}

void cMIDIparser::SysexThread(void* parser) {
  static_cast<cMIDIparser*>(parser)->mSysexThread();
  cCorvathThreadBlock::ExitCorvathThread();
}

void cMIDIparser::mSysexThread() {
  // An identity reply goes out unasked when the thread starts, which is why the output is opened
  // first.
  mHandler->SendIdentity();
  for (;;) {
    u16 id = 0;
    std::uintptr_t value = 0;
    u32 flags = 0;
    const bool got = mSysexBlock.WaitForCorvathThreadMessage(&id, &value, &flags, CORVATH_INFINITE);
    // The exit flag ends the loop whether or not a message came with it.
    if ((flags & kFlagExit) != 0) return;
    if (!got) continue;
    switch (id) {
      case kMsgAddBuffer:
        mRequeued.fetch_add(1);
        mInput.AddBuffer(reinterpret_cast<MIDI_INPUT_BUFFER*>(value));
        break;
      case kMsgLongData: {
        auto* buffer = reinterpret_cast<MIDI_INPUT_BUFFER*>(value);
        // An empty buffer or one not starting with F0 is skipped, but every buffer still goes back
        // to the port.
        if (buffer->recorded != 0 && buffer->data[0] == kSystemExclusive)
          mHandler->HandleSystemExclusive(buffer->data, buffer->recorded);
        mInput.AddBuffer(buffer);
        break;
      }
      case kMsgShort: {
        const u8 bytes[3] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16)};
        // 0x036407B5 unpacks to B5 07 64 with count 3.
        mHandler->HandleShort(bytes, (value >> 24) & 0xFF);
        break;
      }
      case kMsgExit:
        return;
      default:
        break;
    }
  }
}
