// Relativistic kinematics shared by the hadronic samplers.
#pragma once

#include <cmath>
#include <cstdint>

#include <CLHEP/Random/RandomEngine.h>
#include <CLHEP/Vector/LorentzVector.h>
#include <CLHEP/Vector/ThreeVector.h>

#include "G4Types.hh"
#include "Randomize.hh"

namespace G4HadronicKinematics {

// Classical Coulomb barrier [MeV] of charges z1 and z2 touching at a distance of 1.5 fm times
// a13Sum, the sum of the cube roots of their mass numbers; e^2 = 1.44 MeV fm.
inline G4double CoulombBarrier(G4int z1, G4int z2, G4double a13Sum) {
  return 1.44 * z1 * z2 / (1.5 * a13Sum);
}

CLHEP::Hep3Vector IsotropicDirection(CLHEP::HepRandomEngine& engine);

// v, given in a frame whose z axis is the unit vector `axis`, in the frame of `axis` (what
// Hep3Vector::rotateUz does, here inline: it runs on every elastic scattering).
inline CLHEP::Hep3Vector FromZ(const CLHEP::Hep3Vector& v, const CLHEP::Hep3Vector& axis) {
  const G4double ux = axis.x(), uy = axis.y(), uz = axis.z();
  const G4double perp2 = ux * ux + uy * uy;
  if (perp2 > 0.) {
    const G4double perp = std::sqrt(perp2);
    const G4double a = (uz * v.x()) / perp, b = v.y() / perp;
    return {ux * a - uy * b + ux * v.z(), uy * a + ux * b + uy * v.z(), -perp * v.x() + uz * v.z()};
  }
  // along z already, or against it: a half turn about y
  return uz >= 0. ? v : CLHEP::Hep3Vector(-v.x(), v.y(), -v.z());
}

// Decay of `parent` into masses m1 and m2, isotropic in its rest frame. Returns the first
// daughter's four-momentum in the frame of `parent`; the second is parent minus it, exactly.
// A parent lighter than m1 + m2 (rounding only) gives both daughters the parent's velocity.
CLHEP::HepLorentzVector TwoBodyDecay(const CLHEP::HepLorentzVector& parent, G4double m1,
                                     G4double m2, CLHEP::HepRandomEngine& engine);

// |t| from exp(-slope |t|) on [0, tmax] for the uniform u; uniform where slope tmax < 1e-6.
G4double SampleTransfer(G4double slope, G4double tmax, G4double u);

// x = |t| / tmax for exp(-slope |t|) on [0, tmax], given c = slope tmax: the density
// c e^(-c x) / (1 - e^-c) on [0, 1). It is drawn as the fractional part of an exponential
// variate of mean 1/c, whose density summed over the whole numbers is that one exactly: one
// exponential from the engine (the ziggurat on a stream engine), no logarithm. Uniform where
// c < 1e-6, as SampleTransfer.
inline G4double SampleTransferFraction(G4double c, CLHEP::HepRandomEngine& engine) {
  if (!(c >= 1e-6)) return engine.flat();
  // with c >= 1e-6, y lies far below 2^63: the truncation is its integer part
  const G4double y = G4Random::Exponential(engine) / c;
  return y - static_cast<G4double>(static_cast<std::int64_t>(y));
}

// Elastic scattering of the system `total` into m1 + m2, with the momentum transfer
// distributed as exp(-slope |t|) between 0 and the kinematic limit (slope in 1/MeV^2; a small
// slope gives an isotropic centre-of-mass distribution). `projectile` fixes the axis of t.
// Returns the scattered projectile; the recoil is total minus it.
CLHEP::HepLorentzVector ScatterElastic(const CLHEP::HepLorentzVector& total,
                                       const CLHEP::HepLorentzVector& projectile, G4double m1,
                                       G4double m2, G4double slope,
                                       CLHEP::HepRandomEngine& engine);

}  // namespace G4HadronicKinematics
