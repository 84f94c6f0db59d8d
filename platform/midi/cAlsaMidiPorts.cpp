/*
 * Wraps RtMidi's ALSA input and output ports behind the backend interfaces. MakePort checks the
 * sequencer device and builds the RtMidi object. OpenPort installs an error callback that counts
 * failures into an atomic, then resolves the address to a port index. Later calls compare that
 * count before and after to detect errors without exceptions.
 */
#include "platform/midi/cAlsaMidiPorts.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>

namespace {
constexpr const char* kClientName = "Orvex";
constexpr u8 kSystemExclusive = 0xF0;
constexpr const char* kSequencerDevice = "/dev/snd/seq";

// RtMidi calls this instead of throwing once it is set; the failure is counted.
void CountError(RtMidiError::Type, const std::string&, void* errors) {
  // The opaque pointer is the std::atomic<u32> handed to setErrorCallback, so callers see a
  // failure as a changed count.
  static_cast<std::atomic<u32>*>(errors)->fetch_add(1);
}

template <class Port>
std::unique_ptr<Port> MakePort(MIDI_OPEN_STATUS* status) {
  // Without the sequencer's device RtMidi would only print its failure and throw.
  if (access(kSequencerDevice, R_OK | W_OK) != 0) {
    *status = {MIDI_OPEN_RESULT::NOT_FOUND, "no ALSA sequencer"};
    return nullptr;
  }
  // The constructor can still throw before any error callback exists, so the exception is caught
  // here.
  try {
    return std::make_unique<Port>(RtMidi::LINUX_ALSA, kClientName);
  } catch (const RtMidiError& error) {
    *status = {MIDI_OPEN_RESULT::NOT_FOUND, "no ALSA sequencer: " + error.getMessage()};
    return nullptr;
  }
}

// The port number an address names among the port's list, or false with *status set.
bool FindPort(RtMidi& port, const MIDI_PORT_ADDRESS& address, unsigned int* number, MIDI_OPEN_STATUS* status) {
  const unsigned int count = port.getPortCount();
  // A number past the list's end falls through to NOT_FOUND; with 2 ports, alsa:#1 opens the
  // second port and alsa:#2 fails.
  if (address.kind == MIDI_PORT_KIND::ALSA_NUMBER) {
    if (address.number < count) {
      *number = address.number;
      return true;
    }
  } else {
    // Names match by substring and the first hit wins, so "Synth" picks port 0 when ports 0 and 1
    // both contain it.
    for (unsigned int i = 0; i < count; ++i) {
      if (port.getPortName(i).find(address.text) != std::string::npos) {
        *number = i;
        return true;
      }
    }
  }
  *status = {MIDI_OPEN_RESULT::NOT_FOUND, "the ALSA sequencer has no such port"};
  return false;
}

template <class Port>
bool OpenPort(Port& port, const MIDI_PORT_ADDRESS& address, std::atomic<u32>* errors, MIDI_OPEN_STATUS* status) {
  // Installed before FindPort and openPort so that their failures are counted instead of thrown.
  port.setErrorCallback(&CountError, errors);
  unsigned int number = 0;
  if (!FindPort(port, address, &number, status)) return false;
  const u32 before = errors->load();
  port.openPort(number, kClientName);
  // A counted error or a port that stays closed gives FAILED, kept apart from NOT_FOUND because
  // the port exists.
  if (errors->load() != before || !port.isPortOpen()) {
    *status = {MIDI_OPEN_RESULT::FAILED, "the ALSA port did not open"};
    return false;
  }
  *status = {};
  return true;
}

class cAlsaMidiIn final : public iMidiInBackend {
 public:
  cAlsaMidiIn(std::unique_ptr<RtMidiIn> port, MidiMessageSink sink)
      : mPort(std::move(port)), mSink(std::move(sink)) {}
  ~cAlsaMidiIn() override {
    mPort->closePort();  // ends RtMidi's input thread
    mPort->cancelCallback();
  }
  bool Open(const MIDI_PORT_ADDRESS& address, MIDI_OPEN_STATUS* status) {
    mPort->ignoreTypes(false, false, false);
    // Set before the port opens, so the first message already reaches Received, which casts the
    // context pointer back to this object.
    mPort->setCallback(&cAlsaMidiIn::Received, this);
    return OpenPort(*mPort, address, &mErrors, status);
  }

 private:
  static void Received(double, std::vector<unsigned char>* message, void* self) {
    auto* input = static_cast<cAlsaMidiIn*>(self);
    if (message == nullptr || message->empty()) return;
    // A message starting with 0xF0 goes whole as system exclusive. Anything else is clipped to 3
    // bytes, so a 5-byte vector passes only its first 3.
    const bool exclusive = (*message)[0] == kSystemExclusive;
    input->mSink(exclusive ? MIDI_EVENT::SYSTEM_EXCLUSIVE : MIDI_EVENT::SHORT_MESSAGE, message->data(),
                 exclusive ? message->size() : std::min<size_t>(message->size(), 3));
  }

  std::unique_ptr<RtMidiIn> mPort;
  MidiMessageSink mSink;
  std::atomic<u32> mErrors{0};
};

class cAlsaMidiOut final : public iMidiOutBackend {
 public:
  explicit cAlsaMidiOut(std::unique_ptr<RtMidiOut> port) : mPort(std::move(port)) {}
  ~cAlsaMidiOut() override { mPort->closePort(); }
  bool Open(const MIDI_PORT_ADDRESS& address, MIDI_OPEN_STATUS* status) {
    return OpenPort(*mPort, address, &mErrors, status);
  }
  bool Send(const u8* bytes, size_t count) override {
    // A send failure shows only as a raised error count, so the result is whether the count stayed
    // the same.
    const u32 before = mErrors.load();
    mPort->sendMessage(bytes, count);
    return mErrors.load() == before;
  }

 private:
  std::unique_ptr<RtMidiOut> mPort;
  std::atomic<u32> mErrors{0};
};

template <class Port>
std::vector<std::string> ListPorts() {
  MIDI_OPEN_STATUS status;
  std::unique_ptr<Port> port = MakePort<Port>(&status);
  std::vector<std::string> names;
  if (port == nullptr) return names;
  std::atomic<u32> errors{0};
  // Installed so that a failing port query is counted rather than thrown.
  port->setErrorCallback(&CountError, &errors);
  const unsigned int count = port->getPortCount();
  for (unsigned int i = 0; i < count; ++i) names.push_back(port->getPortName(i));
  return names;
}
}  // namespace

std::vector<std::string> ListAlsaMidiPorts(MIDI_DIRECTION direction) {
  return direction == MIDI_DIRECTION::INPUT ? ListPorts<RtMidiIn>() : ListPorts<RtMidiOut>();
}

std::unique_ptr<iMidiInBackend> OpenAlsaMidiIn(const MIDI_PORT_ADDRESS& address, MidiMessageSink sink,
                                               MIDI_OPEN_STATUS* status) {
  std::unique_ptr<RtMidiIn> port = MakePort<RtMidiIn>(status);
  if (port == nullptr) return nullptr;
  auto input = std::make_unique<cAlsaMidiIn>(std::move(port), std::move(sink));
  if (!input->Open(address, status)) return nullptr;
  return input;
}

std::unique_ptr<iMidiOutBackend> OpenAlsaMidiOut(const MIDI_PORT_ADDRESS& address, MIDI_OPEN_STATUS* status) {
  std::unique_ptr<RtMidiOut> port = MakePort<RtMidiOut>(status);
  if (port == nullptr) return nullptr;
  auto output = std::make_unique<cAlsaMidiOut>(std::move(port));
  if (!output->Open(address, status)) return nullptr;
  return output;
}
