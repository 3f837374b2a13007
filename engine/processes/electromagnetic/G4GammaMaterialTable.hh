// Macroscopic cross section of one photon (or positron) process in one material, tabulated on a
// log energy grid at initialisation and read by index while tracking. It also keeps each element's
// share so that the target atom of an interaction can be chosen without recomputing anything.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <vector>

#include "G4ExpOfSmall.hh"
#include "G4LogKineticEnergy.hh"
#include "G4Types.hh"

class G4Element;
class G4Material;

class G4GammaMaterialTable {
 public:
  // Cross section per atom [mm2] of element Z at energy E [MeV].
  using PerAtomFunction = G4double (*)(G4int Z, G4double energy);

  G4GammaMaterialTable() = default;

  // Tabulates sum_i n_i sigma_i(E) from emin to emax with binsPerDecade points per decade,
  // exactly up to G4TableEnergyTop's energy (the points above hold the last one computed).
  void Build(const G4Material* material, PerAtomFunction perAtom, G4double emin, G4double emax,
             G4int binsPerDecade);
  G4bool IsBuilt() const { return !fTotal.empty(); }
  G4double GetTop() const { return fTop; }  // [MeV]
  const G4Material* GetMaterial() const { return fMaterial; }

  // Macroscopic cross section [1/mm]; zero outside the grid. In line: every photon step asks
  // each photon process's table once.
  G4double GetValue(G4double energy) const
  {
    // below a threshold (pair production) the answer is known without the look-up
    if (energy < fZeroBelow) return 0.;
    std::size_t i;
    G4double f;
    if (!Locate(energy, i, f)) return 0.;
    return InterpolateTotal(i, f);
  }
  // Mean free path 1/sigma [mm], DBL_MAX where sigma is zero: interpolated as GetValue is but
  // from the inverse at the nodes, (1/a) (a/b)^f = 1 / (a (b/a)^f), so that no division waits
  // at the end of every photon process's look-up of every photon step.
  G4double GetMeanFreePath(G4double energy) const
  {
    if (energy < fZeroBelow) return DBL_MAX;
    std::size_t i;
    G4double f;
    if (!Locate(energy, i, f)) return DBL_MAX;
    // the inverse is positive where the value is: the common case reads one pair of nodes
    const MfpNode* n = &fMfpNodes[i];
    if (n[0].inv > 0. && n[1].inv > 0.) {
      return n[0].inv * ExpOfSmallShallow(f * (n[0].log - n[1].log));
    }
    const G4double a = fTotal[i], b = fTotal[i + 1];
    const G4double sigma = a + f * (b - a);
    return sigma > 0. ? 1. / sigma : DBL_MAX;
  }
  // Target element for an interaction at this energy, chosen with the uniform number u in [0,1).
  const G4Element* SelectElement(G4double energy, G4double u) const;

 private:
  // Bin index and interpolation fraction in log E; false outside the grid.
  G4bool Locate(G4double energy, std::size_t& i, G4double& f) const
  {
    if (!(energy >= fEmin && energy <= fEmax)) {  // an empty table's range holds nothing
      CheckOutside(energy);
      return false;
    }
    const G4double x = (G4LogKineticEnergy(energy) - fLogEmin) * fInvDLog;
    i = std::min(static_cast<std::size_t>(x), fLastBin);
    f = x - static_cast<G4double>(i);
    return true;
  }
  // Outside the grid or no finite energy at all: the latter is fatal.
  void CheckOutside(G4double energy) const;
  static G4double Interpolate(G4double a, G4double b, G4double f);
  // The same for fTotal, from its logarithms where both ends are positive.
  G4double InterpolateTotal(std::size_t i, G4double f) const
  {
    const G4double a = fTotal[i], b = fTotal[i + 1];
    // a (b/a)^f: on 100 points per decade the exponent f ln(b/a) is small, but at absorption
    // edges
    if (a > 0. && b > 0.) return a * ExpOfSmallShallow(f * (fLogTotal[i + 1] - fLogTotal[i]));
    return a + f * (b - a);
  }
  // G4ExpOfSmall's series to y^10 in Estrin's form: the same terms in a third of the chain of
  // dependent operations (the look-up of every photon process at every photon step waits on it)
  static G4double ExpOfSmallShallow(G4double y)
  {
    if (!(std::abs(y) <= 0.125)) return std::exp(y);
    const G4double y2 = y * y, y4 = y2 * y2, y8 = y4 * y4;
    const G4double p01 = 1. + y, p23 = 1. / 2. + y * (1. / 6.), p45 = 1. / 24. + y * (1. / 120.);
    const G4double p67 = 1. / 720. + y * (1. / 5040.), p89 = 1. / 40320. + y * (1. / 362880.);
    const G4double p8t = p89 + y2 * (1. / 3628800.);
    return (p01 + y2 * p23) + y4 * (p45 + y2 * p67) + y8 * p8t;
  }

  const G4Material* fMaterial = nullptr;
  G4double fEmin = 1.;         // [MeV]
  G4double fEmax = 0.;         // [MeV]
  G4double fTop = 0.;          // [MeV] exact up to here
  G4double fLogEmin = 0.;
  G4double fInvDLog = 0.;      // bins per unit ln E
  std::size_t fLastBin = 0;    // index of the last interval
  G4double fZeroBelow = 0.;    // [MeV] below it both ends of every interval are zero
  std::vector<G4double> fTotal;                 // [1/mm] per grid point
  std::vector<G4double> fLogTotal;              // ln fTotal where positive, else 0
  struct MfpNode {
    G4double inv;  // 1 / fTotal [mm] where positive, else 0
    G4double log;  // fLogTotal
  };
  std::vector<MfpNode> fMfpNodes;               // what the mean free path reads, node by node
  std::vector<std::vector<G4double>> fPartial;  // [element][point] [1/mm], only if > 1 element
  std::vector<const G4Element*> fElements;
};
