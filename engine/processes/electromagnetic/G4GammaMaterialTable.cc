#include "G4GammaMaterialTable.hh"

#include <algorithm>
#include <cmath>

#include "G4Element.hh"
#include "G4ExpOfSmall.hh"
#include "G4FiniteGuard.hh"
#include "G4LogKineticEnergy.hh"
#include "G4Material.hh"
#include "G4TableEnergyTop.hh"

void G4GammaMaterialTable::Build(const G4Material* material, PerAtomFunction perAtom,
                                 G4double emin, G4double emax, G4int binsPerDecade) {
  fMaterial = material;
  fEmin = emin;
  fEmax = emax;
  fLogEmin = std::log(emin);
  const G4int nBins =
      std::max(1, static_cast<G4int>(std::ceil(std::log10(emax / emin) * binsPerDecade)));
  const G4double dlog = std::log(emax / emin) / nBins;
  fInvDLog = 1. / dlog;
  const std::size_t nPoints = static_cast<std::size_t>(nBins) + 1;
  fLastBin = nPoints - 2;
  const std::size_t nEl = material->GetNumberOfElements();
  const G4double* atoms = material->GetVecNbOfAtomsPerVolume();
  fElements.assign(material->GetElementVector()->begin(), material->GetElementVector()->end());
  fTotal.assign(nPoints, 0.);
  fPartial.assign(nEl > 1 ? nEl : 0, std::vector<G4double>(nPoints, 0.));
  fTop = G4TableEnergyTop::Get();
  const std::size_t exact = G4TableEnergyTop::Nodes(nPoints, [&](std::size_t j) {
    return std::exp(fLogEmin + dlog * static_cast<G4double>(j));
  });
  for (std::size_t j = 0; j < nPoints; ++j) {
    if (j >= exact) {
      fTotal[j] = fTotal[j - 1];
      for (std::vector<G4double>& partial : fPartial) partial[j] = partial[j - 1];
      continue;
    }
    const G4double e = std::exp(fLogEmin + dlog * static_cast<G4double>(j));
    G4double sum = 0.;
    for (std::size_t k = 0; k < nEl; ++k) {
      sum += atoms[k] * perAtom(fElements[k]->GetZasInt(), e);
      if (nEl > 1) fPartial[k][j] = sum;  // running sum: selection needs no division
    }
    fTotal[j] = sum;
  }
  // the interpolation is zero in every interval below the last zero node but one (an energy
  // just under a node may round into the interval above it)
  std::size_t zeros = 0;
  while (zeros < nPoints && fTotal[zeros] == 0.) ++zeros;
  fZeroBelow = zeros >= 2 ? std::exp(fLogEmin + dlog * static_cast<G4double>(zeros - 2)) : 0.;
  fLogTotal.resize(nPoints);
  fMfpNodes.resize(nPoints);
  for (std::size_t j = 0; j < nPoints; ++j) {
    fLogTotal[j] = fTotal[j] > 0. ? std::log(fTotal[j]) : 0.;
    fMfpNodes[j] = {fTotal[j] > 0. ? 1. / fTotal[j] : 0., fLogTotal[j]};
  }
}

void G4GammaMaterialTable::CheckOutside(G4double energy) const {
  // outside the table there is no value; a NaN or an infinity is no energy at all
  if (!fTotal.empty() && !(energy < fEmin)) {
    G4RequireFinite(energy, "G4GammaMaterialTable", "photon energy [MeV]");
  }
}

G4double G4GammaMaterialTable::Interpolate(G4double a, G4double b, G4double f) {
  // log-log where both ends are positive (power laws exact), linear otherwise (thresholds)
  if (a > 0. && b > 0.) return a * std::pow(b / a, f);
  return a + f * (b - a);
}

const G4Element* G4GammaMaterialTable::SelectElement(G4double energy, G4double u) const {
  if (fElements.size() <= 1 || fPartial.empty()) {
    return fElements.empty() ? nullptr : fElements.front();
  }
  std::size_t i;
  G4double f;
  if (!Locate(energy, i, f)) return fElements.front();
  const G4double target = u * InterpolateTotal(i, f);
  for (std::size_t k = 0; k + 1 < fElements.size(); ++k) {
    if (Interpolate(fPartial[k][i], fPartial[k][i + 1], f) > target) {
      return fElements[k];
    }
  }
  return fElements.back();
}
