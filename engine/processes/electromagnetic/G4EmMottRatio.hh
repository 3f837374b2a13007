#pragma once

#include "G4Types.hh"

// Spin and high-Z correction of the screened Rutherford cross section of electrons and
// positrons: the Mott ratio R = sigma_Mott / sigma_Rutherford of a point nucleus (Mott 1929),
// summed from the exact Dirac-Coulomb phase shifts (Motz, Olsen and Koch, Rev. Mod. Phys. 36
// (1964) 881) with the reduced series of Yennie, Ravenhall and Wilson, Phys. Rev. 95 (1954) 500.
// It multiplies the screened cross section (screening acts at angles where R is 1). At Z = 1 it
// gives the Born value 1 - beta^2 sin^2(theta/2), at low Z the McKinley-Feshbach series; for
// lead at beta = 0.9 it is 1.8 at 60 and 2.0 at 90 degrees.
namespace G4EmMott {

constexpr G4int kPoints = 32;     // R at s = sin(theta/2) = j / kPoints, j = 1..kPoints
constexpr G4int kEnergies = 15;   // tables at kinetic energies 1 keV 10^(e/3), e = 0..14 (to 46 MeV)

// R at s_j = j / kPoints for an electron (sign +1) or a positron (-1) of speed beta and
// momentum pmc (in units of its m c) in the field of a point charge z; out holds kPoints values.
void Ratios(G4int z, G4double beta, G4double pmc, G4double sign, G4double* out);

// The part of the first moment that R adds below u = s^2 (u / (u + a)^2 weighting, screening
// parameter a in u), at u_j = (j / kPoints)^2, j = 0..kPoints: out holds kPoints + 1 values.
void ExcessMoments(const G4double* r, G4double a, G4double* out);
// That part at any u in [0, 1] from the values of ExcessMoments (linear in s between them).
G4double ExcessMoment(const G4double* excess, G4double u);

// Factor on the screened Rutherford first moment ln(1 + wMax / 2a) - wMax / (wMax + 2a),
// w = 1 - cos theta, from the ratios r of Ratios: the moment weighted by R, with R - 1 linear in
// s below the first point (as the McKinley-Feshbach term).
G4double TransportFactor(const G4double* r, G4double a, G4double wMax);

}  // namespace G4EmMott
