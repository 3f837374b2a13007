// Final-state samplers of the photon and positron-annihilation processes. Each takes the incident
// state and a random engine and returns the outgoing particles; none looks anything up.
// Directions are unit vectors in the global frame; energies are kinetic energies [MeV].
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <CLHEP/Random/RandomEngine.h>

#include "G4Azimuth.hh"
#include "G4ThreeVector.hh"
#include "G4Types.hh"

namespace G4GammaSamplers {

// Compton scattering on a free electron at rest, exactly from the Klein-Nishina formula
// (composition and rejection of Butcher and Messel, Nucl. Phys. 20 (1960) 15).
struct ComptonResult {
  G4double gammaEnergy;      // scattered photon [MeV]
  G4ThreeVector gammaDir;
  G4double electronEnergy;   // recoil electron kinetic energy [MeV]
  G4ThreeVector electronDir;
};
ComptonResult SampleCompton(G4double energy, const G4ThreeVector& dir,
                            CLHEP::HepRandomEngine& rng);

// Cosine of the photoelectron's polar angle from the Sauter K-shell distribution (Sauter 1931,
// relativistic form), for an electron of the given kinetic energy.
G4double SampleSauterCosTheta(G4double electronKineticEnergy, CLHEP::HepRandomEngine& rng);

// Pair production: electron share of the photon's total energy from the nuclear-field spectrum
// of G4GammaCrossSections::PairNuclearSharing (exact Born spectrum near threshold, screened at
// high energy), then polar angles from Tsai's approximate angular distribution of the leptons
// (Tsai 1974) with opposite azimuths.
struct PairResult {
  G4double electronEnergy;   // [MeV] kinetic
  G4ThreeVector electronDir;
  G4double positronEnergy;   // [MeV] kinetic
  G4ThreeVector positronDir;
};
PairResult SamplePair(G4int Z, G4double energy, const G4ThreeVector& dir,
                      CLHEP::HepRandomEngine& rng);

// Polar angle [rad] of a pair lepton or of a bremsstrahlung photon about the incident direction,
// for a lepton of the given total energy: theta = u m c^2 / E with u from u e^{-a u} + d u
// e^{-3 a u}, a = 0.625, d = 27, the usual fit to Tsai's (1974) angular distribution.
G4double SampleTsaiAngle(G4double leptonTotalEnergy, CLHEP::HepRandomEngine& rng);

// Two-photon annihilation of a positron in flight on a free electron at rest (Heitler 1954).
struct AnnihilationResult {
  G4double energy1;
  G4ThreeVector dir1;
  G4double energy2;
  G4ThreeVector dir2;
};
AnnihilationResult SampleAnnihilationInFlight(G4double positronKineticEnergy,
                                              const G4ThreeVector& dir,
                                              CLHEP::HepRandomEngine& rng);
// At rest: two back-to-back photons of m c^2 each, isotropic.
AnnihilationResult SampleAnnihilationAtRest(CLHEP::HepRandomEngine& rng);

// Heitler's two-photon annihilation cross section per electron [mm2] for a positron of the
// given kinetic energy.
G4double AnnihilationPerElectron(G4double positronKineticEnergy);

// Rayleigh scattering angle from the atomic form factor F(q, Z) times the Thomson distribution.
// The cumulative of F^2 in q^2 is tabulated per element once; sampling inverts it.
class RayleighAngularTable {
 public:
  explicit RayleighAngularTable(G4int Z);
  // Cosine of the scattering angle for a photon of the given energy.
  G4double SampleCosTheta(G4double energy, CLHEP::HepRandomEngine& rng) const;

 private:
  std::vector<G4double> fX2;   // squared momentum transfer x^2 = (sin(theta/2)/lambda)^2 [1/A^2]
  std::vector<G4double> fCum;  // integral of F^2 d(x^2) from 0 to fX2[i]
};

// A unit vector at polar cosine cosTheta and azimuth phi about the axis dir.
G4ThreeVector RotateToAxis(const G4ThreeVector& dir, G4double cosTheta, G4double phi);
// The same from the azimuth's cosine and sine. In line always (with the next; the compiler kept
// a call in the photon final states): every photon interaction and every secondary of the loss
// processes comes through.
[[gnu::always_inline]] inline G4ThreeVector RotateToAxisCosSin(const G4ThreeVector& dir,
                                                               G4double cosTheta, G4double cosPhi,
                                                               G4double sinPhi)
{
  const G4double sinTheta = std::sqrt(std::max(0., (1. - cosTheta) * (1. + cosTheta)));
  const G4double a = sinTheta * cosPhi;
  const G4double b = sinTheta * sinPhi;
  // the frame whose z axis is dir, written out (the library's rotation is a call out of line)
  const G4double ux = dir.x(), uy = dir.y(), uz = dir.z();
  const G4double perp2 = ux * ux + uy * uy;
  if (perp2 > 0.) {
    const G4double perp = std::sqrt(perp2);
    const G4double ax = a / perp;
    return G4ThreeVector(ux * uz * ax - uy * (b / perp) + ux * cosTheta,
                         uy * uz * ax + ux * (b / perp) + uy * cosTheta,
                         -perp * a + uz * cosTheta);
  }
  // dir along +z or -z
  return uz >= 0. ? G4ThreeVector(a, b, cosTheta) : G4ThreeVector(-a, b, -cosTheta);
}
// The same with the azimuth as a fraction of a turn (a uniform draw): no library cos/sin.
[[gnu::always_inline]] inline G4ThreeVector RotateToAxisTurns(const G4ThreeVector& dir,
                                                              G4double cosTheta, G4double turns)
{
  G4double cosPhi, sinPhi;
  G4CosSinTwoPi(turns, cosPhi, sinPhi);
  return RotateToAxisCosSin(dir, cosTheta, cosPhi, sinPhi);
}

}  // namespace G4GammaSamplers
