#pragma once
// Which sub-page of the algorithm page edits an algorithm: the delay voice page for the
// delay algorithms, the standard parameter page for every other one (and for none).
#include "platform/os/Types.h"

enum ALGORITHM_SUB_PAGE : u32 {
  SUB_PAGE_STANDARD = 0,
  SUB_PAGE_VOICES = 1,
};

ALGORITHM_SUB_PAGE SubPageOfAlgorithm(s32 algorithmId);
