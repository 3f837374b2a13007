// The azimuth's cosine and sine agree with the library's to rounding over the whole turn,
// including the quarter turns where the folding switches.
#include <gtest/gtest.h>

#include <cmath>

#include "G4Azimuth.hh"

TEST(G4Azimuth, CosSinTwoPiMatchLibraryToRounding)
{
  const G4double twoPi = 2. * M_PI;
  const G4int n = 200000;
  G4double worst = 0.;
  for (G4int i = 0; i <= n; ++i) {
    // an even grid plus the edges of every octant and the largest u below one
    G4double u = G4double(i) / n;
    if (i == n) u = std::nextafter(1., 0.);
    G4double c = 0., s = 0.;
    G4CosSinTwoPi(u, c, s);
    worst = std::max({worst, std::abs(c - std::cos(twoPi * u)), std::abs(s - std::sin(twoPi * u))});
  }
  for (G4int k = 0; k <= 8; ++k) {
    for (const G4double u : {k / 8., std::nextafter(k / 8., 0.), std::nextafter(k / 8., 1.)}) {
      if (u < 0. || u >= 1.) continue;
      G4double c = 0., s = 0.;
      G4CosSinTwoPi(u, c, s);
      worst = std::max({worst, std::abs(c - std::cos(twoPi * u)), std::abs(s - std::sin(twoPi * u))});
    }
  }
  EXPECT_LT(worst, 1.e-15);
}
