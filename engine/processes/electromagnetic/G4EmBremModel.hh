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

// What the cross section of element Z at electron energy T needs, whatever the photon energy:
// made once per (Z, T) where many photon energies are asked for (integrals, majorant scans, the
// candidates of one sampled photon).
struct Kernel {
  G4int Z = 0;
  G4double T = 0.;
  G4double e = 0.;        // total energy before [MeV]
  G4double z13 = 1.;
  G4double dL = 0., dLp = 0., expDL = 1., expDLp = 1.;  // radiation-log shifts (Z <= 4)
  G4double lnZ = 0.;
  G4double coulomb = 0.;  // f(Z)
  G4bool high = false;    // T >= kSamplingHighJoin: Tsai's form alone
  // the low-energy form (T below the high join)
  // 3BN: total energy and momentum before [m c^2], ln((e0 + p0) / (e0 - p0))
  G4double e0 = 0., p0 = 0., eps0 = 0.;
  G4double b0 = 0., elwertA = 0., elwert0 = 0.;  // speed before, 2 pi alpha Z, -expm1(-a / b0)
  G4double weight = 0.;   // share of the high-energy form in the blend (2 to 50 MeV)
};
Kernel MakeKernel(G4int Z, G4double T);
// What depends on Z alone, then the rest for T.
Kernel MakeAtomKernel(G4int Z);
Kernel MakeKernel(const Kernel& atom, G4double T);
// The same with ln(T / MeV) at hand.
Kernel MakeKernel(const Kernel& atom, G4double T, G4double logT);
// k dsigma/dk [mm2] of the kernel's atom and electron energy at photon energy k.
G4double Evaluate(const Kernel& q, G4double k);

// Rejection majorant of k dsigma/dk over the photon energies [cut, T], for one element and cut.
// Candidates are drawn in v = ln(k / cut) / ln(T / cut), in [0, 1].
//  - T >= 50 MeV, Tsai's form alone: each of his screening functions is largest unscreened
//    (they decrease in g and eps, which are >= 0), 4/3 - 4/3 y + y^2 <= 4/3 and 1 - y <= 1 for
//    0 < y < 1; that bounds the cross section at every such T and k (HighEnergyBound), one
//    constant over v.
//  - below, per cell of a log grid in T, one constant on each of kMajorantPieces equal parts of
//    v: the largest value on a scan of the cell (three electron energies, the upper one shared
//    with the next cell; three points on each part, and towards the tip k -> T, where Elwert's
//    factor keeps the cross section finite) with 10% to spare. A bound that follows the spectrum rejects fewer candidates than one constant
//    over it; the kept distribution is the same. This bound is found, not derived, so the sampler
//    checks every candidate against it: a value above raises that part's bound (and is counted
//    in `raised`), and the spectrum cannot be clipped unnoticed.
constexpr G4int kMajorantPieces = 8;
struct Majorant {
  G4int Z = 0;
  Kernel atom;                  // the cross section's parts that depend on Z alone
  G4double cut = 0.;            // [MeV]
  G4double logCut = 0.;         // ln(cut / MeV)
  G4double high = 0.;           // bound for T >= 50 MeV [mm2]
  // per cell below 50 MeV, kMajorantPieces each (v innermost) [mm2]; 0 below the cut
  std::vector<G4double> bound;
  // per cell, the running sum of the parts' bounds over their sum (the last is 1)
  std::vector<G4double> share;
  // per cell and part, a value the cross section stays above there [mm2] (0: none known): a
  // candidate whose uniform puts it below is kept without the cross section being evaluated
  std::vector<G4double> floor;
  G4int raised = 0;             // candidates that were found above their part's bound
};
Majorant MakeMajorant(G4int Z, G4double cut);
G4double HighEnergyBound(G4int Z);
// The majorant's cell of T below 50 MeV: 20 per decade from 1 keV.
constexpr G4double kMajorantLow = 1.e-3;  // [MeV]
constexpr G4double kMajorantCellsPerLog = 20. / 2.302585092994045684;
constexpr G4double kSamplingHighJoin = 50.;  // [MeV] Tsai's form alone from here
// The bound the sampler uses at (T, k), for cut < k < T.
G4double MajorantAt(const Majorant& m, G4double T, G4double k);
// The floor the sampler uses there (0 where it has none).
G4double FloorAt(const Majorant& m, G4double T, G4double k);
// The cell's shares made again from its bounds (after one was raised).
void MakeShares(Majorant& m, std::size_t cell);

// Samples the photon energy above the majorant's cut at T; u() gives uniform numbers in (0, 1).
template <class Uniform>
G4double SamplePhotonEnergy(Majorant& m, G4double T, Uniform&& u);

}  // namespace G4EmBrem

#include <algorithm>
#include <cmath>

#include "G4FastExp.hh"
#include "G4LogKineticEnergy.hh"

namespace G4EmBrem {

template <class Uniform>
G4double SamplePhotonEnergy(Majorant& m, G4double T, Uniform&& u)
{
  const G4double cut = m.cut;
  if (cut >= T) return 0.;
  const std::size_t cells = m.bound.size() / kMajorantPieces;
  std::size_t cell = cells;  // none: the constant bound above 50 MeV
  // ln T as the step's look-ups took it
  const G4double logT = G4LogKineticEnergy(T);
  if (T < kSamplingHighJoin) {
    constexpr G4double kLogLow = -6.9077552789821371;  // ln(kMajorantLow / MeV)
    const G4double x = (logT - kLogLow) * kMajorantCellsPerLog;
    cell = std::min(x > 0. ? std::size_t(x) : 0, cells);
  }
  // the kernel only once a candidate needs the cross section
  Kernel q;
  G4bool made = false;
  const G4double lr = logT - m.logCut;
  for (G4int tries = 0; tries < 1000; ++tries) {
    // the part of v in proportion to its bound, then v uniform in it (from the same number)
    G4double v = u();
    G4double* bound = &m.high;
    G4double floor = 0.;
    if (cell < cells) {
      const G4double* share = &m.share[cell * kMajorantPieces];
      // the running shares rise, so the part is the count of those at or below v (counted
      // without a branch that the uniform would mispredict)
      G4int j = 0;
      for (G4int p = 0; p + 1 < kMajorantPieces; ++p) j += v >= share[p] ? 1 : 0;
      const G4double below = j > 0 ? share[j - 1] : 0.;
      const G4double width = share[j] - below;
      const G4double w = width > 0. ? std::clamp((v - below) / width, 0., 1.) : 0.5;
      v = (j + w) * (1. / kMajorantPieces);
      bound = &m.bound[cell * kMajorantPieces + std::size_t(j)];
      floor = m.floor[cell * kMajorantPieces + std::size_t(j)];
    }
    const G4double k = cut * G4FastExp(lr * v);
    // kept whatever the cross section is above the floor: the decision of the test below
    // (floor <= 0.87 bound, so also after a raise), without the evaluation
    const G4double w = u();
    if (w * *bound < floor) return k;  // (a part with no bound has no floor: it is evaluated)
    if (!made) {
      q = MakeKernel(m.atom, T, logT);
      made = true;
    }
    const G4double f = Evaluate(q, k);
    if (f > *bound) {
      *bound = 1.1 * f;
      ++m.raised;
      if (cell < cells) MakeShares(m, cell);
    }
    if (w * *bound <= f) return k;
  }
  return cut;
}

}  // namespace G4EmBrem
