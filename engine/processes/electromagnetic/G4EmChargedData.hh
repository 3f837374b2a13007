// Compiled-in tables of the charged-particle energy-loss models.
#pragma once

#include "G4Types.hh"

namespace G4EmChargedData {

// Elements covered by the ICRU 49 low-energy fits (Z = 1..92); heavier ones use the Z = 92 row.
constexpr G4int kNumberOfFitElements = 92;

// Proton fit coefficients A1..A5 of element Z; T in keV/amu, S in eV/(1e15 atoms/cm2).
const G4double* ProtonFitCoefficients(G4int Z);

// Helium-ion fit coefficients A1..A5 of element Z; T in MeV, S in eV/(1e15 atoms/cm2).
const G4double* HeliumFitCoefficients(G4int Z);

}  // namespace G4EmChargedData
