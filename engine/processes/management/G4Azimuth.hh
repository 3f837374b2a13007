// cos and sin of 2 pi u for a uniform u in [0, 1): the azimuth of the photon, loss and hadronic
// samplers (msc turns by a table of its own). Folding u into the octant around the nearest
// quarter turn leaves |x| <= pi/4, where the Taylor series to x^15 (sine) and x^16 (cosine) are
// within 1e-16; no library call, no general argument reduction. Always in line: the call and the
// two results through memory cost a third of it, and the inliner's choice flips with unrelated
// growth of the callers.
#pragma once

#include <cmath>

#include "G4Types.hh"

[[gnu::always_inline]] inline void G4CosSinTwoPi(G4double u, G4double& cosPhi, G4double& sinPhi)
{
  // quarter turns q, and the rest r in [-1/2, 1/2) of a quarter turn
  const G4double q4 = 4. * u;
  // floor by truncation (u >= 0 here; the fix-up keeps it right below 0): without SSE4.1,
  // std::floor is a library call on every scattering
  G4int qi = static_cast<G4int>(q4 + 0.5);
  if (q4 + 0.5 < qi) --qi;
  const G4double q = qi;
  const G4double x = (q4 - q) * 1.5707963267948966192;  // [rad], |x| <= pi/4
  const G4double x2 = x * x;
  // Horner forms of sum (-1)^n x^(2n+1) / (2n+1)! and sum (-1)^n x^(2n) / (2n)!
  const G4double s =
      x * (1. + x2 * (-1. / 6. + x2 * (1. / 120. + x2 * (-1. / 5040. + x2 * (1. / 362880. +
      x2 * (-1. / 39916800. + x2 * (1. / 6227020800. + x2 * (-1. / 1307674368000.))))))));
  const G4double c =
      1. + x2 * (-0.5 + x2 * (1. / 24. + x2 * (-1. / 720. + x2 * (1. / 40320. +
      x2 * (-1. / 3628800. + x2 * (1. / 479001600. + x2 * (-1. / 87178291200. +
      x2 * (1. / 20922789888000.))))))));
  switch (qi & 3) {
    case 0: cosPhi = c; sinPhi = s; break;
    case 1: cosPhi = -s; sinPhi = c; break;
    case 2: cosPhi = -c; sinPhi = -s; break;
    default: cosPhi = s; sinPhi = -c; break;
  }
}
