#include "ScoringData.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "CLHEP/Units/SystemOfUnits.h"
#include "LossProfile.h"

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
  EXPECT_EQ(data.getNumberOfDeposits(), 3);
  ASSERT_EQ(data.getFirstDeposits().size(), 3u);
  EXPECT_DOUBLE_EQ(data.getFirstDeposits()[2].preDepth, 40.0);
  EXPECT_DOUBLE_EQ(data.getFirstDeposits()[2].depth, 12.0);
  EXPECT_DOUBLE_EQ(data.getFirstDeposits()[2].energy, 2.0);
}

// With an axis the deposits go straight into its bins and nothing per deposit is kept beyond the
// first few for the log; without one they go into the growing store.
TEST(ScoringData, DepositsFillTheAxisOrTheGrowingStore) {
  ScoringData fixed;
  fixed.setDoseAxis(10.0, 5);
  for (int i = 0; i < 1000; ++i) fixed.addDeposit(1.0, 3.0, 0.5);
  fixed.addDeposit(12.0, 12.0, 4.0);
  EXPECT_EQ(fixed.getGrowingDose(), nullptr);
  EXPECT_EQ(fixed.getNumberOfDeposits(), 1001);
  EXPECT_EQ(fixed.getFirstDeposits().size(), ScoringData::kKeptDeposits);
  EXPECT_NEAR(fixed.getDoseHistogram().getBin(0), 250.0, 1e-9);
  EXPECT_NEAR(fixed.getDoseHistogram().getBin(1), 250.0, 1e-9);
  EXPECT_DOUBLE_EQ(fixed.getDoseHistogram().getBeyond(), 4.0);

  ScoringData automatic;
  EXPECT_FALSE(automatic.hasDoseAxis());
  automatic.addDeposit(0.0, 250.0, 3.0);
  ASSERT_NE(automatic.getGrowingDose(), nullptr);
  EXPECT_NEAR(automatic.getGrowingDose()->getTotal(), 3.0, 1e-9);
  EXPECT_GE(automatic.getGrowingDose()->getEnd(), 125.0);  // the step's middle
  EXPECT_THROW(automatic.setDoseAxis(0.0, 5), std::invalid_argument);
  EXPECT_THROW(automatic.setDoseAxis(5.0, 0), std::invalid_argument);
}

// Per-thread stores of one run add up to what one store would have scored, to the last bit and
// in either order, with an axis and with the growing store (whose threads grow apart).
TEST(ScoringData, MergedStoresEqualOneStoreToTheBit) {
  for (bool withAxis : {true, false}) {
    ScoringData whole, a, b;
    for (ScoringData* d : {&whole, &a, &b}) {
      if (withAxis) d->setDoseAxis(20.0, 8);
    }
    for (int i = 0; i < 400; ++i) {
      // Depths and energies whose floating-point sums depend on their order.
      const double x = (i % 2 ? 0.37 : 91.3) * (i % 7) + 0.1 * i;
      const double e = 0.1 + 1.0e-3 * i * i;
      whole.addDeposit(x, x + 0.4, e);
      (i % 3 ? a : b).addDeposit(x, x + 0.4, e);
    }
    ScoringData ab, ba;
    if (withAxis) {
      ab.setDoseAxis(20.0, 8);
      ba.setDoseAxis(20.0, 8);
    }
    ab.merge(a);
    ab.merge(b);
    ba.merge(b);
    ba.merge(a);
    EXPECT_EQ(ab.getNumberOfDeposits(), whole.getNumberOfDeposits());
    EXPECT_EQ(ab.getMaxDepth(), whole.getMaxDepth());
    EXPECT_EQ(ab.getFirstDeposits().size(), ScoringData::kKeptDeposits);
    if (withAxis) {
      EXPECT_EQ(ab.getDoseHistogram().getBins(), whole.getDoseHistogram().getBins());
      EXPECT_EQ(ba.getDoseHistogram().getBins(), whole.getDoseHistogram().getBins());
      EXPECT_EQ(ab.getDoseHistogram().getBeyond(), whole.getDoseHistogram().getBeyond());
      EXPECT_GT(whole.getDoseHistogram().getBeyond(), 0.0);
    } else {
      ASSERT_NE(ab.getGrowingDose(), nullptr);
      ASSERT_NE(ba.getGrowingDose(), nullptr);
      EXPECT_EQ(ab.getGrowingDose()->getBinWidth(), whole.getGrowingDose()->getBinWidth());
      EXPECT_EQ(ab.getGrowingDose()->getBins(), whole.getGrowingDose()->getBins());
      EXPECT_EQ(ba.getGrowingDose()->getBins(), whole.getGrowingDose()->getBins());
    }
  }
  ScoringData other, fixed;
  fixed.setDoseAxis(20.0, 8);
  other.setDoseAxis(10.0, 8);
  EXPECT_THROW(fixed.mergeDeposits(other), std::invalid_argument);
  // A thread store starts with the axis of the store it will be merged into.
  std::unique_ptr<ScoringData> part(fixed.newThreadStore());
  EXPECT_EQ(part->getDoseAxisDepth(), 20.0);
  EXPECT_EQ(part->getDoseAxisBins(), 8);
}

// The deposit of a step follows the mean loss: with a range R = E^1.75 the energy lost up to a
// fraction u of a path that ends at rest is E0 (1 - (1 - u)^(1 / 1.75)), so the deposit piles up
// at the end (the Bragg peak) instead of lying flat; a step that only slows down rises gently.
TEST(ScoringData, AStepLaysItsDepositOutAlongItsMeanLoss) {
  const auto range = [](double e) { return std::pow(e, 1.75); };
  const auto dedx = [](double e) { return std::pow(e, -0.75) / 1.75; };  // 1 / (dR/dE)
  ScoringData data;
  data.setDoseAxis(1.0, 10);
  const int n = data.depositParts(0.0, 1.0, orvel::kMaxParts);
  ASSERT_GE(n, 10);
  ASSERT_LE(n, orvel::kMaxParts);
  EXPECT_EQ(data.depositParts(0.21, 0.29, orvel::kMaxParts), 1);  // inside one bin

  std::vector<double> f(static_cast<std::size_t>(n) + 1);
  ASSERT_TRUE(orvel::lossProfile(5.0, 5.0, n, range, dedx, f.data()));
  for (int i = 0; i <= n; ++i) {
    const double u = static_cast<double>(i) / n;
    EXPECT_NEAR(f[static_cast<std::size_t>(i)], 1.0 - std::pow(1.0 - u, 1.0 / 1.75), 1e-12) << i;
  }
  data.addDeposit(0.0, 1.0, 5.0, f.data(), n);
  const std::vector<double> bins = data.getDoseHistogram().getBins();
  EXPECT_GT(bins.back(), 3.0 * bins.front());
  for (std::size_t i = 1; i < bins.size(); ++i) EXPECT_GT(bins[i], bins[i - 1]) << i;
  EXPECT_NEAR(data.getDoseHistogram().getInAxis(), 5.0, 1e-12);
  EXPECT_EQ(data.getNumberOfDeposits(), 1);  // one step, however many parts
  EXPECT_DOUBLE_EQ(data.getFirstDeposits()[0].energy, 5.0);

  // a tenth of the energy lost: the loss per length grows by a few percent along the step
  ASSERT_TRUE(orvel::lossProfile(5.0, 0.5, 8, range, dedx, f.data()));
  const double firstPart = f[1], lastPart = f[8] - f[7];
  EXPECT_GT(lastPart, firstPart);
  EXPECT_LT(lastPart, 1.2 * firstPart);
  // no loss, or a range that does not fall: no profile (the caller spreads flat)
  EXPECT_FALSE(orvel::lossProfile(5.0, 0.0, 8, range, dedx, f.data()));
  EXPECT_FALSE(orvel::lossProfile(5.0, 1.0, 8, [](double) { return 1.0; }, dedx, f.data()));
}
