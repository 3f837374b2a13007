// Coulomb correction f(Z) of Davies, Bethe and Maximon (1954) to the Born cross sections of
// bremsstrahlung and pair production in the field of a nucleus, in the series of Tsai, Rev. Mod.
// Phys. 46 (1974) 815, eq. 3.3. Both processes take it from here so that they agree.
#pragma once

#include <cmath>

#include "G4PhysicalConstants.hh"
#include "G4Types.hh"

inline G4double G4EmCoulombCorrection(G4int Z)
{
  const G4double a2 = std::pow(CLHEP::fine_structure_const * Z, 2);
  return a2 * (1. / (1. + a2) + 0.20206 - 0.0369 * a2 + 0.0083 * a2 * a2 -
               0.002 * a2 * a2 * a2);
}
