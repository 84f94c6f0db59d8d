/*
 * Connects loopback outputs to inputs by name through a mutex-guarded registry of assemblers.
 * Opening an input registers its assembler, and destroying the input removes it. Each send looks
 * the name up under the lock and feeds the bytes on the sender's thread.
 */
#include "platform/midi/cLoopbackMidi.h"

#include "platform/midi/cMidiAssembler.h"

#include <map>
#include <mutex>

namespace {
std::mutex& LoopLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, cMidiAssembler*>& Loops() {
  static std::map<std::string, cMidiAssembler*> loops;
  return loops;
}

class cLoopbackIn final : public iMidiInBackend {
 public:
  cLoopbackIn(std::string name, MidiMessageSink sink)
      : mName(std::move(name)), mAssembler(std::move(sink)) {}
  ~cLoopbackIn() override {
    std::lock_guard<std::mutex> guard(LoopLock());
    Loops().erase(mName);
  }
  cMidiAssembler* Assembler() { return &mAssembler; }

 private:
  std::string mName;
  cMidiAssembler mAssembler;
};

class cLoopbackOut final : public iMidiOutBackend {
 public:
  explicit cLoopbackOut(std::string name) : mName(std::move(name)) {}
  bool Send(const u8* bytes, size_t count) override {
    // Holding the lock through Feed stops the input's destructor, which takes the same lock, from
    // removing the assembler mid-send.
    std::lock_guard<std::mutex> guard(LoopLock());
    const auto found = Loops().find(mName);
    if (found == Loops().end()) return false;
    found->second->Feed(bytes, count);
    return true;
  }

 private:
  std::string mName;
};
}  // namespace

std::unique_ptr<iMidiInBackend> OpenLoopbackMidiIn(const std::string& name, MidiMessageSink sink,
                                                   MIDI_OPEN_STATUS* status) {
  std::lock_guard<std::mutex> guard(LoopLock());
  // Only one input is allowed per name; a second open fails until the first input is destroyed.
  if (Loops().count(name) != 0) {
    *status = {MIDI_OPEN_RESULT::FAILED, "the loop " + name + " has an input already"};
    return nullptr;
  }
  auto port = std::make_unique<cLoopbackIn>(name, std::move(sink));
  // The stored pointer stays valid because the destructor body erases it before the assembler
  // member is destroyed.
  Loops()[name] = port->Assembler();
  *status = {};
  return port;
}

std::unique_ptr<iMidiOutBackend> OpenLoopbackMidiOut(const std::string& name) {
  return std::make_unique<cLoopbackOut>(name);
}
