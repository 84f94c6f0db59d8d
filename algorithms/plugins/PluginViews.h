#pragma once
// Rows of the typed parameter views of the plug-in modules.
#include <array>
#include <cstddef>

#include "platform/os/Types.h"

namespace plugin_views {

// Position i holds row i.
template <std::size_t N>
constexpr std::array<u32, N> RowsInOrder() {
  std::array<u32, N> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = static_cast<u32>(i);
  return rows;
}

}  // namespace plugin_views
