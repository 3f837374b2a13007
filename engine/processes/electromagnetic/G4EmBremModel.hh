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

#include "G4EmLossMaterial.hh"
#include "G4Types.hh"

namespace G4EmBrem {

// k dsigma/dk per atom of charge Z for an electron of kinetic energy T emitting a photon k [mm2].
G4double ScaledDifferentialXS(G4int Z, G4double T, G4double k);

// Radiative loss to photons below cut (restricted), MeV/mm.
G4double RadiativeDEDX(const G4EmLossMaterial& mat, G4double T, G4double cut);

// Macroscopic cross section for photons above cut [1/mm].
G4double CrossSectionPerVolume(const G4EmLossMaterial& mat, G4double T, G4double cut);

// Samples the photon energy above cut on element Z; u() gives uniform numbers in (0, 1).
template <class Uniform>
G4double SamplePhotonEnergy(G4int Z, G4double T, G4double cut, Uniform&& u);

// Picks the element of the material for a photon above cut, from its partial cross sections.
template <class Uniform>
G4int SampleElement(const G4EmLossMaterial& mat, G4double T, G4double cut, Uniform&& u);

}  // namespace G4EmBrem

#include <cmath>

namespace G4EmBrem {

template <class Uniform>
G4double SamplePhotonEnergy(G4int Z, G4double T, G4double cut, Uniform&& u)
{
  if (cut >= T) return 0.;
  // Sample ln k uniformly, accept by k dsigma/dk over a bound.
  G4double fmax = 0.;
  const G4int n = 8;
  for (G4int i = 0; i <= n; ++i) {
    const G4double k = cut * std::pow(T / cut, G4double(i) / n);
    fmax = std::fmax(fmax, ScaledDifferentialXS(Z, T, std::fmin(k, T * (1. - 1.e-9))));
  }
  fmax *= 1.2;
  const G4double lr = std::log(T / cut);
  for (G4int tries = 0; tries < 1000; ++tries) {
    const G4double k = cut * std::exp(lr * u());
    if (u() * fmax <= ScaledDifferentialXS(Z, T, k)) return k;
  }
  return cut;
}

template <class Uniform>
G4int SampleElement(const G4EmLossMaterial& mat, G4double T, G4double cut, Uniform&& u)
{
  if (mat.elements.size() == 1) return 0;
  G4double total = 0.;
  std::vector<G4double> partial;
  for (const auto& el : mat.elements) {
    G4EmLossMaterial one;
    one.elements = {el};
    total += CrossSectionPerVolume(one, T, cut);
    partial.push_back(total);
  }
  const G4double r = u() * total;
  for (std::size_t i = 0; i < partial.size(); ++i)
    if (r <= partial[i]) return G4int(i);
  return G4int(partial.size()) - 1;
}

}  // namespace G4EmBrem
