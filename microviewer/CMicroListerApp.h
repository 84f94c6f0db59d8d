#pragma once
// The viewer library's process slots: which card interface serves each process that opened a
// viewer. The first interface a process registers serves all of its sheets and is never freed.
// Process-wide; a host may open sheets on two threads, so the table is locked.
#include <array>
#include <mutex>

#include "platform/fennapi/iFennocStandard.h"

class CMicroListerApp {
 public:
  static constexpr u32 kSlots = 30;

  // Registers the interface for the calling process while a slot is free; false when full.
  bool Register(iFennocStandard* card);
  // The interface of the calling process's first slot, or null.
  iFennocStandard* InterfaceOfThisProcess() const;
  u32 UsedSlots() const;

 private:
  struct Slot {
    s64 processId = -1;
    iFennocStandard* card = nullptr;
  };
  mutable std::mutex mLock;
  std::array<Slot, kSlots> mSlots{};
  u32 mUsed = 0;
};

// The library's one table.
CMicroListerApp& TheMicroListerApp();
