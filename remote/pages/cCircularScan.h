#pragma once
// A scan that looks at the items of a list in a circle from where the last one stopped, one
// item a step, and stops after a number of updates so that one display tick stays short.
#include "platform/os/Types.h"

class cCircularScan {
 public:
  void Restart() { mPosition = 0; }
  u32 Position() const { return mPosition; }

  // Looks at up to `count` items from the position; `visit(item)` answers true when it
  // updated the item. Answers true when the scan stopped at `limit` updates.
  template <class F>
  bool Run(u32 count, u32 limit, F&& visit) {
    if (count == 0) return false;
    if (mPosition >= count) mPosition = 0;
    u32 updates = 0;
    for (u32 looked = 0; looked < count; ++looked) {
      const u32 item = mPosition;
      mPosition = (mPosition + 1) % count;
      if (visit(item) && ++updates == limit) return looked + 1 < count;
    }
    return false;
  }

 private:
  u32 mPosition = 0;
};
