#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "G4ExpOfSmall.hh"
#include "G4FastExp.hh"

namespace {

// Relative error of a against the long-double value.
double RelError(double a, long double exact) {
  return static_cast<double>(std::fabs((static_cast<long double>(a) - exact) / exact));
}

}  // namespace

// The inline exponentials the per-step work uses, against long double: e^x within 3e-16 over
// the whole range it handles itself, the small-argument series within 2.5e-16 on |y| <= 1/8
// (e^y - 1 and 1 - e^-x to every digit there), and the library's answer outside, NaN and
// infinities included.
TEST(G4FastExp, InlineExponentialsAgreeWithTheLibrary) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> wide(-700., 700.), small(-0.125, 0.125);
  double worstExp = 0., worstSmall = 0., worstExpm1 = 0., worstOneMinus = 0.;
  for (int i = 0; i < 200000; ++i) {
    const double x = wide(rng);
    worstExp = std::max(worstExp, RelError(G4FastExp(x), std::exp(static_cast<long double>(x))));
    const double y = small(rng);
    worstSmall =
        std::max(worstSmall, RelError(G4ExpOfSmall(y), std::exp(static_cast<long double>(y))));
    if (y != 0.) {
      worstExpm1 = std::max(worstExpm1, RelError(G4Expm1OfSmall(y),
                                                 std::expm1(static_cast<long double>(y))));
      const double k = std::fabs(y) * 40.;  // 0 to 5: both branches
      worstOneMinus = std::max(worstOneMinus, RelError(G4OneMinusExpOfMinus(k),
                                                       -std::expm1(-static_cast<long double>(k))));
    }
  }
  EXPECT_LT(worstExp, 3e-16);
  EXPECT_LT(worstSmall, 2.5e-16);
  EXPECT_LT(worstExpm1, 2.5e-16);
  // beyond 1/8 the difference 1 - e^-k magnifies the exp's 3e-16 by e^-k / (1 - e^-k) <= 7.5
  EXPECT_LT(worstOneMinus, 2.5e-15);

  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // the library's own answer from |x| = 700 on; its own just inside
  for (double x : {-800., -700., 700., 800., inf, -inf}) EXPECT_EQ(G4FastExp(x), std::exp(x)) << x;
  for (double x : {-699.9, 699.9}) {
    EXPECT_LT(RelError(G4FastExp(x), std::exp(static_cast<long double>(x))), 3e-16) << x;
  }
  EXPECT_EQ(G4FastExp(0.), 1.);
  for (double y : {0.1250000001, -0.13, 2., inf, -inf}) {
    EXPECT_EQ(G4ExpOfSmall(y), std::exp(y)) << y;
    EXPECT_EQ(G4Expm1OfSmall(y), std::expm1(y)) << y;
  }
  EXPECT_TRUE(std::isnan(G4FastExp(nan)));
  EXPECT_TRUE(std::isnan(G4ExpOfSmall(nan)));
  EXPECT_TRUE(std::isnan(G4Expm1OfSmall(nan)));
  EXPECT_TRUE(std::isnan(G4OneMinusExpOfMinus(nan)));
}
