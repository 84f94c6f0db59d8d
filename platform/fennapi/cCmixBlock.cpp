#include "platform/fennapi/cCmixBlock.h"

#include <algorithm>

void cCmixBlock::SetMap(const u8* map) { std::copy_n(map, FENN_CMIX_MAP_BYTES, mMap.begin()); }
