/*
 * Runs cCardLinks::Compute over one to three unit states built from the golden output words and
 * default block-1 maps, then compares the results with GoldenLinkMap. A second test shows that
 * computing again replaces the links an earlier computation placed.
 */
#include "DRAV/Mixer/cCardLinks.h"
#include "DRAV/Mixer/tests/LinkGolden.h"

#include <gtest/gtest.h>

namespace {

void ComputeGolden(u32 count, bool doubleSpeed, CARD_LINK_STATE* units) {
  for (u32 u = 0; u < count; ++u) {
    const std::vector<u32> words = GoldenOutputWords(u);
    units[u] = {u, doubleSpeed, cCMIXmaps::OutputMapFromWords(words.data()), cCMIXmaps::DefaultBlock1Map(u)};
  }
  cCardLinks::Compute(units, count);
}

TEST(CardLinks, GoldenMapsForOneTwoAndThreeCardsAtBothSpeeds) {
  for (u32 count = 1; count <= 3; ++count)
    for (bool doubleSpeed : {false, true}) {
      CARD_LINK_STATE units[3];
      ComputeGolden(count, doubleSpeed, units);
      for (u32 u = 0; u < count; ++u) {
        SCOPED_TRACE(testing::Message() << "cards " << count << " unit " << u << " double " << doubleSpeed);
        EXPECT_EQ(units[u].block1, GoldenLinkMap(u, count, doubleSpeed));
        // Every output entry, routed or not, must come out with placed set to 1.
        for (const CMIX_OUTPUT_ENTRY& output : units[u].outputs) EXPECT_EQ(output.placed, 1);
      }
    }
}

TEST(CardLinks, RecomputingReplacesEarlierLinks) {
  CARD_LINK_STATE units[3];
  ComputeGolden(3, false, units);
  // Card 2 now routes nothing. Compute runs on maps that still hold the first round's links, so
  // the checks show those entries are reset rather than kept.
  for (CMIX_OUTPUT_ENTRY& output : units[2].outputs) output.slot = kNoDestination;
  cCardLinks::Compute(units, 3);
  EXPECT_EQ(units[1].block1[80], 255);  // nothing chains into card 2 any more
  EXPECT_EQ(units[0].block1[57], 254);  // card 2's routed output is gone: link 1 muted again
  EXPECT_EQ(units[0].block1[83], 255);
}

}  // namespace
