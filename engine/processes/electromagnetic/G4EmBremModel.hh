// Electron and positron bremsstrahlung on atoms, nucleus and atomic electrons.
//  - Above 50 MeV: the screened Bethe-Heitler cross section with the Coulomb correction of Davies,
//    Bethe and Maximon, in the form of Tsai, Rev. Mod. Phys. 46 (1974) 815, eq. 3.9 with the
//    Thomas-Fermi screening functions of his eqs. 3.38-3.41 (his Hartree-Fock radiation
//    logarithms for Z <= 4).
//  - Below 2 MeV: the unscreened Born cross section 3BN of Koch and Motz (1959) times Elwert's
//    factor, screened by the ratio of Tsai's nuclear term to its unscreened limit; the atomic
//    electrons add Tsai's electron-to-nuclear ratio.
//  - In between: the two interpolated in ln T, as Seltzer and Berger (1985) bridged theirs.
// The dielectric (Ter-Mikaelian) and LPM suppressions are ignored; positrons use the electron
// cross section.
// Energies in MeV; cross sections in mm2, losses in MeV/mm.
#pragma once

#include <cstddef>
#include <vector>

#include "G4EmLossMaterial.hh"
#include "G4Types.hh"

namespace G4EmBrem {

// k dsigma/dk per atom of charge Z for an electron of kinetic energy T emitting a photon k [mm2].
G4double ScaledDifferentialXS(G4int Z, G4double T, G4double k);

// Radiative loss to photons below cut (restricted), MeV/mm.
G4double RadiativeDEDX(const G4EmLossMaterial& mat, G4double T, G4double cut);

// Macroscopic cross section for photons above cut [1/mm].
G4double CrossSectionPerVolume(const G4EmLossMaterial& mat, G4double T, G4double cut);

// Rejection majorant of k dsigma/dk over the photon energies [cut, T], for one element and cut.
//  - T >= 50 MeV, Tsai's form alone: each of his screening functions is largest unscreened
//    (they decrease in g and eps, which are >= 0), 4/3 - 4/3 y + y^2 <= 4/3 and 1 - y <= 1 for
//    0 < y < 1; that bounds the cross section at every such T and k (HighEnergyBound).
//  - below, one constant per cell of a log grid in T: the largest value on a scan of the cell
//    (three electron energies; photon energies every 0.2 in ln k and crowding to the tip, where
//    Elwert's factor keeps the cross section finite) with 10% to spare. This one is found, not
//    derived, so the sampler checks every candidate against it: a value above raises the cell's
//    bound (and is counted in `raised`), and the spectrum cannot be clipped unnoticed.
struct Majorant {
  G4int Z = 0;
  G4double cut = 0.;            // [MeV]
  G4double high = 0.;           // bound for T >= 50 MeV [mm2]
  std::vector<G4double> bound;  // per cell below 50 MeV [mm2]; 0 below the cut
  G4int raised = 0;             // candidates that were found above their cell's bound
};
Majorant MakeMajorant(G4int Z, G4double cut);
G4double HighEnergyBound(G4int Z);
// The majorant's cell of T below 50 MeV: 20 per decade from 1 keV.
constexpr G4double kMajorantLow = 1.e-3;  // [MeV]
constexpr G4double kMajorantCellsPerLog = 20. / 2.302585092994045684;
constexpr G4double kSamplingHighJoin = 50.;  // [MeV] Tsai's form alone from here

// Samples the photon energy above the majorant's cut at T; u() gives uniform numbers in (0, 1).
template <class Uniform>
G4double SamplePhotonEnergy(Majorant& m, G4double T, Uniform&& u);

}  // namespace G4EmBrem

#include <cmath>

namespace G4EmBrem {

template <class Uniform>
G4double SamplePhotonEnergy(Majorant& m, G4double T, Uniform&& u)
{
  const G4double cut = m.cut;
  if (cut >= T) return 0.;
  G4double* bound = &m.high;
  if (T < kSamplingHighJoin) {
    const G4double x = std::log(T / kMajorantLow) * kMajorantCellsPerLog;
    const std::size_t i = x > 0. ? std::size_t(x) : 0;
    if (i < m.bound.size()) bound = &m.bound[i];
  }
  // Sample ln k uniformly, accept by k dsigma/dk over the bound.
  const G4double lr = std::log(T / cut);
  for (G4int tries = 0; tries < 1000; ++tries) {
    const G4double k = cut * std::exp(lr * u());
    const G4double f = ScaledDifferentialXS(m.Z, T, k);
    if (f > *bound) {
      *bound = 1.1 * f;
      ++m.raised;
    }
    if (u() * *bound <= f) return k;
  }
  return cut;
}

}  // namespace G4EmBrem
