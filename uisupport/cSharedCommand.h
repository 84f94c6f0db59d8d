#pragma once
// A command record shared by its sender and the control core. The sender's record is
// copied to the heap together with every buffer the core reads or fills through a
// pointer, so the core may still write into it after the sender has given up waiting.
// Each record carries its own completion event: a late completion can only ever signal
// the record it belongs to, never the sender's next command.
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "DRAV/interface/cCommand.h"
#include "platform/os/Types.h"

class cSharedCommand {
 public:
  // Copies the record; the copy's completion event is created here (null when that fails).
  template <class C>
  static std::shared_ptr<cSharedCommand> Copy(const C& command) {
    static_assert(std::is_base_of_v<cCommand, C>, "a command record");
    static_assert(std::is_trivially_copyable_v<C>, "a plain record");
    return std::shared_ptr<cSharedCommand>(new cSharedCommand(&command, sizeof(C)));
  }
  ~cSharedCommand();
  cSharedCommand(const cSharedCommand&) = delete;
  cSharedCommand& operator=(const cSharedCommand&) = delete;

  cCommand* Record() { return reinterpret_cast<cCommand*>(mRecord.get()); }
  template <class C>
  C& As() {
    return *reinterpret_cast<C*>(mRecord.get());
  }
  void* CompletionEvent() const { return mEvent; }

  // Keeps a copy of size bytes of the sender's data (zeroes when data is null) for the
  // life of the record and returns it; point the record's field at the copy.
  void* Keep(const void* data, std::size_t size);
  template <class T>
  T* Keep(const T* data) {
    return static_cast<T*>(Keep(data, sizeof(T)));
  }
  // Keeps a terminated copy of a text (null stays null).
  const char* KeepText(const char* text);

 private:
  cSharedCommand(const void* record, std::size_t size);

  std::unique_ptr<std::max_align_t[]> mRecord;
  std::vector<std::unique_ptr<std::max_align_t[]>> mKept;
  void* mEvent;
};
