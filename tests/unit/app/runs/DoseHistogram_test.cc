// Binning of the depth-dose run: all n bins, deposits spread along their steps, depths at or
// below the entrance face in bin 0.
#include "DoseHistogram.h"

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "ScoringData.h"

namespace {

double total(const std::vector<double>& hist) {
  return std::accumulate(hist.begin(), hist.end(), 0.0);
}

}  // namespace

TEST(DepthBin, PointRuleOfTheHistogram) {
  struct Case {
    double x;
    double w;
    int n;
    int bin;
  };
  // Bin b holds (b w, (b + 1) w]; 0 and below go to bin 0, maxZ to the last bin.
  const Case cases[] = {
      {5.0, 5.0, 2, 0},    // exactly half of maxZ with two bins: bin 0, not bin 1
      {5.0001, 5.0, 2, 1},
      {10.0, 5.0, 2, 1},   // the deepest deposit is in the last bin
      {10.0, 10.0 / 3.0, 3, 2},
      {0.0, 5.0, 2, 0},
      {-3.0, 5.0, 2, 0},   // upstream of the entrance face
      {7.0, 7.0, 1, 0},    // one bin holds everything
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orvel::depthBin(c.x, c.w, c.n), c.bin) << "x=" << c.x << " w=" << c.w;
  }
}

TEST(SpreadDeposit, SplitsAStepOverTheBinsItCrosses) {
  std::vector<double> hist(4, 0.0);  // bins of 1 mm up to 4 mm
  orvel::spreadDeposit(hist, 1.0, 0.5, 2.5, 4.0);
  EXPECT_DOUBLE_EQ(hist[0], 1.0);
  EXPECT_DOUBLE_EQ(hist[1], 2.0);
  EXPECT_DOUBLE_EQ(hist[2], 1.0);
  EXPECT_DOUBLE_EQ(hist[3], 0.0);
}

TEST(SpreadDeposit, BackwardStepIsSpreadTheSameWay) {
  std::vector<double> forward(4, 0.0);
  std::vector<double> backward(4, 0.0);
  orvel::spreadDeposit(forward, 1.0, 0.25, 3.75, 7.0);
  orvel::spreadDeposit(backward, 1.0, 3.75, 0.25, 7.0);
  for (std::size_t i = 0; i < forward.size(); ++i) EXPECT_DOUBLE_EQ(forward[i], backward[i]);
  EXPECT_NEAR(total(forward), 7.0, 1e-12);
}

TEST(SpreadDeposit, PartsOutsideTheRangeGoToTheEndBins) {
  std::vector<double> hist(2, 0.0);  // range 0 .. 2 mm
  orvel::spreadDeposit(hist, 1.0, -1.0, 1.0, 2.0);
  EXPECT_DOUBLE_EQ(hist[0], 2.0);  // the upstream half counts in bin 0 too
  orvel::spreadDeposit(hist, 1.0, 1.5, 2.5, 1.0);
  EXPECT_DOUBLE_EQ(hist[1], 1.0);
}

TEST(DoseHistogram, NoFalsePeakAtTheEndOfTheFirstStep) {
  // One long step from the face to 10 mm and nothing else: piling its deposit at the end point
  // would put it all in the last bin; spread along the step it is flat.
  ScoringData data;
  data.addDeposit(0.0, 10.0, 10.0);
  const std::vector<double> hist = orvel::doseHistogram(data, 5, data.getMaxDepth() / 5.0);
  for (double content : hist) EXPECT_NEAR(content, 2.0, 1e-12);
}

TEST(DoseHistogram, EnergyIsConservedAndTheDeepestDepositIsKept) {
  ScoringData data;
  data.addDeposit(0.0, 3.0, 1.0);
  data.addDeposit(3.0, 6.0, 2.0);
  data.addDeposit(6.0, 9.0, 4.0);
  data.addDeposit(-2.0, -2.0, 0.5);  // upstream of the face
  const int n = 3;
  const std::vector<double> hist = orvel::doseHistogram(data, n, data.getMaxDepth() / n);
  ASSERT_EQ(hist.size(), 3u);
  EXPECT_DOUBLE_EQ(hist[0], 1.5);
  EXPECT_DOUBLE_EQ(hist[1], 2.0);
  EXPECT_DOUBLE_EQ(hist[2], 4.0);  // the last bin is part of the histogram
  EXPECT_NEAR(total(hist), 7.5, 1e-12);
}
