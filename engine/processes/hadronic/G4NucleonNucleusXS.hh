// Nucleon-element cross sections (elastic, inelastic, neutron capture) from 1e-5 eV to 10 GeV.
//
// 14 MeV - 1 TeV: the Barashenkov (1989) evaluation, linear in energy within a target and, between
//   tabulated targets, each neighbour scaled by (A/A_i)^(2/3) and averaged linearly in A.
// Protons below 14 MeV: the 14 MeV values times the classical Coulomb-barrier factor
//   (1 - B/E_cm), normalised at 14 MeV, B = 1.44 MeV fm Z / (1.5 fm (A^(1/3) + 1)).
// Neutrons below 14 MeV, built from three pieces:
//   - capture: the 2200 m/s absorption of Sears (1992), 1/v at every energy;
//   - elastic at low energy: the free-atom scattering cross section sigma_bound (A/(A+1))^2, flat
//     while the potential scattering is pure s-wave (kR < 0.3);
//   - total above 1 MeV: the nuclear Ramsauer model (Peterson, Phys. Rev. 125 (1962) 955; Franz et
//     al.), 2 pi (R + 1/k)^2 (1 - alpha cos beta), beta = 2 R (K - k), the phase a wave gains
//     crossing a square well of depth V; R = 1.35 A^(1/3) fm, V = 40 MeV, alpha = 0.3. Its ratio
//     to the evaluation at 14 MeV is faded in, linearly in log E from 1 MeV to 14 MeV, so the
//     curve joins the evaluated one without a step;
//   - between kR = 0.3 and 1 MeV the elastic goes log-log from the free-atom value to the Ramsauer
//     elastic at 1 MeV;
//   - inelastic from a threshold (A+1)/A E_1, E_1 = 30 MeV A^(-2/3) (a rough first-level
//     systematic), rising as (1 - E_th/E) to the evaluated value at 14 MeV.
//   No resonances: in resolved-resonance regions the curve follows the average.
// Hydrogen: no pion production is modelled, so nucleon-proton collisions are all elastic with the
//   nucleon-nucleon total: below 20 MeV for neutrons the singlet + triplet effective-range formula
//   (scaled to the tabulated free-atom value), above it the nucleon-nucleon fit of G4NucleonNucleon.
// Absorption is treated as radiative capture (no (n,alpha) on B or Li).
#pragma once

#include "G4Types.hh"

struct G4NucleonElementXS {
  G4double elastic = 0.;    // [mm2]
  G4double inelastic = 0.;  // [mm2]
  G4double capture = 0.;    // [mm2] neutrons only
  G4double Total() const { return elastic + inelastic + capture; }
};

class G4NucleonNucleusXS {
 public:
  // Cross sections per atom of element Z with mean atomic mass amass [g/mole, as a number].
  static G4NucleonElementXS Compute(G4bool isNeutron, G4double kineticEnergy, G4int Z,
                                    G4double amass);

  // The evaluated values at the energy (held at the table ends), per atom [mm2].
  static G4double BarashenkovTotal(G4double kineticEnergy, G4int Z, G4double amass);
  static G4double BarashenkovInelastic(G4bool isNeutron, G4double kineticEnergy, G4int Z,
                                       G4double amass);

  // Free-atom scattering and 2200 m/s absorption of element Z [mm2]; elements the thermal table
  // lacks take their nearest tabulated neighbour in Z.
  static void ThermalValues(G4int Z, G4double amass, G4double& freeScatter, G4double& absorption);

  // Nuclear Ramsauer total for a neutron [mm2] (see the class comment).
  static G4double RamsauerTotal(G4double kineticEnergy, G4double amass);

  static constexpr G4double kLowEnergyEdge = 14.0;  // [MeV] lowest energy of the evaluation
};
