#pragma once
// Copies text into a fixed-size buffer and always terminates it. The source is read at
// most sourceSize bytes, so a field that came from a file or a peer without its
// terminating zero is never overrun.
#include <cstddef>
#include <algorithm>
#include <cstring>

#include "platform/os/Types.h"

inline void CopyTerminated(char* target, u32 targetSize, const char* source,
                           std::size_t sourceSize = static_cast<std::size_t>(-1)) {
  if (!target || targetSize == 0) return;
  std::size_t length = source ? strnlen(source, std::min<std::size_t>(sourceSize, targetSize - 1)) : 0;
  if (length) std::memcpy(target, source, length);
  target[length] = '\0';
}
