#include "G4EmLossMaterial.hh"

#include <cmath>

G4double G4EmLossMaterial::DensityCorrection(G4double x) const
{
  // Sternheimer, Berger and Seltzer (1984), eq. for delta with k = 2 ln 10 and their m.
  constexpr G4double twoln10 = 4.605170185988091;
  if (x < x0) {
    return delta0 > 0. ? delta0 * std::pow(10., 2. * (x - x0)) : 0.;
  }
  G4double d = twoln10 * x - cBar;
  if (x < x1) d += a * std::pow(x1 - x, m);
  return d > 0. ? d : 0.;
}

G4double G4EmLossMaterial::TotalAtomDensity() const
{
  G4double n = 0.;
  for (const auto& el : elements) n += el.atomDensity;
  return n;
}
