#include "G4FastLog.hh"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {
// The error of `got` in units of the last place of the true value, taken from the long double
// logarithm (64-bit mantissa on x86-64: its own error is a thousandth of a double's ulp).
double UlpError(double got, long double exact)
{
  const double rounded = static_cast<double>(exact);
  if (rounded == 0.) return got == 0. ? 0. : std::numeric_limits<double>::infinity();
  const double ulp = std::nextafter(std::abs(rounded), HUGE_VAL) - std::abs(rounded);
  return static_cast<double>(std::abs(static_cast<long double>(got) - exact) / ulp);
}

double FromBits(std::uint64_t bits)
{
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}
}  // namespace

// Random arguments over every binade, and the neighbourhoods of 1 and of each cell's edges where
// the reduction cancels: within 1.1 ulp, the library's log within 0.52.
TEST(G4FastLog, WithinAnUlpOverTheDoubleRange)
{
  std::mt19937_64 gen(20);
  double worst = 0., worstNear1 = 0.;
  for (int i = 0; i < 400000; ++i) {
    // uniform bits of a positive normal double
    const double x = FromBits((std::uint64_t(1) << 52) + gen() % (std::uint64_t(0x7fe) << 52));
    worst = std::max(worst, UlpError(G4FastLog(x), std::log(static_cast<long double>(x))));
    // 1 + d, d down to 2^-60 of either sign
    const double d = std::ldexp(double(gen() >> 11) * 0x1p-53, -int(gen() % 60)) *
                     (gen() & 1 ? 1. : -1.);
    const double y = 1. + d;
    worstNear1 = std::max(worstNear1, UlpError(G4FastLog(y), std::log(static_cast<long double>(y))));
    // a cell edge: bits of 0.70703125 shifted by half a cell, give or take a few ulp
    const std::uint64_t edge = 0x3FE6A00000000000 + (std::uint64_t(1) << 44) +
                               (gen() % 128 << 45) + gen() % 16 - 8;
    const double e = FromBits(edge);
    worst = std::max(worst, UlpError(G4FastLog(e), std::log(static_cast<long double>(e))));
  }
  EXPECT_LT(worst, 1.1);
  EXPECT_LT(worstNear1, 1.1);
}

// What callers test afterwards must come out as from the library: -inf at 0, NaN (and EDOM)
// below it, the library's value on subnormals, inf and NaN through.
TEST(G4FastLog, OutsideThePositiveNormalsItIsTheLibrary)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double denormMin = std::numeric_limits<double>::denorm_min();
  for (double x : {0., -0., denormMin, 0x1p-1023, -1., -inf, inf}) {
    const double want = std::log(x);
    const double got = G4FastLog(x);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << x;
    } else {
      EXPECT_EQ(got, want) << x;
    }
  }
  EXPECT_TRUE(std::isnan(G4FastLog(nan)));
  EXPECT_EQ(G4FastLog(1.), 0.);
  EXPECT_EQ(G4FastLog(0x1p-1022), -1022. * std::log(2.));
  EXPECT_NEAR(G4FastLog(std::numeric_limits<double>::max()), std::log(std::numeric_limits<double>::max()), 1e-13);
  errno = 0;
  (void)G4FastLog(-2.);
  EXPECT_EQ(errno, EDOM);
}

// ln(1 + y): random y of every size down to 2^-80 on both sides, -1 < y < 2^50; the rounding
// of 1 + y must not show (y = 1e-10 keeps its digits).
TEST(G4FastLog1p, WithinAnUlpFromTinyToLarge)
{
  std::mt19937_64 gen(21);
  double worst = 0.;
  for (int i = 0; i < 400000; ++i) {
    const double mag = double(gen() >> 11) * 0x1p-53;
    const double ys[] = {std::ldexp(mag, -int(gen() % 80)), -std::ldexp(mag, -int(gen() % 80)),
                         -mag, std::ldexp(mag, int(gen() % 50))};
    for (double y : ys) {
      worst = std::max(worst, UlpError(G4FastLog1p(y), std::log1p(static_cast<long double>(y))));
    }
  }
  EXPECT_LT(worst, 1.1);
  EXPECT_EQ(G4FastLog1p(1e-300), 1e-300);
  EXPECT_EQ(G4FastLog1p(0.), 0.);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(G4FastLog1p(-1.), -inf);
  EXPECT_EQ(G4FastLog1p(inf), inf);
  EXPECT_TRUE(std::isnan(G4FastLog1p(-2.)));
  EXPECT_TRUE(std::isnan(G4FastLog1p(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(G4FastLog1p(0x1p60), std::log1p(0x1p60));
}
