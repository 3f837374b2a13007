// Relativistic kinematics shared by the hadronic samplers.
#pragma once

#include <CLHEP/Random/RandomEngine.h>
#include <CLHEP/Vector/LorentzVector.h>
#include <CLHEP/Vector/ThreeVector.h>

#include "G4Types.hh"

namespace G4HadronicKinematics {

// Classical Coulomb barrier [MeV] of charges z1 and z2 touching at a distance of 1.5 fm times
// a13Sum, the sum of the cube roots of their mass numbers; e^2 = 1.44 MeV fm.
inline G4double CoulombBarrier(G4int z1, G4int z2, G4double a13Sum) {
  return 1.44 * z1 * z2 / (1.5 * a13Sum);
}

CLHEP::Hep3Vector IsotropicDirection(CLHEP::HepRandomEngine& engine);

// Decay of `parent` into masses m1 and m2, isotropic in its rest frame. Returns the first
// daughter's four-momentum in the frame of `parent`; the second is parent minus it, exactly.
// A parent lighter than m1 + m2 (rounding only) gives both daughters the parent's velocity.
CLHEP::HepLorentzVector TwoBodyDecay(const CLHEP::HepLorentzVector& parent, G4double m1,
                                     G4double m2, CLHEP::HepRandomEngine& engine);

// Elastic scattering of the system `total` into m1 + m2, with the momentum transfer
// distributed as exp(-slope |t|) between 0 and the kinematic limit (slope in 1/MeV^2; a small
// slope gives an isotropic centre-of-mass distribution). `projectile` fixes the axis of t.
// Returns the scattered projectile; the recoil is total minus it.
CLHEP::HepLorentzVector ScatterElastic(const CLHEP::HepLorentzVector& total,
                                       const CLHEP::HepLorentzVector& projectile, G4double m1,
                                       G4double m2, G4double slope,
                                       CLHEP::HepRandomEngine& engine);

}  // namespace G4HadronicKinematics
