#include "G4StreamEngine.hh"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Randomize.hh"

namespace {
std::vector<double> Draws(G4StreamEngine& engine, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(engine.Flat());
  return out;
}

std::string StateFile(const char* name) {
  return testing::TempDir() + "/" + name + std::to_string(::getpid());
}
}  // namespace

TEST(G4StreamEngine, FollowsTheGeneratorOfItsReference) {
  // xoshiro256** from the state {1, 2, 3, 4} gives 11520, 0, 1509978240, 1215971899390074240
  // (Blackman and Vigna's reference code); flat() keeps the top 52 bits plus half a unit.
  const std::string file = StateFile("stream_state");
  {
    std::ofstream out(file);
    out << "G4StreamEngine\n1\n2\n3\n4\n";
  }
  G4StreamEngine engine;
  engine.restoreStatus(file.c_str());
  const double expected[4] = {2.5, 0.5, 368647.5, 296868139499529.5};
  for (double raw : expected) EXPECT_EQ(engine.flat(), raw * 0x1.0p-52);
  std::remove(file.c_str());
}

TEST(G4StreamEngine, AStreamDependsOnSeedAndIndexAloneAndNeverReachesZeroOrOne) {
  G4StreamEngine a, b;
  a.SetStream(17, 3);
  const std::vector<double> first = Draws(a, 1000);
  b.SetStream(99, 0);
  Draws(b, 123);  // whatever the engine did before
  b.SetStream(17, 3);
  EXPECT_EQ(Draws(b, 1000), first);
  b.SetStream(17, 4);
  EXPECT_NE(Draws(b, 1000), first);
  b.SetStream(18, 3);
  EXPECT_NE(Draws(b, 1000), first);

  // Moments of 10^6 draws: mean 1/2 and variance 1/12 within five standard errors.
  a.SetStream(1, 0);
  const int n = 1000000;
  double sum = 0., sum2 = 0.;
  for (int i = 0; i < n; ++i) {
    const double u = a.Flat();
    ASSERT_GT(u, 0.);
    ASSERT_LT(u, 1.);
    sum += u;
    sum2 += u * u;
  }
  const double mean = sum / n, var = sum2 / n - mean * mean;
  EXPECT_NEAR(mean, 0.5, 5. * std::sqrt(1. / 12. / n));
  EXPECT_NEAR(var, 1. / 12., 5. * std::sqrt(1. / 180. / n));  // Var(u^2 - ...) ~ 1/180
}

TEST(G4StreamEngine, GaussFollowsTheNormalIntoTheTailAndDependsOnTheStreamAlone) {
  G4StreamEngine engine;
  engine.SetStream(5, 7);
  const double g1 = engine.Gauss();
  const double g2 = engine.Gauss();
  EXPECT_NE(g1, g2);
  engine.SetStream(5, 7);  // after an odd number of draws too: nothing is kept
  EXPECT_EQ(engine.Gauss(), g1);
  engine.SetStream(5, 7);
  EXPECT_EQ(engine.Gauss(), g1);
  EXPECT_EQ(engine.Gauss(), g2);

  // Moments of 2 10^6 draws, and the fractions in bins across layers, wedges and the tail
  // beyond r = 3.4426 (1/1700 of the draws), each within five standard deviations.
  const double edges[] = {0., 0.1, 0.5, 1., 2., 3., 3.442619855899, 4., 1.e300};
  const int nBins = sizeof edges / sizeof edges[0] - 1;
  std::vector<double> count(nBins, 0.);
  const int n = 2000000;
  double sum = 0., sum2 = 0., positive = 0.;
  for (int k = 0; k < n; ++k) {
    const double g = engine.Gauss();
    sum += g;
    sum2 += g * g;
    if (g > 0.) positive += 1.;
    for (int b = 0; b < nBins; ++b) {
      if (std::abs(g) < edges[b + 1]) {
        count[b] += 1.;
        break;
      }
    }
  }
  EXPECT_NEAR(sum / n, 0., 5. / std::sqrt(double(n)));
  EXPECT_NEAR(sum2 / n, 1., 5. * std::sqrt(2. / n));
  EXPECT_NEAR(positive / n, 0.5, 5. * std::sqrt(0.25 / n));
  for (int b = 0; b < nBins; ++b) {
    const double p = std::erfc(edges[b] / std::sqrt(2.)) - std::erfc(edges[b + 1] / std::sqrt(2.));
    EXPECT_NEAR(count[b] / n, p, 5. * std::sqrt(p * (1. - p) / n) + 1.e-12) << "bin " << b;
  }
}

TEST(G4StreamEngine, ExponentialFollowsExpMinusXIntoTheTail) {
  // Fractions of 2 10^6 draws in bins that cross the layers, the wedges and the tail beyond
  // r = 7.697 (1/2200 of the draws), each within five standard deviations of exp(-a) - exp(-b).
  G4StreamEngine engine;
  engine.SetStream(2, 9);
  const double edges[] = {0., 0.05, 0.5, 1., 2., 4., 7.69711747013104972, 10., 1.e300};
  const int nBins = sizeof edges / sizeof edges[0] - 1;
  std::vector<double> count(nBins, 0.);
  const int n = 2000000;
  double sum = 0.;
  for (int k = 0; k < n; ++k) {
    const double x = engine.Exponential();
    ASSERT_GE(x, 0.);
    sum += x;
    for (int b = 0; b < nBins; ++b) {
      if (x < edges[b + 1]) {
        count[b] += 1.;
        break;
      }
    }
  }
  EXPECT_NEAR(sum / n, 1., 5. / std::sqrt(double(n)));  // variance 1
  for (int b = 0; b < nBins; ++b) {
    const double p = std::exp(-edges[b]) - std::exp(-edges[b + 1]);
    EXPECT_NEAR(count[b] / n, p, 5. * std::sqrt(p * (1. - p) / n) + 1.e-12) << "bin " << b;
  }
  // On the thread's engine the number of mean free paths comes from it.
  G4StreamEngine copy;
  engine.SetStream(4, 4);
  copy.SetStream(4, 4);
  G4Random::SetThreadEngine(&engine);
  EXPECT_EQ(G4Random::Exponential(), copy.Exponential());
  G4Random::SetThreadEngine(nullptr);
}

TEST(G4StreamEngine, IsTheThreadsEngineForTheEngineFunctions) {
  G4StreamEngine engine, copy;
  engine.SetStream(3, 1);
  copy.SetStream(3, 1);
  G4Random::SetThreadEngine(&engine);
  EXPECT_EQ(G4Random::getTheEngine(), &engine);
  EXPECT_EQ(G4UniformRand(), copy.Flat());
  EXPECT_EQ(G4Random::Gauss(), copy.Gauss());
  EXPECT_EQ(G4Random::Gauss(), copy.Gauss());
  G4Random::SetThreadEngine(nullptr);
  EXPECT_NE(G4Random::getTheEngine(), &engine);
}

TEST(G4StreamEngine, SavedStateComesBackAndABadFileChangesNothing) {
  const std::string file = StateFile("stream_saved");
  G4StreamEngine engine;
  engine.SetStream(11, 2);
  engine.saveStatus(file.c_str());
  const std::vector<double> after = Draws(engine, 10);
  engine.restoreStatus(file.c_str());
  EXPECT_EQ(Draws(engine, 10), after);

  {
    std::ofstream out(file);
    out << "SomeOtherEngine\n1\n2\n3\n4\n";
  }
  for (const std::string& bad : {file, file + ".none"}) {
    G4StreamEngine kept, same;
    kept.SetStream(11, 2);
    same.SetStream(11, 2);
    kept.restoreStatus(bad.c_str());
    EXPECT_EQ(Draws(kept, 5), Draws(same, 5)) << bad;
  }
  std::remove(file.c_str());
}
