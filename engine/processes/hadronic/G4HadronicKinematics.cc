#include "G4HadronicKinematics.hh"

#include <algorithm>
#include <cmath>

namespace G4HadronicKinematics {

namespace {

G4double RestMomentum(G4double m, G4double m1, G4double m2) {
  const G4double s = m * m;
  const G4double x = (s - (m1 + m2) * (m1 + m2)) * (s - (m1 - m2) * (m1 - m2));
  return x > 0. ? std::sqrt(x) / (2. * m) : 0.;
}

}  // namespace

CLHEP::Hep3Vector IsotropicDirection(CLHEP::HepRandomEngine& engine) {
  const G4double cost = 2. * engine.flat() - 1.;
  const G4double sint = std::sqrt(std::max(0., 1. - cost * cost));
  const G4double phi = 2. * M_PI * engine.flat();
  return {sint * std::cos(phi), sint * std::sin(phi), cost};
}

CLHEP::HepLorentzVector TwoBodyDecay(const CLHEP::HepLorentzVector& parent, G4double m1,
                                     G4double m2, CLHEP::HepRandomEngine& engine) {
  const G4double m = parent.m();
  const G4double p = RestMomentum(m, m1, m2);
  const CLHEP::Hep3Vector dir = IsotropicDirection(engine);
  CLHEP::HepLorentzVector d1(p * dir, std::sqrt(p * p + m1 * m1));
  if (p <= 0.) {
    // Share the parent's energy in proportion to the masses, at its velocity.
    const G4double f = m1 + m2 > 0. ? m1 / (m1 + m2) : 0.5;
    return parent * f;
  }
  d1.boost(parent.boostVector());
  return d1;
}

CLHEP::HepLorentzVector ScatterElastic(const CLHEP::HepLorentzVector& total,
                                       const CLHEP::HepLorentzVector& projectile, G4double m1,
                                       G4double m2, G4double slope,
                                       CLHEP::HepRandomEngine& engine) {
  const G4double m = total.m();
  const G4double p = RestMomentum(m, m1, m2);
  if (p <= 0.) return TwoBodyDecay(total, m1, m2, engine);
  const CLHEP::Hep3Vector boost = total.boostVector();
  CLHEP::HepLorentzVector inCm = projectile;
  inCm.boost(-boost);
  CLHEP::Hep3Vector axis = inCm.vect();
  axis = axis.mag2() > 0. ? axis.unit() : CLHEP::Hep3Vector(0., 0., 1.);
  // |t| = 2 p^2 (1 - cos theta), sampled from exp(-slope |t|) on [0, 4 p^2].
  const G4double tmax = 4. * p * p;
  const G4double bt = slope * tmax;
  G4double t;
  if (bt < 1e-6) {
    t = tmax * engine.flat();
  } else {
    t = -std::log(1. - engine.flat() * (1. - std::exp(-bt))) / slope;
  }
  const G4double cost = std::clamp(1. - t / (2. * p * p), -1., 1.);
  const G4double sint = std::sqrt(std::max(0., 1. - cost * cost));
  const G4double phi = 2. * M_PI * engine.flat();
  CLHEP::Hep3Vector dir(sint * std::cos(phi), sint * std::sin(phi), cost);
  dir.rotateUz(axis);
  CLHEP::HepLorentzVector out(p * dir, std::sqrt(p * p + m1 * m1));
  out.boost(boost);
  return out;
}

}  // namespace G4HadronicKinematics
