#include "ScoringData.h"

#include <cmath>

#include <gtest/gtest.h>

#include "CLHEP/Units/SystemOfUnits.h"

TEST(ScoringData, TrackLengthEstimateOfTheMeanFreePath) {
  ScoringData data;
  data.addPathLength(30.0);   // a primary that stopped without an interaction
  data.addInteraction(10.0);  // one that interacted after 10 mm
  data.addInteraction(20.0);
  EXPECT_EQ(data.getInteractionCount(), 2);
  EXPECT_DOUBLE_EQ(data.getMeanFreePath(), 30.0);
  data.clearInteractions();
  EXPECT_EQ(data.getInteractionCount(), 0);
  EXPECT_EQ(data.getStepLengthSum(), 0.0);
}

TEST(ScoringData, NoInteractionGivesTheFloatingPointQuotient) {
  ScoringData data;
  EXPECT_TRUE(std::isnan(data.getMeanFreePath()));  // 0 / 0
  data.addPathLength(5.0);
  EXPECT_TRUE(std::isinf(data.getMeanFreePath()));  // path but no interaction
}

TEST(ScoringData, MaxDepthFollowsTheDeepestPostStepDepth) {
  ScoringData data;
  EXPECT_DOUBLE_EQ(data.getMaxDepth(), -1.0e8 * CLHEP::m);
  // Any depth inside the 25 km world lies above the initial value, so the first one replaces it.
  data.addDeposit(-200.0, -150.0, 1.0);
  EXPECT_DOUBLE_EQ(data.getMaxDepth(), -150.0);
  data.addDeposit(0.0, 12.0, 1.0);
  data.addDeposit(40.0, 12.0, 2.0);  // the pre-step depth does not set the range
  EXPECT_DOUBLE_EQ(data.getMaxDepth(), 12.0);
  ASSERT_EQ(data.getNumberOfDeposits(), 3u);
  EXPECT_DOUBLE_EQ(data.getPreDepth(2), 40.0);
  EXPECT_DOUBLE_EQ(data.getDepth(2), 12.0);
  EXPECT_DOUBLE_EQ(data.getDeposit(2), 2.0);
}
