#pragma once
// The state of a parameter list that a refused restore must leave as it was.
#include <vector>

#include "DRAV/Parameter/cParameter.h"

struct PARAMETER_SNAPSHOT {
  s16 value;
  s16 initial;
  s16 maximum;
  u8 mode;
  bool operator==(const PARAMETER_SNAPSHOT&) const = default;
};

// at(i) gives parameter i of count.
template <class AT>
std::vector<PARAMETER_SNAPSHOT> SnapshotParameters(u32 count, AT at) {
  std::vector<PARAMETER_SNAPSHOT> all;
  for (u32 i = 0; i < count; ++i) {
    const cParameter* p = at(i);
    all.push_back({p->GetValue(), p->GetInitialValue(), p->GetMaximum(), p->GetModeByte()});
  }
  return all;
}
