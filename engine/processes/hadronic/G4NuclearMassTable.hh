// Nuclear masses for the hadronic final states. Every Q-value of the cascade, evaporation and
// capture comes from this one table, so energy balances exactly.
//
// Light particles (n, p, d, t, He3, alpha) carry their measured masses (CODATA 2018 by default; the
// processes set the values of the engine's particle definitions); other nuclei with A <= 4 are
// unbound and weigh their free nucleons; A >= 5 use the Weizsaecker-Bethe formula
// B = aV A - aS A^(2/3) - aC Z(Z-1)/A^(1/3) - aA (A-2Z)^2/A + delta, with the coefficients of
// J. W. Rohlf, Modern Physics from alpha to Z0 (Wiley, 1994): aV = 15.75, aS = 17.8, aC = 0.711,
// aA = 23.7 MeV, delta = +-11.18 MeV / sqrt(A) (even-even / odd-odd), 0 for odd A.
// Good to a few MeV for medium and heavy nuclei; it has no shell effects.
#pragma once

#include "G4Types.hh"

struct G4NuclearMassTable {
  G4double neutron = 939.56542052;    // [MeV]
  G4double proton = 938.27208816;     // [MeV]
  G4double deuteron = 1875.61294257;  // [MeV]
  G4double triton = 2808.92113298;    // [MeV]
  G4double helion = 2808.39160743;    // [MeV] He3 nucleus
  G4double alpha = 3727.3794066;      // [MeV]

  // Nuclear mass [MeV] of (Z, A), 0 <= Z <= A, A >= 1.
  G4double Mass(G4int Z, G4int A) const;
  // Weizsaecker-Bethe binding energy [MeV] (positive when bound).
  static G4double WeizsaeckerBinding(G4int Z, G4int A);
  // A^(1/3) of a mass number, from a table filled once (std::cbrt for A outside it).
  static G4double CubeRoot(G4int A);
  // The light particles with a definition of their own: n, p, d, t, He3, alpha.
  static G4bool IsLightParticle(G4int Z, G4int A);
};
