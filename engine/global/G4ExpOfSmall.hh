// exp(y) for a small y, as table interpolation in ln E needs it (a fraction of one grid step
// times the change of ln value across it): the Taylor series to y^10, whose remainder is below
// (1/8)^11 / 11! = 2.9e-18 for |y| <= 1/8, at half the instructions of the library's exp. A
// larger y (a threshold, an edge) or a NaN goes to the library.
#pragma once

#include <cmath>

#include "G4Types.hh"

inline G4double G4ExpOfSmall(G4double y)
{
  if (!(std::abs(y) <= 0.125)) return std::exp(y);
  return 1. + y * (1. + y * (1. / 2. + y * (1. / 6. + y * (1. / 24. + y * (1. / 120. +
         y * (1. / 720. + y * (1. / 5040. + y * (1. / 40320. + y * (1. / 362880. +
         y * (1. / 3628800.))))))))));
}

// e^y - 1 for a small y (1 - e^-K of a short msc step): the same series without its 1, to y^10
// (remainder below 2.3e-17 of the value for |y| <= 1/8), so the difference keeps every digit; a
// larger y or a NaN goes to the library's expm1.
inline G4double G4Expm1OfSmall(G4double y)
{
  if (!(std::abs(y) <= 0.125)) return std::expm1(y);
  return y * (1. + y * (1. / 2. + y * (1. / 6. + y * (1. / 24. + y * (1. / 120. + y * (1. / 720. +
         y * (1. / 5040. + y * (1. / 40320. + y * (1. / 362880. + y * (1. / 3628800.))))))))));
}
