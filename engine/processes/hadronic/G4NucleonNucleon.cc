#include "G4NucleonNucleon.hh"

#include <algorithm>
#include <cmath>

#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"

namespace G4NucleonNucleon {

namespace {

G4double MetropolisFit(G4bool sameKind, G4double ekin) {
  const G4double m = CLHEP::proton_mass_c2;
  const G4double gamma = 1. + ekin / m;
  const G4double beta = std::sqrt(1. - 1. / (gamma * gamma));
  const G4double b2 = beta * beta;
  if (sameKind) return (10.63 / b2 - 29.92 / beta + 42.9) * CLHEP::millibarn;
  return (34.10 / b2 - 82.2 / beta + 82.2) * CLHEP::millibarn;
}

}  // namespace

G4double CrossSection(G4bool sameKind, G4double labKineticEnergy) {
  const G4double lowEdge = 10. * CLHEP::MeV;
  const G4double fitEdge = 300. * CLHEP::MeV;
  const G4double flatEdge = 1000. * CLHEP::MeV;
  const G4double highEnergy = 40. * CLHEP::millibarn;  // [mm2] pp and np totals at a few GeV
  const G4double e = std::max(labKineticEnergy, lowEdge);
  if (e <= fitEdge) return MetropolisFit(sameKind, e);
  const G4double atEdge = MetropolisFit(sameKind, fitEdge);
  const G4double f = std::min(1., (e - fitEdge) / (flatEdge - fitEdge));
  return atEdge + (highEnergy - atEdge) * f;
}

G4double EffectiveRangeNP(G4double labKineticEnergy) {
  // Centre-of-mass wave number: k^2 = m E_lab / (2 hbar^2) for equal masses.
  const G4double m = 0.5 * (CLHEP::proton_mass_c2 + CLHEP::neutron_mass_c2);
  const G4double hbarc = CLHEP::hbarc / CLHEP::fermi;  // [MeV fm]
  const G4double k2 = m * std::max(labKineticEnergy, 0.) / 2. / (hbarc * hbarc);  // [fm^-2]
  const G4double at = 5.424, rt = 1.759, as = -23.748, rs = 2.75;  // [fm]
  const G4double ct = -1. / at + 0.5 * rt * k2;
  const G4double cs = -1. / as + 0.5 * rs * k2;
  const G4double sigma = CLHEP::pi * (3. / (k2 + ct * ct) + 1. / (k2 + cs * cs));  // [fm2]
  return sigma * CLHEP::fermi * CLHEP::fermi;
}

}  // namespace G4NucleonNucleon
