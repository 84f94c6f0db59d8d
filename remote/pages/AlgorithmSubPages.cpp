/*
 * Maps an algorithm id to its editing sub-page: seven listed ids open the voices page, and any
 * other id opens the standard page.
 */
#include "remote/pages/AlgorithmSubPages.h"

#include <algorithm>
#include <array>

ALGORITHM_SUB_PAGE SubPageOfAlgorithm(s32 algorithmId) {
  static constexpr std::array<s32, 7> VOICE_ALGORITHMS = {22, 23, 24, 263, 264, 519, 520};
  return std::find(VOICE_ALGORITHMS.begin(), VOICE_ALGORITHMS.end(), algorithmId) !=
                 VOICE_ALGORITHMS.end()
             ? SUB_PAGE_VOICES
             : SUB_PAGE_STANDARD;
}
