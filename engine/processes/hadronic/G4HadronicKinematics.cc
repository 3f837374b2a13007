#include "G4HadronicKinematics.hh"

#include <algorithm>
#include <cmath>

#include "G4Azimuth.hh"
#include "G4FastExp.hh"
#include "G4FastLog.hh"

namespace G4HadronicKinematics {

namespace {

G4double RestMomentum(G4double m, G4double m1, G4double m2) {
  const G4double s = m * m;
  const G4double x = (s - (m1 + m2) * (m1 + m2)) * (s - (m1 - m2) * (m1 - m2));
  return x > 0. ? std::sqrt(x) / (2. * m) : 0.;
}

// v boosted by `velocity` (|velocity| < 1), what HepLorentzVector::boost does, without the
// library call
CLHEP::HepLorentzVector Boosted(const CLHEP::HepLorentzVector& v, const CLHEP::Hep3Vector& velocity) {
  const G4double b2 = velocity.mag2();
  const G4double gamma = 1. / std::sqrt(1. - b2);
  const G4double bp = velocity.dot(v.vect());
  const G4double gamma2 = b2 > 0. ? (gamma - 1.) / b2 : 0.;
  return {v.vect() + (gamma2 * bp + gamma * v.e()) * velocity, gamma * (v.e() + bp)};
}

}  // namespace

CLHEP::Hep3Vector IsotropicDirection(CLHEP::HepRandomEngine& engine) {
  const G4double cost = 2. * engine.flat() - 1.;
  const G4double sint = std::sqrt(std::max(0., 1. - cost * cost));
  G4double cosPhi, sinPhi;
  G4CosSinTwoPi(engine.flat(), cosPhi, sinPhi);
  return {sint * cosPhi, sint * sinPhi, cost};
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

G4double SampleTransfer(G4double slope, G4double tmax, G4double u) {
  const G4double c = slope * tmax;
  if (c < 1e-6) return tmax * u;
  if (!(c < 0.1)) {
    // 1 - e^-c is 1 in double beyond c = 38 (e^-38 < 2^-54): no exp for the heavy nuclei and
    // the large transfers that are most of the calls; the inline one from c = 1 (where it
    // loses no digit), the library's expm1 between
    const G4double em = c >= 38. ? 1. : c >= 1. ? 1. - G4FastExp(-c) : -std::expm1(-c);
    return -G4FastLog(1. - u * em) / slope;
  }
  // 1 - e^-c to c^9, and -ln(1 - w) = 2 artanh(w / (2 - w)) to the 11th power of its argument:
  // within a few 1e-16 of the library's answer for c < 0.1
  const G4double em =
      c * (1. - c / 2. * (1. - c / 3. * (1. - c / 4. * (1. - c / 5. * (1. - c / 6. *
      (1. - c / 7. * (1. - c / 8. * (1. - c / 9.))))))));
  const G4double w = u * em;
  const G4double z = w / (2. - w);
  const G4double z2 = z * z;
  return 2. * z * (1. + z2 * (1. / 3. + z2 * (1. / 5. + z2 * (1. / 7. + z2 * (1. / 9. +
         z2 * (1. / 11.)))))) / slope;
}

CLHEP::HepLorentzVector ScatterElastic(const CLHEP::HepLorentzVector& total,
                                       const CLHEP::HepLorentzVector& projectile, G4double m1,
                                       G4double m2, G4double slope,
                                       CLHEP::HepRandomEngine& engine) {
  const G4double m = total.m();
  const G4double p = RestMomentum(m, m1, m2);
  if (p <= 0.) return TwoBodyDecay(total, m1, m2, engine);
  // total has a mass, so its velocity is below 1
  const CLHEP::Hep3Vector velocity = (1. / total.e()) * total.vect();
  CLHEP::Hep3Vector axis = Boosted(projectile, -velocity).vect();
  axis = axis.mag2() > 0. ? axis.unit() : CLHEP::Hep3Vector(0., 0., 1.);
  // |t| = 2 p^2 (1 - cos theta), sampled from exp(-slope |t|) on [0, 4 p^2].
  const G4double t = SampleTransfer(slope, 4. * p * p, engine.flat());
  const G4double cost = std::clamp(1. - t / (2. * p * p), -1., 1.);
  const G4double sint = std::sqrt(std::max(0., 1. - cost * cost));
  G4double cosPhi, sinPhi;
  G4CosSinTwoPi(engine.flat(), cosPhi, sinPhi);
  const CLHEP::Hep3Vector dir = FromZ({sint * cosPhi, sint * sinPhi, cost}, axis);
  return Boosted({p * dir, std::sqrt(p * p + m1 * m1)}, velocity);
}

}  // namespace G4HadronicKinematics
