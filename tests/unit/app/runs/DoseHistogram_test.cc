// Binning of the depth-dose run: a fixed axis with its energy beyond, the growing store used
// when the axis is chosen after the run, and the merging of per-thread histograms.
#include "DoseHistogram.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

TEST(DepthBin, PointRuleOfTheHistogram) {
  struct Case {
    double x;
    double w;
    int n;
    int bin;
  };
  // Bin b holds (b w, (b + 1) w]; 0 and below go to bin 0, the axis end to the last bin.
  const Case cases[] = {
      {5.0, 5.0, 2, 0},  // exactly half of the axis with two bins: bin 0, not bin 1
      {5.0001, 5.0, 2, 1},      {10.0, 5.0, 2, 1},  // the axis end is in the last bin
      {10.0, 10.0 / 3.0, 3, 2}, {0.0, 5.0, 2, 0},
      {-3.0, 5.0, 2, 0},  // upstream of the entrance face
      {7.0, 7.0, 1, 0},   // one bin holds everything
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orvel::depthBin(c.x, c.w, c.n), c.bin) << "x=" << c.x << " w=" << c.w;
  }
}

TEST(SpreadDeposit, SplitsAStepOverTheBinsItCrossesInEitherDirection) {
  std::vector<double> forward(4, 0.0);  // bins of 1 mm up to 4 mm
  EXPECT_EQ(orvel::spreadDeposit(forward, 1.0, 0.5, 2.5, 4.0), 0.0);
  EXPECT_DOUBLE_EQ(forward[0], 1.0);
  EXPECT_DOUBLE_EQ(forward[1], 2.0);
  EXPECT_DOUBLE_EQ(forward[2], 1.0);
  EXPECT_DOUBLE_EQ(forward[3], 0.0);
  std::vector<double> backward(4, 0.0);
  orvel::spreadDeposit(backward, 1.0, 2.5, 0.5, 4.0);
  EXPECT_EQ(backward, forward);
}

TEST(SpreadDeposit, UpstreamCountsInTheFirstBinAndBeyondIsReturned) {
  std::vector<double> hist(2, 0.0);  // axis 0 .. 2 mm
  EXPECT_EQ(orvel::spreadDeposit(hist, 1.0, -1.0, 1.0, 2.0), 0.0);
  EXPECT_DOUBLE_EQ(hist[0], 2.0);
  EXPECT_DOUBLE_EQ(orvel::spreadDeposit(hist, 1.0, 1.5, 2.5, 1.0), 0.5);
  EXPECT_DOUBLE_EQ(hist[1], 0.5);
  EXPECT_DOUBLE_EQ(orvel::spreadDeposit(hist, 1.0, 7.0, 7.0, 3.0), 3.0);  // a point beyond
  EXPECT_DOUBLE_EQ(orvel::spreadDeposit(hist, 1.0, 2.0, 2.0, 1.0), 0.0);  // the end is inside
  EXPECT_DOUBLE_EQ(hist[1], 1.5);
}

TEST(DoseHistogram, KeepsEveryBinAndTheEnergyBeyondTheAxis) {
  orvel::DoseHistogram h(9.0, 3);
  EXPECT_DOUBLE_EQ(h.getBinWidth(), 3.0);
  EXPECT_DOUBLE_EQ(h.getLowerEdge(2), 6.0);
  h.add(0.0, 3.0, 1.0);
  h.add(3.0, 6.0, 2.0);
  h.add(6.0, 9.0, 4.0);  // the last bin is part of the histogram
  h.add(-2.0, -2.0, 0.5);
  h.add(8.0, 12.0, 2.0);  // a quarter inside, three quarters beyond
  EXPECT_DOUBLE_EQ(h.getBin(0), 1.5);
  EXPECT_DOUBLE_EQ(h.getBin(1), 2.0);
  EXPECT_DOUBLE_EQ(h.getBin(2), 4.5);
  EXPECT_DOUBLE_EQ(h.getBeyond(), 1.5);
  EXPECT_NEAR(h.getTotal(), 9.5, 1e-12);

  // One long step from the face and nothing else is flat, not piled at its end.
  orvel::DoseHistogram flat(10.0, 5);
  flat.add(0.0, 10.0, 10.0);
  for (double content : flat.getBins()) EXPECT_NEAR(content, 2.0, 1e-12);
}

// The histogram keeps a step over many bins as two entries; its bins must still be what spreading
// the step bin by bin gives, ends and all.
TEST(DoseHistogram, LongStepsGiveTheBinsOfDirectSpreading) {
  const int n = 1000;
  orvel::DoseHistogram h(10.0, n);
  std::vector<double> direct(n, 0.0);
  const double steps[][3] = {{0.0, 10.0, 5.0},    {0.0123, 7.77, 1.0}, {9.999, 0.001, 2.0},
                             {3.005, 3.015, 0.5}, {-4.0, 2.5, 1.5},    {5.0, 14.0, 3.0},
                             {6.2, 6.2, 0.25},    {0.01, 0.02, 0.1}};
  double beyond = 0.0;
  for (const auto& s : steps) {
    h.add(s[0], s[1], s[2]);
    beyond += orvel::spreadDeposit(direct, 0.01, s[0], s[1], s[2]);
  }
  const std::vector<double> bins = h.getBins();
  for (int i = 0; i < n; ++i) EXPECT_NEAR(bins[i], direct[i], 1e-12) << "bin " << i;
  EXPECT_NEAR(h.getBin(517), direct[517], 1e-12);
  EXPECT_NEAR(h.getBeyond(), beyond, 1e-12);
  EXPECT_NEAR(h.getTotal(), 13.35, 1e-9);
}

// Deposits too large for the fixed point (or not finite) take the checked path; a step over one,
// two or many bins still gives each bin its share, and a NaN shows from the first bin it touched.
TEST(DoseHistogram, DepositsBeyondTheFixedPointStillSpread) {
  const struct {
    double a, b, e;
  } cases[] = {{0.5, 0.7, 1e20}, {0.5, 1.5, 1e20}, {0.5, 3.5, 4e19}, {1.0, 3.0, 3e18}};
  for (const auto& c : cases) {
    orvel::DoseHistogram h(4.0, 4);
    std::vector<double> direct(4, 0.0);
    h.add(c.a, c.b, c.e);
    orvel::spreadDeposit(direct, 1.0, c.a, c.b, c.e);
    const std::vector<double> bins = h.getBins();
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(bins[i], direct[i], 1e-12 * c.e) << "bin " << i << " of " << c.a << ".." << c.b;
    }
  }
  orvel::DoseHistogram h(4.0, 4);
  h.add(1.5, 2.5, std::nan(""));
  h.add(0.2, 0.4, 1.0);
  const std::vector<double> bins = h.getBins();
  EXPECT_DOUBLE_EQ(bins[0], 1.0);
  EXPECT_TRUE(std::isnan(bins[1]));
}

TEST(DoseHistogram, MergesOnlyTheSameAxis) {
  orvel::DoseHistogram a(10.0, 4), b(10.0, 4);
  a.add(1.0, 1.0, 1.0);
  b.add(1.0, 1.0, 2.0);
  b.add(20.0, 20.0, 5.0);
  a.merge(b);
  EXPECT_DOUBLE_EQ(a.getBin(0), 3.0);
  EXPECT_DOUBLE_EQ(a.getBeyond(), 5.0);
  orvel::DoseHistogram other(10.0, 5);
  EXPECT_THROW(a.merge(other), std::invalid_argument);
  EXPECT_THROW(orvel::DoseHistogram(0.0, 3), std::invalid_argument);
  EXPECT_THROW(orvel::DoseHistogram(1.0, 0), std::invalid_argument);
}

TEST(GrowingDoseHistogram, DoublesItsWidthAndKeepsItsSizeAndEnergy) {
  orvel::GrowingDoseHistogram g(1.0, 8);  // 8 mm to begin with
  g.add(0.0, 2.0, 2.0);
  g.add(5.0, 5.0, 1.0);
  EXPECT_DOUBLE_EQ(g.getEnd(), 8.0);
  g.add(30.0, 30.0, 1.0);  // beyond: 8 -> 16 -> 32 mm
  EXPECT_DOUBLE_EQ(g.getBinWidth(), 4.0);
  EXPECT_EQ(g.getBins().size(), 8u);
  EXPECT_DOUBLE_EQ(g.getBins()[0], 2.0);  // 0-2 and the old pairs 0-1, 1-2 merged
  EXPECT_DOUBLE_EQ(g.getBins()[1], 1.0);  // 5 mm
  EXPECT_DOUBLE_EQ(g.getBins()[7], 1.0);  // 30 mm
  EXPECT_DOUBLE_EQ(g.getTotal(), 4.0);
  // Half of the energy lies within 2 mm of the face: linear within the first bin of 4 mm.
  EXPECT_DOUBLE_EQ(g.depthHolding(0.5), 4.0);
  EXPECT_DOUBLE_EQ(g.depthHolding(0.25), 2.0);
  EXPECT_DOUBLE_EQ(orvel::GrowingDoseHistogram(1.0, 8).depthHolding(0.99), 0.0);
}

TEST(GrowingDoseHistogram, RebinsOntoAnAxisAndMergesAcrossWidths) {
  orvel::GrowingDoseHistogram g(0.5, 16);                                  // 8 mm
  for (double x : {0.25, 1.25, 2.25, 3.25}) g.add(x - 0.1, x + 0.1, 2.0);  // at the step's middle
  g.add(6.0, 6.0, 1.0);
  orvel::DoseHistogram axis(5.0, 5);
  g.fill(axis);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(axis.getBin(i), 2.0, 1e-12);
  EXPECT_NEAR(axis.getBin(4), 0.0, 1e-12);
  EXPECT_NEAR(axis.getBeyond(), 1.0, 1e-12);

  orvel::GrowingDoseHistogram deep(0.5, 16);
  deep.add(100.0, 100.0, 3.0);  // width 8 mm
  g.merge(deep);
  EXPECT_DOUBLE_EQ(g.getBinWidth(), 8.0);
  EXPECT_DOUBLE_EQ(g.getTotal(), 12.0);
  EXPECT_DOUBLE_EQ(g.getBins()[0], 9.0);
  orvel::GrowingDoseHistogram shallow(0.5, 16);
  shallow.add(1.0, 1.0, 1.0);
  deep.merge(shallow);  // the finer one is coarsened on the way in
  EXPECT_DOUBLE_EQ(deep.getBinWidth(), 8.0);
  EXPECT_DOUBLE_EQ(deep.getBins()[0], 1.0);
  EXPECT_THROW(deep.merge(orvel::GrowingDoseHistogram(0.25, 16)), std::invalid_argument);
}
